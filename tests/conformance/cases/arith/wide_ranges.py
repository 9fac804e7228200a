# Ranges whose bounds or lengths pass 64 bits: length, items, slices, membership, walks, equality.
big = range(2**70)
print(big, bool(big), big[-1], big[2**65], big[5], 2**69 in big, -1 in big, 3.0 in big, 2**70 in big)
try:
    len(big)
except OverflowError as e:
    print("OverflowError", e)
r = range(0, 10**30, 10**10)
print(r, r[3], r[-1], r[10**19], r[1:5], r[::-1][:3], list(r[:4]), r.index(10**20), r.count(10**20), r.count(5))
print(r.start, r.stop, r.step, (10**20) in r, (10**20 + 1) in r)
print(list(range(2**70, 2**70 + 3)), list(reversed(range(2**70, 2**70 + 3))))
print(range(2**64 - 2, 2**64 + 2)[1:], list(range(2**64 - 2, 2**64 + 2)))
print(range(2**70) == range(2**70), range(2**70, 2**70 + 1) == range(2**70, 2**70 + 1, 5), range(2**70, 0) == range(0))
print(hash(range(2**70)) == hash(range(0, 2**70, 1)), hash(range(0, 2**70, 3)), hash(range(2**70, 2**70 + 1)) == hash(range(2**70, 2**70 + 1, 7)))
it = reversed(range(2**70)); print(next(it), next(it))
for x in range(2**70, 2**70 + 10**30, 10**29): print(x, end=" ")
print()
print(range(-2**63, 2**63 - 1)[::2], range(-2**63, 2**63)[2**63], len(range(-2**62, 2**62 - 1)))
try: range(2**70).index(-1)
except ValueError as e: print(e)
try: range(0, 2**80)[2**80]
except IndexError as e: print(e)
print(range(10)[2**70:], range(10)[-2**70:3], range(2**70)[-3:], range(5).index(2.0), range(5).count(2.0), range(5).count('a'))
print(sum(1 for _ in range(2**64, 2**64 + 5)), [x for x in range(2**70, 2**70-3, -1)])
try: range(2**70)[1.5]
except TypeError as e: print(e)
try: range(2**70, 1, 0)
except ValueError as e: print(e)
class I:
    def __index__(self): return 2**70
print(range(I()), range(10)[1:I()], range(2**71)[I()])
from enum import IntEnum
class E(IntEnum):
    A = 3
print(range(E.A), list(range(E.A, 5)))
print(max(range(2**70, 2**70+5)), sorted(range(2**70, 2**70+3), reverse=True), tuple(range(2**64,2**64+2)))
