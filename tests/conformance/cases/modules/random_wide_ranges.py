# random over ranges of any size, integral floats, float seeds and the argument errors: the same
# draws as CPython's generator.
import random

random.seed(2024)
print(random.randint(0, 2**63 - 1), random.randrange(2**64), random.randrange(2**64, 2**65), random.randint(-10**30, 10**30))
print(random.randrange(-2**70, 2**70, 3**20), random.randrange(10**40, -10**40, -7**30), random.getrandbits(33), random.getrandbits(200))
print(random.randrange(10.0), random.randrange(0, 10, 2.0), random.randint(1.0, 5), random.randrange(True), random.randint(3, 3))
print([random.randrange(10, 0, -3) for _ in range(8)], random.choice(range(2**40)))
for s in [1.5, -0.0, 2**64 + 5, -(2**64 + 5), True]:
    random.seed(s)
    print(s, random.random(), random.getrandbits(40))
for f in [lambda: random.getrandbits(2**33), lambda: random.getrandbits(-1), lambda: random.getrandbits(1.5), lambda: random.randrange(10.5),
          lambda: random.randrange(0, 10.5), lambda: random.randrange(0, 10, 2.5), lambda: random.randrange(5, 1), lambda: random.randint(5, 1),
          lambda: random.randrange(0, 10, 0), lambda: random.randrange(0, None, 2), lambda: random.randrange(2**70, 2**70), lambda: random.sample([1, 2], 2**70),
          lambda: random.choice(range(2**70)), lambda: random.random(1)]:
    try:
        print(f())
    except (TypeError, ValueError, OverflowError) as e:
        print(type(e).__name__, e)
