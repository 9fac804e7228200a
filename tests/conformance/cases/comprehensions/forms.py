# Clauses, targets, element order and the three result kinds.
print([(a, b) for a in range(3) for b in range(a) if b % 2 == 0 if a > 1])
print({c: c * 2 for c in "abc"})
print({i % 3 for i in range(10)}, {s for s in "abcabc"} == {"a", "b", "c"})
print({v * 7 % 11 for v in range(20)})
print([a + b for a, b in [(1, 2), (3, 4)]])
print([(h, t) for h, *t in ["abc", "d"]])
print([[j for j in range(i)] for i in range(4)])
print([*[c for c in "xy"]], [])
print({v: k for k, v in {"a": 1, "b": 1}.items()})
d = {}
print([d.setdefault(k, k) for k in [3, 1, 3]], d)
# Key before value; a repeated key keeps its place and first key object.
print({(print("k", i), i)[1]: print("v", i) for i in range(2)})
print({1: "a", True: "b", 1.0: "c"} == {k: v for k, v in [(1, "a"), (True, "b"), (1.0, "c")]})
print({k: v for k, v in [(1, "a"), (True, "b")]})
# Lists are iterated live: items appended during the walk are seen.
L = [1, 2, 3]
print([L.append(v) or v for v in L if len(L) < 6], L)
# Targets may be attributes or subscripts, as in a for statement.
slots = [0, 0, 0]
print([slots[0] for slots[0] in range(3)], slots)
print([x for x in ()], {x for x in ""}, {x: x for x in []})
