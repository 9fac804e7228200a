# The order in which the set operators of keys and items views iterate, the view on either side,
# against views, sets, lists and dicts.
d = {i: i % 3 for i in range(0, 30, 2)}
e = {i: i % 3 for i in range(0, 40, 3)}
lows = {i * 64: i for i in range(10)}
others = [("keys", e.keys()), ("set", set(e)), ("list", list(e)), ("dict", e),
          ("low bits", [0, 128, 1, 65, 640]), ("few", {4, 2})]
for label, o in others:
    for k in d.keys(), lows.keys():
        print(label, "-", k - o, o - k)
        print(label, "&", k & o, o & k)
        print(label, "^", k ^ o, o ^ k)
        print(label, "|", k | o, o | k)
pairs = [("items", e.items()), ("set", set(e.items())), ("list", list(e.items())),
         ("changed", {k: v + 1 for k, v in d.items() if k % 4}.items())]
for label, o in pairs:
    i = d.items()
    print(label, "-", i - o, o - i)
    print(label, "&", i & o, o & i)
    print(label, "^", i ^ o, o ^ i)
    print(label, "|", i | o, o | i)
k = {"a": 1, "bb": 2, "ccc": 3, "dd": 4}.keys()
print(k - {"a"}, k & ["dd", "bb", "x"], k ^ ("x", "a"), k | ["y", "z"])
