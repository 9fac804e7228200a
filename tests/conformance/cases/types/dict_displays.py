# Dict displays of str literal keys: order, repeated keys, values evaluated in order before any
# entry is stored, failures part-way, many entries, and the dict growing afterwards.
trace = []


def note(v):
    trace.append(v)
    return v


d = {"b": note(1), "a": note(2), "c": note([3])}
print(d, list(d), trace)
print({"k": 1, "k": 2, "j": 3}, {"x": 1, "y": 2, "x": 3})
print({"é": 1, "e": 2, "": 3}, {"a": 1}, {})
try:
    partial = {"p": note("p"), "q": 1 / 0, "r": note("r")}
except ZeroDivisionError as exc:
    print("failed:", exc, trace[-1])
wide = {"k0": 0, "k1": 1, "k2": 2, "k3": 3, "k4": 4, "k5": 5, "k6": 6, "k7": 7, "k8": 8,
        "k9": 9, "k10": 10}
wide["k11"] = 11
del wide["k3"]
wide["k3"] = 3
print(wide, len(wide), wide.get("k3"), "k4" in wide, "k12" in wide)
rows = [{"count": i, "total": i * 0.5} for i in range(3)]
rows[0]["count"] += 10
print(rows, rows[1] == {"total": 0.5, "count": 1}, hash("count") == hash(list(rows[2])[0]))
for i in range(2):
    e = {"n": i}
    e.setdefault("m", []).append(i)
    print(e, e.popitem(), e)
