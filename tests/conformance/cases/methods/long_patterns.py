# Searches for patterns longer than a few characters, periodic ones among them, in texts
# where partial matches abound: every answer, with and without a window.
texts = ["ab" * 40 + "abc" + "ab" * 40, "a" * 100 + "b" + "a" * 60, "xyz" * 50,
         "aaab" * 30 + "aaaa" * 10, "é" * 30 + "ab" * 20 + "é" * 30]
patterns = ["ab" * 10 + "c", "ab" * 12, "a" * 20, "a" * 20 + "b", "b" + "a" * 20,
            "yzx" * 8, "aaab" * 5 + "aaaa", "é" * 20, "é" * 5 + "ab" * 10, "q" * 30]
for t in texts:
    for p in patterns:
        print(t.find(p), t.rfind(p), t.count(p), p in t, t.find(p, 7), t.rfind(p, 3, 150),
              t.count(p, 5, 120), len(t.split(p)), len(t.rsplit(p, 2)),
              [len(x) for x in t.partition(p)], [len(x) for x in t.rpartition(p)],
              len(t.replace(p, "-")))
        b, q = t.encode(), p.encode()
        print(b.find(q), b.rfind(q), b.count(q), q in b, b.rfind(q, 0, 100),
              len(b.split(q)), len(b.rsplit(q)), [len(x) for x in b.rpartition(q)])
try:
    ("ab" * 30).index("ab" * 20 + "c")
except ValueError as e:
    print(e)
print(("ab" * 30).rindex("ab" * 20), ("ab" * 30).index("ba" * 20, 3))
