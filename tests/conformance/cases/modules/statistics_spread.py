# statistics over ints, floats, Fractions and Decimals: exact sums given back in the type of the
# data, variances and standard deviations correctly rounded, the other averages, quantiles and
# the errors of each function.
import statistics as s
from decimal import Decimal as D
from fractions import Fraction as F

inf, nan = float('inf'), float('nan')
datasets = [[1, 2, 3, 4], [1, 3], [2.5, 3.25, 5.5, 11.25, 11.75], [F(1, 3), F(1, 2), 1], [D('1.5'), D('2.5'), D('4')],
            [D('0.1'), D('0.2'), D('0.35')], [1e9 + 0.1, 1e9 + 0.2, 1e9 + 0.3], [0.1, 0.2, 0.3, 0.7], [True, False, True],
            [1, 2.5, F(1, 2)], [1, inf], [1, nan], [inf, -inf, 1], [10**30, 10**30 + 1, 3], [1e308, 1e308, -1e308],
            [D('NaN'), D(1)], (x / 7 for x in range(20)), range(1, 101)]


def show(f):
    try:
        r = f()
    except Exception as e:
        return f'{type(e).__name__}: {e}'
    return repr(r)


for data in datasets:
    data = list(data)
    print([show(lambda: f(data)) for f in [s.mean, s.fmean, s.geometric_mean, s.harmonic_mean, s.median, s.median_low, s.median_high,
                                          s.median_grouped, s.mode, s.multimode, s.variance, s.pvariance, s.stdev, s.pstdev, s.quantiles]])
print(s.variance([1, 2, 3, 4], 2), s.pvariance([1, 2, 3, 4], mu=2.5), s.stdev([1.5, 2.5], xbar=2), s.pstdev([F(1), F(3)], F(2)),
      s.variance(iter([1, 2, 3])), s.stdev(x for x in [D(1), D(2), D(4)]))
print(s.quantiles(range(1, 11)), s.quantiles(range(1, 11), method='inclusive'), s.quantiles([1, 2], n=1), s.quantiles([1.5, 2.5, 9], n=10),
      s.quantiles([F(1, 3), F(2, 3), 1], n=3), s.quantiles([D('1.1'), D('2.2'), D('3.5')], n=5, method='inclusive'))
print(s.harmonic_mean([40, 60], weights=[5, 30]), s.harmonic_mean([1, 0, 2]), s.harmonic_mean([5]), s.harmonic_mean([2.5, 4], [1, 0]),
      s.fmean([1, 2, 3], weights=[0.25, 0.25, 0.5]), s.geometric_mean([54, 24, 36]), s.median_grouped([52, 52, 53, 54], interval=2),
      s.mode(['a', 'b', 'a']), s.multimode([1, 1.0, True, 2, 2]), s.mean([True, True]))
for f in [lambda: s.variance([1]), lambda: s.stdev([]), lambda: s.pvariance([]), lambda: s.pstdev([]), lambda: s.mean([D(1), 2.5]),
          lambda: s.mean(['a']), lambda: s.mean(5), lambda: s.mean(), lambda: s.harmonic_mean([1, -1]), lambda: s.harmonic_mean(['a']),
          lambda: s.harmonic_mean([]), lambda: s.harmonic_mean([1, 2], weights=[1]), lambda: s.geometric_mean([1, 0]),
          lambda: s.geometric_mean([]), lambda: s.fmean([1, 2], weights=[1]), lambda: s.fmean([1, 2], weights=[1, -1]),
          lambda: s.quantiles([5]), lambda: s.quantiles([1, 2], n=0), lambda: s.quantiles([1, 2], method='median'),
          lambda: s.median_grouped(['a', 'b']), lambda: s.median([]), lambda: s.stdev([1, nan]), lambda: s.variance([1, 'a'])]:
    print(show(f))
try:
    s.variance([1])
except ValueError as e:
    print(type(e).__name__, isinstance(e, s.StatisticsError))
