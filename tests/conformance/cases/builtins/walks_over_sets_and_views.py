# min, max, sum, sorted, any and all over sets and dict views, and the errors when the
# walked set or dict changes size under a key function.
s = {5, 3, 9, 1}
d = {"b": 2, "a": 1, "c": 3}
print(min(s), max(s), sum(s), sorted(s), sorted(frozenset(s), reverse=True))
print(min(d.keys()), max(d.values()), sum(d.values(), 10), sorted(d.items()))
print(max(d.items(), key=lambda kv: kv[1]), min(d, key=d.get), any(s), all(d.values()))
print(min(set(), default="none"), max({}.values(), default=0), sum(frozenset()), sorted({}.items()))
pairs = sorted(d.items())
print(pairs[0] is not pairs[1], [type(p).__name__ for p in pairs])


def grow_set(x):
    s.add(x + 100)
    return x


def grow_dict(x):
    d[repr(x) + "!"] = x
    return x


for label, call in [
    ("min set", lambda: min(s, key=grow_set)),
    ("max set", lambda: max(s, key=grow_set)),
    ("sorted set", lambda: sorted(s, key=grow_set)),
    ("min keys", lambda: min(d.keys(), key=grow_dict)),
    ("max values", lambda: max(d.values(), key=grow_dict)),
    ("max items", lambda: max(d.items(), key=lambda kv: grow_dict(kv[1]))),
    ("sum frozenset", lambda: sum(frozenset(s))),
]:
    try:
        print(label, call())
    except RuntimeError as e:
        print(label, "RuntimeError", e)
print(len(s), len(d))


class Bump:
    def __init__(self, target):
        self.target = target

    def __radd__(self, other):
        self.target.pop()
        return other


t = {1, 2, 3}
t.add(Bump(t))
try:
    print(sum(t))
except RuntimeError as e:
    print("RuntimeError", e)
vals = {"x": 1, "y": 2}
try:
    print(all(vals.pop("y") for _ in [0]) and sum(vals.values()))
except RuntimeError as e:
    print("RuntimeError", e)
