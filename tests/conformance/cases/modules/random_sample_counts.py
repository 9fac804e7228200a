# random.sample over huge ranges (indexed, never copied), with counts, and its errors: the same
# draws as CPython's generator.
import random
random.seed(99)
print(random.sample(range(10**9), 5), random.sample(range(10**12), 30)[:4], random.sample('abcdefgh', 8), random.sample(range(10), 3), random.sample(range(100), 6))
print(random.sample(['a', 'b', 'c'], k=5, counts=[1, 3, 2]), random.sample(range(3), 2, counts=[10**6, 1, 5]))
for f in [lambda: random.sample([1, 2], 3), lambda: random.sample([1, 2], -1), lambda: random.sample({1, 2}, 1), lambda: random.sample([1, 2], 1, counts=[1]),
          lambda: random.sample([1, 2], 1, counts=[0, 0]), lambda: random.sample([1, 2], 1, counts=[1.5, 1])]:
    try:
        print(f())
    except Exception as e:
        print(type(e).__name__, e)
print(random.random())
