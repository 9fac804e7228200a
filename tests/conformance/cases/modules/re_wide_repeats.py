# Counted repeats of one character (or of a group of one) past 65535, in and out of
# look-behinds, greedy, lazy and possessive: the same matches and captures as CPython's, in the
# same order of trial.
import re

a = "a" * 140000


def show(pattern, text, find=re.fullmatch):
    try:
        m = find(pattern, text)
        print(pattern[:24], len(text), m and (m.span(), m.regs[1:]))
    except Exception as e:
        print(pattern[:24], type(e).__name__, e)


for n in (69999, 70000, 70001):
    show("a{70000}", a[:n])
    show("a{5,70000}", a[:n])
show("a{5,70000}", a[:4])
show("a{70000,}", a)
for q in ("", "?", "+"):
    show(f"(a{{65536,140000}}{q})(a*)", a)
    show(f"(a{{3,131071}}{q})(a*)", a[:131072])
    show(f"(a{{0,200000}}{q})(a{{3}})", a)
    show(f"(a){{70000}}{q}", a[:70000])
    show(f"(a){{5,70000}}{q}(a*)", a[:100])
    show(f"(a){{5,70000}}{q}(a*)", a[:80000])
    show(f"(a){{0,70000}}{q}(a*)", "")
    show(f"(a){{70000,}}{q}(a*)", a)
    show(f"(?:[ab]){{70000}}{q}", a[:70000])
show("[ab]{70000}c", a[:70000] + "c")
show(r"(\d){70000}x", "1" * 70000 + "x", re.search)
show(r"(\w{100000})(b)", a[:100000] + "b", re.search)
show("x{70000}", "y" * 10, re.search)
show("(?<=b{70000})c", "b" * 70000 + "c", re.search)
show("(?<=b{70000})c", "b" * 69999 + "c", re.search)
show("(?<!x[ab]{140000})c", "x" + "b" * 140000 + "c", re.search)
show("(?<!x[ab]{140000})c", "y" + "b" * 140000 + "c", re.search)
show("(?<=(b)b{70000})c", "b" * 70001 + "c", re.search)
show("a{4294967295}", "a", re.search)
show("a{1,4294967296}", "a", re.search)
print(len(re.sub("a{70000}", "X", a + "a")), re.split("b{70000}", "a" + "b" * 70000 + "c"))
print(re.findall(r"\w{1,70000}", "ab " * 3), re.compile("(a{70000})(b)").groups)
