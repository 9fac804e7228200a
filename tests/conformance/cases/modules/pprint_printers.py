# pprint's functions and PrettyPrinter: streams, recursion, readability, the option errors and
# subclasses overriding format().
import io
import pprint
import re
from collections import OrderedDict, deque


def masked(text):
    return re.sub(r"id=\d+", "id=N", re.sub(r"0x[0-9a-f]+", "0x?", text))


words = ["alpha", "beta", "gamma", "delta", "epsilon", "zeta", "eta", "theta"]
pprint.pprint(words)
pprint.pprint(words, width=30)
pprint.pprint({"b": words, "a": 1}, None, 2, 30)
pprint.pp({"b": words, "a": 1}, width=30)
pprint.pp({"b": 1, "a": 2}, sort_dicts=True)
print(pprint.pp(1), pprint.pprint(2))

stream = io.StringIO()
pprint.pprint({"k": words}, stream=stream, width=25)
pprint.pp(words, stream, indent=3, width=20)
printer = pprint.PrettyPrinter(indent=2, width=30, depth=2, stream=stream)
printer.pprint([words, [words, [words]]])
print(repr(stream.getvalue()))
print(printer.pformat({"a": {"b": {"c": 1}}}), printer.isreadable([1]), printer.isrecursive([1]))

# Recursive structures, and readability.
a = [1, 2]
a.append(a)
d = {"self": None, "n": 1}
d["self"] = d
t = ([],)
t[0].append(t)
od = OrderedDict(x=1)
od["me"] = od
q = deque([1])
q.append(q)
for v in (a, d, t, od, q, [a, a], {"x": [d]}):
    print(masked(pprint.pformat(v)), pprint.isrecursive(v), pprint.isreadable(v))
    print(masked(pprint.saferepr(v)))
shared = [1]
print(pprint.pformat([shared, shared]), pprint.isrecursive([shared, shared]))


class Opaque:
    pass


class Shown:
    def __repr__(self):
        return "Shown()"


for v in (1, 1.5, "s", b"b", None, True, 1j, [1, (2, {3: 4})], Shown(), [Opaque()], {1: Opaque},
          {Opaque(): 1}, int, float("nan"), frozenset({1}), set(), range(3), ...):
    print(masked(pprint.saferepr(v)), pprint.isreadable(v), pprint.isrecursive(v))
print(pprint.saferepr({"b": 1, "a": [2, {"d": 3, "c": 4}]}), pprint.saferepr(list(range(100)))[-20:])
print(pprint.pformat({2: "int", "1": "str", (1,): "tuple", None: "none"}))
print(pprint.pformat({1, "a", None, (2,)}, width=10))

for kwargs in ({"indent": -1}, {"depth": 0}, {"depth": -2}, {"width": 0}, {"indent": "x"},
               {"width": 2.7}, {"compact": 1}, {"bogus": 1}):
    try:
        print(pprint.pformat(words, **kwargs))
    except (ValueError, TypeError) as e:
        print(type(e).__name__, e)
try:
    pprint.PrettyPrinter(1, 80, None, None, False)
except TypeError as e:
    print("TypeError", e)
try:
    pprint.pprint(words, stream=42)
except AttributeError as e:
    print("AttributeError", e)


class Upper(pprint.PrettyPrinter):
    def format(self, object, context, maxlevels, level):
        if isinstance(object, str):
            return repr(object.upper()), True, False
        return super().format(object, context, maxlevels, level)


print(Upper(width=20).pformat({"key": words[:3]}))
print(Upper().pformat(("a", ["b"])))


class Failing:
    def __repr__(self):
        raise ValueError("no repr")


try:
    pprint.pformat([1, Failing()])
except ValueError as e:
    print("ValueError", e)
print(isinstance(printer, pprint.PrettyPrinter), type(printer).__name__, pprint.PrettyPrinter.__module__)
print(pprint.__name__, sorted(pprint.__all__))
print(pprint.pformat("x" * 100, width=20))
print(pprint.pformat(["x" * 30, "y z " * 10], width=20, compact=True))
