# Histories of inserts, deletes and popitems that reuse deletion markers and rebuild the index
# at the same size: every key stays findable and every search ends.
from collections import Counter, OrderedDict, defaultdict

d = {}
d[43] = d[3] = d[11] = 1
del d[3]; d[35] = 1; del d[35]; del d[43]; d[19] = 1; d[43] = 1
print(43 in d, d.get(43), d)

d = {}
d[139264] = 2; d[22144] = 3; d[395] = 0; d.popitem()
d[432] = 10; d[3336] = 11; d[29024] = 16; d.popitem(); d.popitem()
d[3264] = 1; d[3480] = 2
print(d.get(874496), d)

# Insert and popitem of ever new keys: the markers they leave fill no table for good.
for make in (dict, OrderedDict, Counter, lambda: defaultdict(int)):
    d = make()
    for i in range(3000):
        d[i * 8] = i
        if i % 3:
            d.popitem()
    missing = [k for k in range(0, 24000, 8) if k in d and d[k] != k // 8]
    print(type(d).__name__, len(d), d.get(-8), missing, sum(d.values()))

# Keys whose hashes collide, deleted down to empty and back.
keys = [0, 2**61 - 1, -(2**61 - 1), (2**61 - 1) * 2, 2**64, 3 * 2**64, -1, -2, 1.0, True]
d = dict.fromkeys(keys, 'x')
for k in keys[::2]:
    del d[k]
print(d)
for k in keys:
    d[k] = k
print(d, len(d), [k in d for k in (0, 1, -1, -2, 8)])

# A comparison that inserts into the dict while it is searched: CPython compares once and goes
# on, as the table was not replaced.
calls = []
class Noisy:
    def __hash__(self):
        return 5
    def __eq__(self, other):
        calls.append(len(target))
        target[('added', len(calls))] = 0
        return False
target = {Noisy(): 1}
print(Noisy() in target, calls, len(target))
calls.clear()
target = {Noisy(): 1}
target[Noisy()] = 2
print(calls, len(target))

# A comparison that puts a key in the deletion marker the search passed: the new key takes
# another slot.
class Inserts:
    armed = False
    def __hash__(self):
        return 5
    def __eq__(self, other):
        if Inserts.armed:
            Inserts.armed = False
            table[13] = 'put during the search'
        return False
table = {5: 0}
table[Inserts()] = 1
del table[5]
Inserts.armed = True
table[Inserts()] = 2
print(13 in table, table.get(13), len(table), list(table.values()))

# a | a and a.union(a) copy a's layout; a merge of a into its copy would grow it.
s = set()
for i in range(3):
    s.add(i * 8)
s.discard(0)
s.add(0)
print(s, s | s, s.union(s), s.union(s, [24]))

# An empty array or bytearray deletes the extended slice it is assigned to.
from array import array
a = array('i', range(6))
a[::2] = array('i')
b = bytearray(b'abcdef')
b[1::2] = b''
print(a, b)

# A comparison that adds to the dict a merge reads fails the merge.
class Adds:
    def __hash__(self):
        return 5
    def __eq__(self, other):
        source[('added', len(source))] = 0
        return False
source = {}
source[Adds()] = 0
for merge in (lambda: {5: 0} | source, lambda: {5: 0}.update(source), lambda: {5: 0, **source}):
    try:
        merge()
        print('merged', len(source))
    except RuntimeError as e:
        print(e, len(source))
