import copy
for a in [(1, 2, 3), ([1], 5)]:
    try:
        copy.deepcopy(*a)
    except Exception as e:
        print(type(e).__name__, e)
m = {}
a = [1, [2]]
b = copy.deepcopy([a, a], m)
print(len(m), b[0] is b[1], m[id(a)] is b[0])
print(m[id(m)])
m = {}; copy.deepcopy((1, 2), m); print(len(m))
m = {}; t = ({}, 2); r = copy.deepcopy(t, m); print(len(m), m[id(m)], m[id(t)] is r)
x = [1]
print(copy.deepcopy([x, x], {id(x): "X"}))
class Memo(dict):
    def get(self, k, d=None):
        print("get", type(k).__name__)
        return dict.get(self, k, d)
print(copy.deepcopy([5], Memo()))
class C:
    def __init__(self):
        self.items = [1, 2]
    def __deepcopy__(self, memo):
        print("memo is dict:", type(memo).__name__, id(self) in memo)
        new = C()
        memo[id(self)] = new
        new.items = copy.deepcopy(self.items, memo)
        return new
c = C()
m = {}
r = copy.deepcopy([c, c], m)
print(r[0] is r[1], m[id(c)] is r[0])
try:
    copy.deepcopy([1], [])
except Exception as e:
    print(type(e).__name__, e)
cyc = [1]; cyc.append(cyc)
d = copy.deepcopy(cyc); print(d[1] is d, d is not cyc)


# Without a memo from the caller, a __deepcopy__ method sees what was copied before it.
class Sees:
    def __deepcopy__(self, memo):
        print(len(memo), id(shared) in memo, memo[id(memo)][0] is shared, memo[id(shared)])
        return copy.deepcopy(shared, memo)


shared = [1]
outer = [shared, Sees(), Sees()]
result = copy.deepcopy(outer)
print(result, result[0] is result[1] is result[2], result[0] is not shared)
