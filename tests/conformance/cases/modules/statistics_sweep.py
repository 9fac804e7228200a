# statistics over tables of data of every number kind, mixed, empty, with NaN and infinity,
# the keyword forms and the errors.
import statistics as st
from decimal import Decimal as D
from fractions import Fraction as F
datas = [[1, 2, 3, 4], [2.5, 3.25, 5.5, 11.0], [F(1, 3), F(2, 3), F(5, 4)], [D('1.5'), D('2.25'), D('3.5')], [1, 2.5],
         [5], [], [1, float('nan'), 3], [1, float('inf')], [-1, -3, 4], [3, 3, 1, 1, 2], ['a', 'b'], [True, False, True],
         [1e308, 1e308], [F(1, 2), 0.5], [D('1'), F(1, 2)]]
names = ['mean', 'fmean', 'geometric_mean', 'harmonic_mean', 'median', 'median_low', 'median_high', 'median_grouped',
         'mode', 'multimode', 'quantiles', 'variance', 'pvariance', 'stdev', 'pstdev']
for name in names:
    row = []
    for data in datas:
        try: row.append(repr(getattr(st, name)(data)))
        except Exception as e: row.append(type(e).__name__ + ':' + str(e))
    print(name, row)
print(st.fmean([1, 2, 3], weights=[3, 2, 1]), st.harmonic_mean([1, 2, 4], weights=[1, 2, 3]), st.median_grouped([1, 2, 2, 3], interval=2))
print(st.quantiles([1, 2, 3, 4, 5, 6, 7], n=5, method='inclusive'), st.quantiles(range(10), n=3))
print(st.variance([1, 2, 3], xbar=2), st.pstdev([1, 2, 3], mu=F(2)), st.stdev([D('1'), D('2')]))
print(st.covariance([1, 2, 3], [1, 4, 9]), st.correlation([1, 2, 3], [1, 4, 9]), st.linear_regression([1, 2, 3], [2, 4, 7]), st.linear_regression([1, 2, 3], [2, 4, 7], proportional=True))
for bad in [lambda: st.fmean([1, 2], weights=[1]), lambda: st.quantiles([1, 2], n=0), lambda: st.quantiles([1], n=4), lambda: st.quantiles([1, 2], method='x'),
            lambda: st.harmonic_mean([-1, 2]), lambda: st.geometric_mean([0, 1]), lambda: st.correlation([1, 1], [1, 2]), lambda: st.covariance([1], [1]),
            lambda: st.linear_regression([1, 1], [1, 2]), lambda: st.mean(5), lambda: st.median_grouped([1, 'a']), lambda: st.fmean([]),
            lambda: st.variance([1]), lambda: st.pvariance([])]:
    try: print(bad())
    except Exception as e: print(type(e).__name__, e)
print(issubclass(st.StatisticsError, ValueError), st.LinearRegression if hasattr(st, 'LinearRegression') else '')
