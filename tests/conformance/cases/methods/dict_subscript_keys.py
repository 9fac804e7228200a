# d[k] for keys found at once and keys the search must compare: equal keys of other kinds,
# keys of the program's classes sharing a str's hash, misses of dict variants.
from collections import Counter, OrderedDict, defaultdict


class Named:
    def __init__(self, text):
        self.text = text

    def __hash__(self):
        return hash(self.text)

    def __eq__(self, other):
        print("eq", self.text, other)
        return self.text == other


def read(d, k):
    try:
        return d[k]
    except KeyError as e:
        return f"KeyError {e}"


row = dict(zip("region,product,quantity".split(","), "north,widget,5".split(",")))
shared = {Named("a"): "named", "b": "str"}
for d, keys in [
    (row, ["region", "quantity", "price", "".join(["pro", "duct"])]),
    ({1: "int", 2.5: "float", "1": "str"}, [1, 1.0, True, "1", 2.5, 3]),
    (shared, ["a", "b", "c"]),
    (defaultdict(list, a=[1]), ["a", "b"]),
    (Counter("hello"), ["l", "z"]),
    (OrderedDict(x=1), ["x", "y"]),
]:
    print([read(d, k) for k in keys], [d[k] if k in d else None for k in keys[:1]])
g = {"k": 1}
key = "k"
print(g[key], g["k"], row["region"] + row["product"], vars(Named("t"))["text"])


def literal_keys(d):
    out = [d["a"] if "a" in d else None]
    for read in (lambda: d["a"], lambda: d["b"], lambda: d["zz"]):
        try:
            out.append(read())
        except KeyError as e:
            out.append(f"KeyError {e}")
    return out


for d in [{"a": 1, "b": 2}, shared, defaultdict(int, b=5), Counter("abb"), OrderedDict(a=0)]:
    print(literal_keys(d))
print(shared["a"], row["quantity"] * 2)
