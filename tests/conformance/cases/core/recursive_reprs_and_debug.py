# Containers met again inside their own text, through tuples and set subclasses; __debug__; an
# itertools length past the C range.
import itertools

t = ([],)
t[0].append(t)
print(t, repr(t) == str(t))
l = []
l.append((l, [l]))
print(l)
d = {}
d['k'] = (d, ())
print(d)


class SS(set):
    pass


class Holder:
    def __init__(self, s):
        self.s = s

    def __repr__(self):
        return 'H(%r)' % (self.s,)

    def __hash__(self):
        return 1


ss = SS()
ss.add(Holder(ss))
print(ss, SS(), SS([1]))

print(__debug__, type(__debug__))
assert __debug__
for r in (2 ** 64, -2 ** 64, -1, 1.5):
    try:
        itertools.permutations(range(5), r)
    except (OverflowError, ValueError, TypeError) as e:
        print(type(e).__name__, e)
print(list(itertools.permutations(range(3), 2)))
