# Generators that close, throw into or hold themselves, yields in finally blocks and in handlers.
def selfclose():
    try:
        yield 1
    finally:
        try:
            me.close()
        except ValueError as e:
            print("close inside", e)
me = selfclose()
me.__next__()
me.close()
def selfthrow():
    yield 1
    try:
        it.throw(KeyError)
    except ValueError as e:
        print("throw inside", e)
    yield 2
it = selfthrow()
print(it.__next__(), it.__next__())
def cyc():
    x = yield
    print("got self", x is c)
    yield
c = cyc()
c.__next__()
c.send(c)
del c
def exit_yields():
    try:
        yield 1
    finally:
        yield "from finally"
e = exit_yields()
e.__next__()
try:
    e.close()
except RuntimeError as err:
    print(err)
def deep_exc():
    try:
        raise KeyError("a")
    except KeyError:
        try:
            raise ValueError("b")
        except ValueError:
            yield 1
            raise
d = deep_exc()
d.__next__()
try:
    d.__next__()
except ValueError as v:
    print("reraised", v, repr(v.__context__))
gens = []
def spawn(n):
    for i in range(n):
        g = (j for j in range(3))
        g.__next__()
        gens.append(g)
        yield i
print(sum(spawn(50)))
del gens
def gen_in_except():
    try:
        1/0
    except ZeroDivisionError:
        yield "a"
        yield "b"
x = gen_in_except()
print(x.__next__())
try:
    raise KeyError("outer")
except KeyError:
    print(x.__next__())
    try:
        raise
    except KeyError as k:
        print("bare raise still outer", k)
