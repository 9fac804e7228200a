# re's flags print as the module's names yet stay ints: they compare, combine, index and
# are accepted wherever flags are.
import re

flags = [re.I, re.M, re.S, re.X, re.A, re.U, re.L, re.DEBUG, re.NOFLAG, re.IGNORECASE]
for f in flags:
    print(f, repr(f), int(f), f == int(f), hash(f) == hash(int(f)))
combined = [re.I | re.M, re.A | re.I | re.U, re.I | 1024, re.I & re.M, re.I | 8, 8 | re.I,
            re.M ^ re.M, re.I | re.I]
for f in combined:
    print(f, type(f).__name__, int(f))
print(re.I == 2, re.I + 1, re.I * 3, [0, 1, 2][re.I], f"{re.I:d}", f"{re.I}", "%d" % re.I)
print(isinstance(re.I, int), isinstance(re.I, re.RegexFlag), re.RegexFlag.IGNORECASE is re.I)
print(re.RegexFlag(2), re.RegexFlag(10), re.RegexFlag(0))
print(re.findall("a.b", "A\nB aXb", re.I | re.S), re.findall("a", "A", flags=re.I | 0))
print(re.compile("x", re.I | re.M).flags, type(re.compile("x", re.I).flags).__name__)
print(re.compile("x", 2).flags == re.compile("x", re.I).flags)
print(re.I in (re.I | re.M), re.S in (re.I | re.M), bool(re.NOFLAG), sorted([re.M, re.I]))
print(~re.I, int(~re.I), re.RegexFlag(-3), list(re.RegexFlag))
