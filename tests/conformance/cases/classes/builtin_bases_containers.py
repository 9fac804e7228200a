import json


class Stack(list):
    def __init__(self, items=()):
        super().__init__(items)
        self.pushes = 0

    def push(self, x):
        self.pushes += 1
        super().append(x)

    def peek(self):
        return self[-1]


s = Stack([1, 2])
s.push(3)
s.append(4)
print(s, repr(s), len(s), s.peek(), s.pushes, type(s).__name__)
print(isinstance(s, list), type(s) is Stack, issubclass(Stack, list), issubclass(Stack, dict))
# Builtin operators and methods give plain builtin values.
print(s + [5], type(s + [5]).__name__, [0] + s, s * 2, s[1:3], type(s[1:3]).__name__)
print(s == [1, 2, 3, 4], s != [1], s < [9], 3 in s, s.index(3), s.count(1), bool(Stack()))
print(sorted(s, reverse=True), list(reversed(s)), sum(s), max(s), [x * 10 for x in s])
alias = s
s += [6]
s.extend([7])
s[0] = 0
del s[1]
print(s is alias, type(s).__name__, s, s.pop(), s)
list.__init__(s, "ab")
print(s, list.__len__(s), Stack.peek(s))
try:
    hash(s)
except TypeError as e:
    print("TypeError:", e)


class CaseDict(dict):
    def __setitem__(self, key, value):
        dict.__setitem__(self, key.lower(), value)

    def __getitem__(self, key):
        return super().__getitem__(key.lower())


d = CaseDict()
d["AbC"] = 1
d.update(X=2)  # dict.update does not call the override
print(d, d["ABC"], "abc" in d, d.get("abc"), sorted(d), json.dumps(d), {**d})


class Defaulting(dict):
    def __missing__(self, key):
        return key * 2


m = Defaulting(a=1, b=2)
print(m, m["a"], m["zz"], m.get("zz"), len(m), list(m.items()), m == {"a": 1, "b": 2})
print(dict(m), type(m | {"c": 3}).__name__, type(m.copy()).__name__)


class Pair(tuple):
    def __new__(cls, x, y):
        return super().__new__(cls, (x, y))

    @property
    def x(self):
        return self[0]

    def __repr__(self):
        return f"Pair{tuple.__repr__(self)}"


p = Pair(1, 2)
a, b = p
print(p, str(p), p.x, a, b, p == (1, 2), hash(p) == hash((1, 2)), {p: "v"}[(1, 2)], p + (3,))


class Tags(set):
    pass


class Frozen(frozenset):
    pass


t = Tags("ab")
t.add("c")
print(sorted(t), len(t), Tags(), repr(Tags([1])), Frozen([2]), Frozen(), Tags([1]) | {2})
print(type(Tags([1]) | {2}).__name__, Frozen([1]) == frozenset([1]), hash(Frozen([1])) == hash(frozenset([1])))


class Counted(list):
    def __len__(self):
        return 42

    def __getitem__(self, i):
        return "item"

    def __eq__(self, other):
        return True


c = Counted([1, 2])
print(len(c), c[0], list(c), c == 5, c != 5, bool(Counted()))
try:
    hash(c)
except TypeError as e:
    print("TypeError:", e)
