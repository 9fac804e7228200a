# split, rsplit and splitlines with few and many parts (past eight), every maxsplit, ASCII and
# non-ASCII whitespace.
cases = ["a b  c", "  lead trail  ", "", " ", "x", "a-b-c-d-e-f-g-h-i-j-k", "\u00e9 \u2003 f\u00e9e  g", "one two three four five six seven eight nine ten eleven"]
for s in cases:
    for m in [-1, 0, 1, 2, 8, 9, 20]:
        print(s.split(None, m), s.rsplit(None, m), s.split("-", m), s.rsplit("-", m), s.split(" ", m), s.rsplit(" ", m))
print("a\nb\r\nc\rd\u2028e\n".splitlines(), "a\nb\r\nc".splitlines(True), ("x\n" * 12).splitlines())
# Texts on both sides of the length a search walks without a check point, empty and
# one-character parts, a separator at either end.
for n in [1021, 1022, 1023, 1024, 1025]:
    t = ("ab," * n)[:n]
    print(n, len(t.split(",")), t.split(",")[-2:], t.split(",", 3)[:3], t.rsplit(",", 1)[-1:])
print(",a,,b,".split(","), ",\u00e9,,b,".split(",", 2), "x,y".split(","), ",".split(","))
