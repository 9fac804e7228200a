# statistics: exact means in the type of the data, medians and modes.
import statistics as s
from fractions import Fraction as F

print(s.mean([1, 2, 3]), s.mean([1, 2]), s.mean([1.5, 2]), s.mean([True, 3]), s.mean([F(1, 3), 1]), s.mean([0.1] * 10), s.mean(range(10**6)))
print(s.fmean([1, 2, 4]), s.median([3, 1, 2]), s.median([1, 2, 3, 4]), s.median([1, 3]), s.median([F(1, 2), F(1, 3)]))
print(s.median_low([1, 2, 3, 4]), s.median_high([1, 2, 3, 4]), s.mode("aabbbc"), s.mode([1, 1, 2, 2]), s.multimode("aabbc"), s.multimode([]))
for f in [lambda: s.mean([]), lambda: s.median([]), lambda: s.mode([]), lambda: s.fmean([])]:
    try:
        f()
    except s.StatisticsError as e:
        print("StatisticsError", e)
