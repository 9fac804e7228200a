# choices, triangular and the continuous distributions drawn from a seeded generator, bit for
# bit, with their errors; randbytes from getrandbits; gauss keeps its second value until the
# next seed.
import random


def show(label, f):
    random.seed(2024)
    try:
        print(label, repr(f()))
    except Exception as e:
        print(label, type(e).__name__, e)


for label, f in [
    ("choices", lambda: [random.choices([1, 2, 3], k=5), random.choices('ab', weights=[1, 9], k=4),
                         random.choices('abc', cum_weights=[1, 2, 3], k=3), random.choices(range(7))]),
    ("triangular", lambda: [random.triangular(), random.triangular(0, 10, 3), random.triangular(1, 1), random.triangular(5, 1)]),
    ("normal", lambda: [random.normalvariate(), random.normalvariate(5, 2), random.lognormvariate(0, 1)]),
    ("gauss", lambda: [random.gauss(), random.random(), random.gauss(5, 2), random.gauss(sigma=3),
                       random.seed(1), random.gauss()]),
    ("others", lambda: [random.expovariate(1.5), random.paretovariate(2), random.weibullvariate(1, 2)]),
    ("vonmises", lambda: [random.vonmisesvariate(1, 2), random.vonmisesvariate(0, 0), random.vonmisesvariate(-3, 50)]),
    ("gamma", lambda: [random.gammavariate(2, 3), random.gammavariate(0.5, 1), random.gammavariate(1, 2), random.gammavariate(30, 0.1)]),
    ("beta", lambda: [random.betavariate(2, 3), random.betavariate(0.3, 0.3), random.betavariate(1, 1)]),
    ("gamma error", lambda: random.gammavariate(0, 1)),
    ("randbytes", lambda: [random.randbytes(0), random.randbytes(5), random.randbytes(9)]),
    ("weights count", lambda: random.choices([1, 2], weights=[1], k=1)),
    ("weights zero", lambda: random.choices([1, 2], weights=[0, 0], k=1)),
    ("weights both", lambda: random.choices([1, 2], weights=[1, 1], cum_weights=[1, 2])),
    ("weights infinite", lambda: random.choices([1, 2], weights=[1, float('inf')])),
    ("k positional", lambda: random.choices([1, 2], 3)),
    ("empty", lambda: random.choices([], k=2)),
    ("expo zero", lambda: random.expovariate(0)),
    ("randbytes negative", lambda: random.randbytes(-1)),
]:
    show(label, f)
