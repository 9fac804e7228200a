# Keyword-only parameters take their defaults from __kwdefaults__ as it stands at the call: the
# dict a definition made, one assigned later (whose key of another type may answer the name by
# its own __hash__ and __eq__), a smaller one, and a large one.
class K:
    def __hash__(self):
        return hash("units")
    def __eq__(self, other):
        print("eq", other)
        return other == "units"
def f(*, units, scale=2):
    return units, scale
f.__kwdefaults__ = {K(): "from K", "scale": 5}
print(f())
print(f(units="cm"))
def g(a, *, b=1, c=2):
    return a, b, c
print(g.__kwdefaults__, g(0), g(0, c=9))
g.__kwdefaults__["b"] = "changed"
print(g(0))
g.__kwdefaults__ = {"c": 3}
try:
    g(0)
except TypeError as e:
    print(e)
g.__kwdefaults__ = {f"k{i}": i for i in range(20)} | {"b": "B", "c": "C"}
print(g(1))
d = {"x": 0, "b": "kept", "c": "too"}
del d["x"]
g.__kwdefaults__ = d
print(g(2))
def h(*, é=1, ü="two"):
    return é, ü
print(h(), h(ü=3))
