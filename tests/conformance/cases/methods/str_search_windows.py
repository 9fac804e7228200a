# Searches over the whole string and over windows: empty needles, needles longer than the text,
# non-ASCII text, None and negative bounds.
texts = ["", "a", "banana", "ünïcödé ünï", "aaaa"]
needles = ["", "a", "an", "ana", "ünï", "é", "zzzzzzzzzzzz"]
for t in texts:
    for n in needles:
        print(repr(t), repr(n), t.count(n), t.find(n), t.rfind(n), n in t,
              t.count(n, None), t.count(n, 1), t.find(n, -3, None), t.rfind(n, 0, -1))
for call in [lambda: "abc".count(1), lambda: "abc".find("a", "x"), lambda: "abc".index("z"),
             lambda: "abc".count(), lambda: "abc".count("a", 0, 1, 2)]:
    try:
        print(call())
    except (TypeError, ValueError) as e:
        print(type(e).__name__, e)
