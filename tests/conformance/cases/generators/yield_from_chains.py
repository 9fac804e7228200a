# Chains of generators waiting on one another in `yield from`: each step reaches the innermost,
# sends and throws pass down, and return values come back up level by level.
def leaf(n):
    got = []
    for i in range(n):
        got.append((yield i))
    return got

def middle(n):
    r = yield from leaf(n)
    yield ("middle got", r)
    return len(r)

def top(n):
    r = yield from middle(n)
    return ("top", r)

g = top(3)
print(next(g), g.send("a"), g.send("b"), g.send("c"))
try:
    g.send("d")
except StopIteration as e:
    print("returned", e.value)

def tree(depth):
    if depth:
        yield from tree(depth - 1)
        yield depth
        yield from tree(depth - 1)

print(list(tree(4)), sum(tree(10)))

def catching():
    try:
        yield from leaf(5)
    except KeyError as e:
        yield ("caught", e.args)
    yield "after"

g = catching()
print(next(g), next(g), g.throw(KeyError, ("k",)), next(g))
g = catching()
next(g)
g.close()
print(list(g))

# A chain whose inner generator is ended from outside.
inner = leaf(3)
def outer():
    r = yield from inner
    yield ("inner returned", r)

g = outer()
print(next(g))
inner.close()
print(next(g), list(g))

# The levels between are executing while the innermost runs.
def reenter():
    yield 1
    try:
        next(chain)
    except ValueError as e:
        yield ("ValueError", str(e))
    try:
        next(mid)
    except ValueError as e:
        yield ("ValueError", str(e))

def mid_level():
    yield from reenter()

mid = mid_level()
def chain_top():
    yield from mid

chain = chain_top()
print(list(chain))

# The handled exception of a level between is the context below.
def raises_in_leaf():
    yield 1
    raise KeyError("leaf")

def handling():
    try:
        raise ValueError("outer")
    except ValueError:
        yield from raises_in_leaf()

g = handling()
next(g)
try:
    next(g)
except KeyError as e:
    print(repr(e), repr(e.__context__))

# A leaf that raises StopIteration, and one that returns while the level above is done with.
def bad_leaf():
    yield 1
    raise StopIteration

def wraps():
    try:
        yield from bad_leaf()
    except RuntimeError as e:
        yield str(e)

print(list(wraps()))

def shared_leaf():
    yield 1
    yield 2
    return "done"

s = shared_leaf()
def a():
    r = yield from s
    yield ("a", r)
def b():
    r = yield from s
    yield ("b", r)
ga, gb = a(), b()
print(next(ga), next(gb), list(ga), list(gb))

def deep(n):
    if n == 0:
        yield "bottom"
        return 0
    r = yield from deep(n - 1)
    return r + 1

g = deep(50)
print(next(g))
try:
    next(g)
except StopIteration as e:
    print(e.value)

# Longer than one step passes over at once.
g = deep(150)
print(next(g), sum(1 for _ in deep(150)))
try:
    next(g)
except StopIteration as e:
    print(e.value)
