# Generators left suspended where no handler surrounds the yield: closing or dropping them ends
# them at once, and what they hold goes with them (an inner generator's finally block runs then).
def inner(tag):
    try:
        yield 1
        yield 2
    finally:
        print("inner closed", tag)
def outer(tag):
    for x in inner(tag):
        yield x
g = outer("dropped")
print(next(g))
del g
print("after drop")
g = outer("closed")
print(next(g))
closed = g.close()
print(closed, g.gi_running, g.gi_suspended)
print("after close")
print(list(g), next(g, "exhausted"))
def plain(n):
    i = 0
    while i < n:
        yield i
        i += 1
p = plain(5)
print(next(p), next(p))
p.close()
print(p.gi_suspended, list(p))
def closes_itself():
    yield me.close()
me = closes_itself()
try:
    next(me)
except ValueError as e:
    print("ValueError", e)
def throws_back():
    x = yield 1
    print("sent", x)
t = throws_back()
next(t)
try:
    t.throw(KeyError("k"))
except KeyError as e:
    print("KeyError", e)
print(list(t))
def first_item(n):
    for i in range(n):
        yield i
print(any(first_item(10)), next(iter(first_item(3))))
for x in outer("broken"):
    print("loop", x)
    break
print("after break")
def holds(items):
    for x in items:
        yield x
kept = [1, 2, 3]
h = holds(kept)
next(h)
del h
kept.append(4)
print(kept)
