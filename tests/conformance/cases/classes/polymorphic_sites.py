# Attribute sites meeting more classes than they keep, instances whose attributes change under
# a site that found a name before, and stores that change an attribute's kind.


def make(n):
    class K:
        def __init__(self, v):
            self.v = v
            self.w = v * 2

        def get(self):
            return self.v + self.w

    K.__name__ = f"K{n}"
    return K


classes = [make(n) for n in range(6)]
objects = [k(i) for i, k in enumerate(classes)]


def read(o):
    return o.v


def call(o):
    return o.get()


def store(o, v):
    o.v = v
    o.w += 1
    return o.v, o.w


for rounds in range(3):
    print([read(o) for o in objects], [call(o) for o in objects])
    print([store(o, i * rounds) for i, o in enumerate(objects)])

# A store of another kind (int to str to None to float) at a site that rebinds in place.
o = objects[0]
for v in [1, "text", None, 2.5, [1], 3]:
    print(store(o, v) if not isinstance(v, (str, list)) else (setattr(o, "v", v), o.v)[1])

# Writes, deletions and additions by name (setattr, delattr) seen by cached sites.
p = objects[1]
print(read(p), call(p))
setattr(p, "v", 100)
setattr(p, "w", 1)
print(read(p), call(p), list(vars(p)))
delattr(p, "v")
try:
    read(p)
except AttributeError as e:
    print("AttributeError", e)
setattr(p, "z", 9)
setattr(p, "v", 5)
print(read(p), call(p), list(vars(p).items()))
for name in list(vars(p)):
    delattr(p, name)
p.w = 3
p.v = 4
print(read(p), call(p), list(vars(p)))

# Deleting and re-adding moves the attribute to the end: the sites find it there.
q = objects[2]
del q.v
q.v = 11
print(read(q), call(q), list(vars(q)))


# Instances of one class filled in different orders share the sites.
class Loose:
    def get(self):
        return self.v + self.w


a, b = Loose(), Loose()
a.v, a.w = 1, 2
b.w, b.v = 20, 10
for x in [a, b, a, b]:
    print(read(x), call(x), store(x, 0))

# A property or a __setattr__ added to a class after its sites were cached.
K0 = classes[0]
K0.v = property(lambda self: "from property", lambda self, v: print("setter", v))
print(read(objects[0]))
try:
    print(store(objects[0], 7))
except Exception as e:
    print(type(e).__name__, e)
del K0.v
K0.__setattr__ = lambda self, name, value: object.__setattr__(self, name, ("set", value))
print(store(objects[0], 8))
del K0.__setattr__
print(store(objects[3], 9))
