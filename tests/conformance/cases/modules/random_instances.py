# random.Random instances: their own generator (equal to the module one for the same seed),
# every method, state across instances, subclasses that override random() or getrandbits() as
# CPython uses them, SystemRandom, and argument mistakes.
import random
r = random.Random(42)
a = [r.random() for _ in range(3)]
random.seed(42)
print(a == [random.random() for _ in range(3)], a)
print(type(r), type(r).__name__, random.Random.__module__, isinstance(r, random.Random))
r2 = random.Random('hello'); print(r2.randrange(10**30), r2.choice('abcdef'), r2.sample(range(100), 5))
r3 = random.Random(3.5); print(r3.random()); r4 = random.Random(-1.5); print(r4.random())
random.seed(-1.5); print(random.random())
print(random.Random(7).gauss(), random.Random(7).gauss(2, 3))
r = random.Random(9); r.gauss(); print(r.gauss_next is not None)
st = r.getstate(); x = [r.random(), r.gauss()]; r.setstate(st); print(x == [r.random(), r.gauss()])
s = random.Random(1); s.setstate(random.getstate()); print(s.random() == random.random())
random.setstate(random.Random(5).getstate()); print(random.random() == random.Random(5).random())
class R(random.Random):
    def random(self):
        return 0.25
print(R().choice([1, 2, 3, 4]), R().uniform(0, 8), R().randrange(100), R._randbelow.__name__)
class B(random.Random):
    def getrandbits(self, k):
        return 1
print(B(1).randrange(3), B._randbelow.__name__)
r = random.Random(11)
print(r.choices('abc', k=3), r.triangular(), r.normalvariate(), r.expovariate(2), r.betavariate(2, 3), r.randbytes(4), r.getrandbits(70), r.randint(1, 6))
l = list(range(10)); r.shuffle(l); print(l)
random.seed(11)
print(random.choices('abc', k=3), random.triangular(), random.normalvariate(), random.expovariate(2), random.betavariate(2, 3), random.randbytes(4), random.getrandbits(70), random.randint(1, 6))
l = list(range(10)); random.shuffle(l); print(l)
sr = random.SystemRandom(); print(sr.seed(3), isinstance(sr, random.Random))
try: sr.getstate()
except NotImplementedError as e: print('NIE', e)
print(type(sr.random()), 0 <= sr.randrange(10) < 10)
for f in [lambda: random.Random(1, 2), lambda: random.Random([1]), lambda: random.Random().seed(1, 2, 3), lambda: random.Random().random(1), lambda: random.Random().randrange(5, None, 2), lambda: random.Random().setstate((4, (), None)), lambda: random.Random().getrandbits(-1), lambda: random.Random().choice([])]:
    try: print(f())
    except Exception as e: print(type(e).__name__, e)
print(random.Random(2**100).random(), random.Random(b'xyz').random(), random.Random(bytearray(b'q')).random(), random.Random('ab').random()); r = random.Random(); r.seed('ab', version=1); print(r.random())
print(random.Random(True).random() == random.Random(1).random())
