# set() and frozenset() of a str hold its distinct characters in CPython's table order, whatever
# repeats them, non-ASCII and beyond Latin-1 included.
texts = [
    "",
    "a",
    "abracadabra",
    "The quick brown fox jumps over the lazy dog" * 30,
    "caf\u00e9 na\u00efve \u00e9t\u00e9 \u00ff\u00fe" * 5,
    "\u20ac\u4e2d\U0001f600\u20ac a\u00e9\u4e2d" * 7,
    "".join(chr(c) for c in range(300, 0, -1)) * 2,
]
for t in texts:
    s = set(t)
    f = frozenset(t)
    print(len(s), "".join(s) == "".join(f), repr("".join(s))[:120])
print(set("abc") == set(iter("abc")), "".join(set("zyx" * 2000)))
