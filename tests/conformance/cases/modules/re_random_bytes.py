# re on a fixed pseudo-random table of bytes patterns over bytes, bytearray and memoryview texts
# with each flag: findall, sub with a template, finditer spans and split, or the error.
import re
seed = 2027
def rnd(n):
    global seed
    seed = (seed * 1103515245 + 12345) % 2**31
    return seed % n
A = [b"a", b"b", b".", rb"\w", rb"\W", rb"\d", rb"\s", rb"\S", b"[ab]", b"[^a]", rb"[\w-]", rb"\b", b"^", b"$", rb"\xe9",
     rb"[\x80-\xff]", b"(a|b)", b"(?:ab)", b"(?P<n>a)", b"(?P=n)", rb"\1", b"(?=a)", b"(?!b)", b"(?<=a)", b"\xe9", rb"\A",
     rb"\Z", rb"[^\S]", rb"[\W\d]", rb"\.", b"*", b"+", b"?", b"{2}", b"{1,3}", b"*?", b"{,2}", b"(", b")", b"|", b"(?i)",
     rb"\u0041", b"(?u)", b"(?L)", b"(?a)", b"\\", b"\xff+"]
texts = [b"abab", b"a b\xe9\xff", b"", b"ba\n", b"aa\xe9e\xc9", b"AB ab 12", b"x\x00y", b"\xe9\xc9 \xff"]
flags = [0, re.I, re.M, re.S, re.I | re.M, re.X, re.A, re.L]
for i in range(300):
    p = b"".join(A[rnd(len(A))] for _ in range(1 + rnd(4)))
    t = texts[rnd(len(texts))]
    f = flags[rnd(len(flags))]
    kind = rnd(3)
    subject = t if kind == 0 else bytearray(t) if kind == 1 else memoryview(t)
    try:
        r = (re.findall(p, subject, f), re.sub(p, rb"<\g<0>>", subject, flags=f),
             [m.span() for m in re.finditer(p, subject, f)], re.split(p, subject, flags=f))
    except re.error as e:
        r = "error " + str(e)
    except Exception as e:
        r = type(e).__name__ + " " + str(e)
    print(repr(p), repr(t), f, kind, r)
