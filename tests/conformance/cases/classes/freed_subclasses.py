# A base whose subclasses are freed in different orders still renews the survivors' lookups.
import functools

class A:
    x = 1

subs = [type(f"S{i}", (A,), {}) for i in range(200)]
for s in subs:
    s.own = s.__name__
    assert s().x == 1
del subs[150:190]
del subs[:60]
for i in range(0, len(subs), 3):
    subs[i] = None
subs = [s for s in subs if s is not None]
A.x = 2
print(len(subs), sorted({s().x for s in subs}), subs[0].own, subs[-1].own)


@functools.singledispatch
def kind(v):
    return "other"


@kind.register
def _(v: A):
    return "A"


more = [type(f"T{i}", (A,), {}) for i in range(50)]
for t in more:
    t.y = 0
del more[::2]
print(kind(more[3]()), kind(1), len(more))
