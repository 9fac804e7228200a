# random: seeded draws are CPython's, number for number.
import random

random.seed(42)
print(random.random(), random.random(), random.randint(1, 100), random.randrange(10), random.randrange(0, 100, 7))
print(random.choice("abcdef"), random.getrandbits(8), random.getrandbits(70), random.uniform(1, 2))
xs = list(range(10))
random.shuffle(xs)
print(xs, random.sample(range(100), 5), random.sample(range(1000), 30)[:5], random.sample("abc", 3))
for s in ["hello", b"bytes", -7, 2**100, 0]:
    random.seed(s)
    print(s, random.random(), random.randrange(-5, 5))
random.seed(12345)
print([random.randint(0, 9) for _ in range(20)])
for f in [lambda: random.randrange(0), lambda: random.randrange(5, 5), lambda: random.choice([]), lambda: random.sample([1], 2), lambda: random.randrange(1, 10, 0)]:
    try:
        f()
    except (ValueError, IndexError) as e:
        print(type(e).__name__, e)
