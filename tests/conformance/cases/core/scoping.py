# A function sees its module's names, never its caller's locals.
n = 10
def get():
    return n
def caller():
    n = 99
    return get()
print(caller(), n)

# Closures over a loop variable share the last value; a default captures each one.
late = []
bound = []
for i in range(3):
    late += [lambda: i]
    bound += [lambda i=i: i]
print(late[0](), late[2](), bound[0](), bound[2]())

# nonlocal counters keep their own cell per call of the factory.
def counter():
    count = 0
    def inc():
        nonlocal count
        count += 1
        return count
    return inc
a, b = counter(), counter()
a(); a()
print(a(), b())

# Mutually recursive nested functions still work after the outer function returned.
def make():
    def even(k):
        return True if k == 0 else odd(k - 1)
    def odd(k):
        return False if k == 0 else even(k - 1)
    return even, odd
even, odd = make()
print(even(10), odd(7), even(3))

# global rebinds the module name; a local of the same name elsewhere does not.
total = 0
def add(k):
    global total
    total += k
def shadow():
    total = -1
    return total
add(5); add(7)
print(total, shadow(), total)

# Reading a local before it is bound is UnboundLocalError, a NameError.
def early():
    print(value)
    value = 1
try:
    early()
except NameError as e:
    print(type(e).__name__ if False else "caught:", e)

# A class body's names are not visible to the functions defined in it is checked with classes;
# here: three levels of closures pass a variable through a function that never uses it.
def level1():
    x = "deep"
    def level2():
        def level3():
            return x
        return level3
    return level2()()
print(level1())

# A parameter captured by an inner function.
def adder(k):
    return lambda m: k + m
print(adder(3)(4))

# Walrus in a function binds a local.
def walrus():
    if (w := 5) > 3:
        return w * 2
print(walrus())
