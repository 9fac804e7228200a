# The lazy builtins over generators take items only as asked; reductions stop at the deciding
# item; three-argument pow reaches the base's __pow__ only.
log = []
def gen(n):
    for i in range(n):
        log.append(i)
        yield i
m = map(lambda x: x * 10, gen(3))
print(log, next(m), log)
z = zip(gen(2), gen(5))
print(list(z), log)
e = enumerate(gen(2), 5)
print(next(e), log)
g = gen(4)
print(any(x > 0 for x in g), next(g), log[-3:])
class P:
    def __pow__(self, other, mod=None):
        return ('pow', other, mod)
    def __rpow__(self, other, mod=None):
        return ('rpow', other, mod)
print(pow(P(), 2), pow(2, P()), pow(P(), 2, 5))
try:
    pow(2, P(), 5)
except TypeError as e:
    print(e)
print(list(reversed(list(gen(3)))), sorted(gen(3), reverse=True), max(gen(3)), sum(gen(4)))
it = iter(gen(2))
print(it is iter(it), list(it))
print(list(filter(None, gen(3))), dict(enumerate(gen(2))), tuple(zip(*[gen(2), gen(2)])))
def fib():
    a, b = 0, 1
    while True:
        yield a
        a, b = b, a + b
print(list(zip(range(5), fib())), next(filter(lambda x: x > 100, fib())))
