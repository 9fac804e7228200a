# Item reads, writes and deletions on deque, the dict kinds, bytes kinds and memoryview, with
# CPython's errors for bad indices and missing keys.
from collections import ChainMap, Counter, OrderedDict, defaultdict, deque


def show(f):
    try:
        print(f())
    except Exception as e:
        print(type(e).__name__, e)


q = deque([1, 2, 3])
for f in [
    lambda: [q[-1], q[True]],
    lambda: q[-4],
    lambda: q[2**70],
    lambda: q[1.0],
    lambda: q[0:1],
    lambda: ChainMap({}, {1: 2})[[1]],
    lambda: Counter()[[1]],
    lambda: {}.get([1]),
    lambda: [1] in ChainMap(),
    lambda: [memoryview(b"abc")[1], memoryview(b"abc")[0:2].tobytes(), memoryview(b"abcd")[::-2].tobytes()],
    lambda: memoryview(b"abc")[5],
    lambda: [(1, 2, 3)[10**30:], [1, 2, 3][-(2**70) : 2**70], "abc"[:: -(2**70)]],
]:
    show(f)
q[-1] = 9
print(q)
for key in [3, slice(1, 2)]:
    try:
        q[key] = 9
    except Exception as e:
        print(type(e).__name__, e)
    try:
        del q[key]
    except Exception as e:
        print(type(e).__name__, e)

boom = defaultdict(lambda: 1 / 0)
show(lambda: boom[1])
lists = defaultdict(list)
print(lists.get(1), 1 in lists, lists[1], 1 in lists)
c = Counter()
print(c["x"], "x" in c, len(c))
cm = ChainMap({}, {1: 2})
print(cm[1], cm.get(3), 3 in cm)
cm[1] = 5
print(cm, cm.maps)
show(lambda: cm.pop(7))
del cm[1]
show(lambda: cm.__delitem__(1))
o = OrderedDict(a=1, b=2)
o["a"] = 3
print(o, list(reversed(o)))
b = bytearray(b"hello")
b[1:3] = bytearray(b"XY")
b[-1] = 33
del b[0]
print(b, b[0])
for value in ["ab", 256, "a"]:
    try:
        b[0:2] = value
    except Exception as e:
        print(type(e).__name__, e)
