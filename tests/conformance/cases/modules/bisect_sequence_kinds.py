# bisect and insort over every kind of value, as CPython's sequence reads take them: the dict
# types of C are no sequences (their length is refused too), a value without items by index
# does not support indexing, the classes written in Python read as sequences, and insort puts
# the item in through the value's own insert.
import bisect
from collections import deque, defaultdict, OrderedDict, Counter, ChainMap, UserList, UserDict
import array
class LenOnly:
    def __len__(self): return 2
class M(dict): pass
class S(set): pass
class L(list): pass
class G:
    def __len__(self): return 3
    def __getitem__(self, i): return [1, 2, 3][i]
values = [LenOnly(), {0: 1, 1: 2}, M({0: 1, 1: 2}), S({1, 2}), L([1, 3]), G(), 'ace', b'ace', bytearray(b'ace'), range(0, 10, 2), deque([1, 3]), array.array('i', [1, 3]),
          memoryview(b'ace'), {1, 2}, frozenset({1}), {0: 1}.keys(), {0: 1}.values(), OrderedDict({0: 1, 1: 2}), defaultdict(int, {0: 1, 1: 2}), Counter({0: 1, 1: 2}),
          ChainMap({0: 1, 1: 2}), UserList([1, 3]), UserDict({0: 1, 1: 2}), [], set(), {}]
for v in values:
    for x in (1, b'c'[0], 'b', b'b'):
        for fn in (bisect.bisect_left, bisect.insort):
            try:
                print(type(v).__name__, repr(x), fn.__name__, fn(v, x))
            except Exception as e:
                print(type(v).__name__, repr(x), fn.__name__, type(e).__name__, e)
