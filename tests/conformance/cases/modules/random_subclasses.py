# Random instances copied, subclasses that skip __init__ or override seed, the state's form
# and gauss_next as an attribute.
import copy, random
r = random.Random(3)
c = copy.copy(r); d = copy.deepcopy(r)
print(r.random() == c.random() == d.random(), r.random(), c.random(), d.random())
class NoInit(random.Random):
    def __init__(self):
        pass
n = NoInit(); print(0 <= n.random() < 1)
class Seeded(random.Random):
    def seed(self, a=None, version=2):
        super().seed(a if a is not None else 7)
print(Seeded().random() == random.Random(7).random(), Seeded(2).random() == random.Random(2).random())
print(random.Random.VERSION, random.Random(1).getstate()[0], len(random.Random(1).getstate()[1]))
r = random.Random(1); r.gauss_next = 5.0; print(r.gauss(), r.gauss_next)
print(repr(random.Random)[:30], random.Random.__name__, random.Random.__qualname__, random.SystemRandom.__mro__ if False else '')
print(random.Random(4).choices(range(10), k=3), random.Random(4).sample(['a', 'b', 'c'], counts=[2, 1, 3], k=4))
