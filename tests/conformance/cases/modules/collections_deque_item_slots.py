# A deque's __getitem__, __setitem__ and __delitem__ are slot wrappers of its item methods:
# called by name they read the key as an index-sized int ("'str' object cannot be interpreted
# as an integer", OverflowError past the size), where a subscript says "sequence index must be
# integer" and IndexError past the size.
from collections import deque


class Index:
    def __index__(self):
        return 1


class Subclass(deque):
    pass


keys = [2**64, -2**64, "a", 1.5, Index(), True, -1, 5, slice(1), None]
for make in (deque, Subclass):
    for key in keys:
        for label, call in [
            ("getitem", lambda d: d.__getitem__(key)),
            ("setitem", lambda d: d.__setitem__(key, 9)),
            ("delitem", lambda d: d.__delitem__(key)),
            ("subscript", lambda d: d[key]),
            ("store", lambda d: d.__class__.__setitem__(d, key, 7)),
        ]:
            d = make([1, 2])
            try:
                print(make.__name__, label, type(key).__name__, call(d), list(d))
            except Exception as e:
                print(make.__name__, label, type(key).__name__, type(e).__name__, e)
