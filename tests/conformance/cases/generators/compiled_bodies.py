# Generators suspend inside loops and branches of their bodies; send, throw and close reach
# them there.


def counter(n):
    i = 0
    while i < n:
        got = yield i
        if got is not None:
            i = got
        else:
            i += 1
    return "done"


def guarded():
    for k in range(10):
        try:
            yield k
        except ValueError as e:
            yield "caught %s" % e
        finally:
            if k == 3:
                print("finally at 3")


g = counter(5)
print(next(g), next(g), g.send(3), next(g))
try:
    next(g)
except StopIteration as e:
    print("stopped", e.value)

h = guarded()
print(next(h), next(h), h.throw(ValueError("bad")), next(h), next(h))
h.close()
print(list(counter(4)))
print(sum(x for x in counter(10) if x % 2))
