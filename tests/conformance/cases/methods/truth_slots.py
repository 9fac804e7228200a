# __bool__ only on the types with a truth slot; truth of NotImplemented, containers and their subclasses.
import datetime, decimal, fractions, collections
for v in [None, ..., 1, True, 1.5, 1j, 2**70, range(1), datetime.timedelta(1), decimal.Decimal(1), fractions.Fraction(1), '', b'', [], (), {}, set(), frozenset(), bytearray(), memoryview(b''), datetime.date(2000,1,1), slice(1), collections.deque(), collections.OrderedDict(), collections.Counter(), iter([])]:
    print(type(v).__name__, hasattr(v, '__bool__'), bool(v))
print((0).__bool__(), range(0).__bool__(), None.__bool__(), datetime.timedelta(0).__bool__())
class L(list): pass
print(hasattr(L(), '__bool__'), bool(L([1])))
