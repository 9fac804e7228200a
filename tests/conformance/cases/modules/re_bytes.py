# re on bytes: bytes patterns over bytes, bytearray and memoryview subjects, ASCII classes,
# bytes templates, and CPython's errors for mixing str and bytes.
import re


def show(label, f):
    try:
        print(label, repr(f()))
    except re.error as e:
        print(label, "re.error", e, "|", e.msg, repr(e.pattern), e.pos)
    except Exception as e:
        print(label, type(e).__name__, e)


m = re.search(rb"(a)(?P<q>b)?", b"xa\xff")
print(m, m.group(), m.groups(), m.groups(b"-"), m.groupdict(), m[1], m["q"], m.span(1), m.string, m.re)
print(m.lastindex, m.regs, m.expand(rb"<\1\g<0>>"), m.expand(b""))
data = b"hello w\xf6rld caf\xe9 \xb2 12"
print(re.findall(rb"\w+", data), re.findall(rb"\d", data), re.findall(rb"(\w)(\d)", b"a1b2"))
print(re.split(rb"(,)", b"a,b,c"), re.split(rb"x*", b"axbc"), re.split(rb",", b"a,b", -1))
print(re.sub(rb"a", b"-", b"banana"), re.sub(rb"(a)", rb"<\1>\n", b"banana"), re.subn(rb"x*", b"-", b"abxd"))
print(re.sub(rb"a", lambda m: m.group().upper(), b"banana"), re.sub(rb"a", lambda m: None, b"banana"))
print(re.sub(rb"a", lambda m: bytearray(b"Q"), b"banana"), re.sub(rb"a", memoryview(b"q"), b"xaz"))
print(re.sub(rb"a", b"x", bytearray(b"bab")), re.sub(rb"q", b"x", bytearray(b"bab")), re.subn(rb"a", b"x", b"bab", -1))
for subject in [bytearray(b"xab"), memoryview(b"xab")]:
    m = re.search(rb"ab", subject)
    print(m, m.group(), type(m.string).__name__, re.findall(rb".", subject), re.split(rb"a", subject))
print(re.escape(b"a.b*c\xff\x00 -"), re.escape(bytearray(b"a.b")), re.escape(memoryview(b"{}")))
p = re.compile(rb"a+", re.I)
print(p, p.flags, p.groups, p.pattern, p.search(b"xAAy", 1, 3), p.split(b"xay"), p.sub(b"-", b"xay"), p.groupindex)
print(re.compile(rb"(?P<n>x)(?P<m>y)").groupindex, re.compile(b"a") == re.compile(b"a"), re.compile(b"a") == re.compile("a"))
print(len({re.compile(b"a"): 1, re.compile("a"): 2}), re.compile(rb"\w", re.A), re.compile(rb"\w", re.L | re.I))
print(re.compile(rb"(?a)a").flags, re.compile(rb"(?L)a").flags, re.compile(rb"(?i)a").flags, re.compile(rb"a").flags)

cases = [
    ("ascii w", lambda: re.findall(rb"\W", b"a\xe9_")),
    ("ascii s", lambda: (re.fullmatch(rb"\s+", b" \t\n\r\f\v"), re.fullmatch(rb"\s", b"\x1c"), re.fullmatch(rb"\s", b"\x85"))),
    ("class S", lambda: (re.fullmatch(rb"[\S]+", b"\xa0\x85\x1c"), re.fullmatch(rb"[^\W]+", b"ab\xe9"))),
    ("ascii d", lambda: re.fullmatch(rb"\d", b"\xb2")),
    ("word edge", lambda: re.search(rb"\bfoo\b", b"\xe9foo\xe9")),
    ("ignorecase ascii", lambda: (re.search(rb"\xe9", b"\xc9", re.I), re.search(rb"(?i)[a-z]+", b"ABC\xc0"), re.search(b"(?i)\xdf", b"SS"))),
    ("high bytes", lambda: (re.search(rb"[\x80-\xff]+", b"ab\x80\xfe"), re.search(b"\xff", b"\xff"), re.search(b"(?x) \xff # c", b"\xff"))),
    ("octal", lambda: (re.search(rb"\101\x42", b"AB"), re.sub(rb"a", rb"\0\101", b"a"))),
    ("empty", lambda: (re.findall(rb"", b"ab"), re.search(rb"", b""), re.search(rb"\Z", b"a\n"))),
    ("str pattern bytes", lambda: re.search("a", b"a")),
    ("bytes pattern str", lambda: re.search(b"a", "a")),
    ("str pattern bytearray", lambda: re.findall("a", bytearray(b"a"))),
    ("pattern method str", lambda: re.compile(b"a").search("a")),
    ("split str", lambda: re.split(rb"a", "a")),
    ("not text", lambda: re.search(rb"a", 5)),
    ("U flag", lambda: re.compile(b"a", re.U)),
    ("A L flags", lambda: re.search(rb"a", b"a", re.L | re.A)),
    ("inline u", lambda: re.compile(b"(?u)a")),
    ("syntax before flags", lambda: [re.compile(p, f) for p, f in [("(", re.L), (b"(", re.U)]]),
    ("inline and given flags", lambda: re.compile("(?a)x", re.U)),
    ("inline L and given A", lambda: re.compile(b"(?L)x", re.A)),
    ("flag reprs", lambda: (re.T, re.TEMPLATE, repr(re.compile("a", 1024)), repr(re.compile(b"a", re.L | 4096)))),
    ("str inline flags", lambda: (re.compile("(?i)x", re.A | re.I).flags, re.compile("(?u)x").flags)),
    ("inline Lu", lambda: re.compile(rb"(?Lu)\w")),
    ("inline aL", lambda: re.compile(rb"(?aL)\w")),
    ("bad u escape", lambda: re.search(rb"\u0041", b"A")),
    ("bad N escape", lambda: re.search(rb"\N{LATIN SMALL LETTER A}", b"a")),
    ("bad set", lambda: re.compile(b"ab[")),
    ("bad name", lambda: re.compile(rb"(?P<\xe9>a)")),
    ("latin-1 name", lambda: re.compile(b"(?P<\xe9>a)").groupindex),
    ("bad names", lambda: [re.compile(p) for p in [r"(?P<a\b>x)", "(?P<a'b>x)"]]),
    ("bad template name", lambda: re.sub("(a)", r"\g<a\b>", "a")),
    ("bad octal", lambda: re.search(rb"\777", b"a")),
    ("bytearray pattern", lambda: re.compile(bytearray(b"a"))),
    ("memoryview pattern", lambda: re.compile(memoryview(b"a"))),
    ("template error", lambda: re.sub(rb"(?P<n>a)", rb"\g<n>\x", b"a")),
    ("template group", lambda: re.sub(rb"a", b"\\1", b"xyz")),
    ("str repl", lambda: re.sub(rb"a", "x", b"banana")),
    ("str repl no match", lambda: re.sub(rb"a", "x", b"xyz")),
    ("str repl groups", lambda: (re.sub(rb"(a)", r"\1", b"a"), re.sub(rb"(a)", r"\1\1", b"ba"))),
    ("str repl literal first", lambda: re.sub(rb"(a)", r"x\1", b"ba")),
    ("str repl literal after", lambda: re.sub(rb"(a)", r"\1x", b"ba")),
    ("str repl escape", lambda: re.sub(rb"(a)", r"\n", b"ba")),
    ("bytes repl", lambda: re.sub("(a)", b"x\\1", "ba")),
    ("callable str", lambda: re.sub(rb"b", lambda m: "x", b"banana")),
    ("callable str later", lambda: re.sub(rb"a", lambda m: "x", b"banana")),
    ("callable bytes", lambda: re.sub("a", lambda m: b"x", "banana")),
    ("callable int", lambda: re.sub(rb"a", lambda m: 1, b"banana")),
    ("callable int str", lambda: re.sub("a", lambda m: 1, "banana")),
    ("repl int", lambda: re.sub(rb"a", 5, b"xaz")),
    ("expand bytearray", lambda: (re.match(rb"(a)", bytearray(b"a")).expand(rb"\1"), re.match(rb"(a)", bytearray(b"a")).expand(b"x"))),
    ("expand memoryview", lambda: re.match(rb"(a)", memoryview(b"a")).expand(b"x")),
    ("sub memoryview group", lambda: re.sub(rb"(a)", rb"\1", memoryview(b"ab"))),
    ("sub memoryview literal", lambda: (re.sub(rb"(a)", rb"\n", memoryview(b"ab")), re.sub(rb"(a)", rb"\1", memoryview(b"xy")))),
    ("sub bytearray group", lambda: re.sub(rb"(a)", rb"\1", bytearray(b"ab"))),
    ("expand str", lambda: re.match(rb"(a)", b"ac").expand("x")),
    ("expand str group", lambda: re.match(rb"(a)", b"ac").expand(r"\1")),
    ("expand bytes", lambda: re.match("(a)", "ac").expand(b"x\\1")),
    ("error bytes", lambda: str(re.error("x", b"ab", 1))),
]
for label, f in cases:
    show(label, f)
