# statistics.NormalDist: construction, the distribution's functions (inv_cdf bit for bit over
# its three regions), arithmetic with numbers and other distributions, equality, hashing,
# repr, seeded samples and the errors.
import statistics
from fractions import Fraction
from statistics import NormalDist, StatisticsError

N = NormalDist(2.5, 1.5)
print(N, NormalDist(), NormalDist(3), NormalDist(Fraction(1, 2), True), repr(NormalDist(-0.0, 0)))
print(N.mean, N.median, N.mode, N.stdev, N.variance)
for p in [1e-300, 1e-20, 1e-5, 0.01, 0.075, 0.3, 0.5, 0.7, 0.925, 0.99, 1 - 1e-12]:
    print(p, N.inv_cdf(p), NormalDist().inv_cdf(p))
for x in [-1e308, -3, 0, 2.5, 4, 1e10, float('inf'), float('nan')]:
    print(x, N.pdf(x), N.cdf(x), N.zscore(x))
print(N.quantiles(), N.quantiles(10), NormalDist().quantiles(3))
print(N.overlap(NormalDist(3.2, 2.0)), NormalDist(2.4, 1.6).overlap(NormalDist(3.2, 2.0)),
      N.overlap(NormalDist(4, 1.5)), N.overlap(N))
print(N + 1, 1 + N, N - 1, 1 - N, N * -2, -2 * N, N / 4, +N, -N, N + N, N - NormalDist(1, 2))
print(N == NormalDist(2.5, 1.5), N == NormalDist(2.5, 1), N == 2.5, N != 'x')
print(hash(N) == hash((2.5, 1.5)), len({N, NormalDist(2.5, 1.5), NormalDist()}))
print(NormalDist.from_samples([1, 2, 3, 4, 10]), NormalDist.from_samples([Fraction(1, 3), 2.5, 7]))
print(NormalDist.from_samples([1.0, float('inf')]))
print(N.samples(4, seed=42), NormalDist().samples(2, seed='x'), len(N.samples(3)))
print(isinstance(N, NormalDist), type(N).__name__, NormalDist.__name__)
calls = [
    lambda: NormalDist(0, -1), lambda: NormalDist('a'), lambda: NormalDist(1, 2, 3),
    lambda: NormalDist(0, 0).pdf(1), lambda: NormalDist(0, 0).cdf(1),
    lambda: NormalDist(0, 0).zscore(1), lambda: NormalDist(0, 0).inv_cdf(0.5),
    lambda: N.inv_cdf(0), lambda: N.inv_cdf(1), lambda: N.inv_cdf(1.5), lambda: N.overlap(3),
    lambda: NormalDist(0, 0).overlap(N), lambda: NormalDist.from_samples([1]),
    lambda: N * N, lambda: N / 0, lambda: N + 'a', lambda: N.pdf('x'), lambda: N.quantiles(0),
    lambda: N.samples(2, 3), lambda: N.samples(-1), lambda: N.foo,
]
for call in calls:
    try:
        print(call())
    except Exception as e:
        print(type(e).__name__, e)
try:
    N.x = 1
except AttributeError as e:
    print('AttributeError')
