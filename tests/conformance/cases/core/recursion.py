def depth(n):
    return 0 if n == 0 else 1 + depth(n - 1)
print(depth(900))

def fib(n):
    return n if n < 2 else fib(n - 1) + fib(n - 2)
print(fib(18))

def forever(n):
    return forever(n + 1)
try:
    forever(0)
except RecursionError:
    print("RecursionError caught")
print(depth(100))
