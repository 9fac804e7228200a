# re: patterns past the engine's 64 KiB programs and 65535 repeats: long alternations and
# literals, wide repeats of groups (capturing, nested, lazy, possessive), positions after
# non-ASCII text in them, and bytes.
import re

words = "|".join("w%dé" % i for i in range(20000))
text = "ÿÿ w19999é w5é, w17é"
m = re.search(words, text)
print(m, m.span(), re.findall("(" + words + ")", text), re.sub("(" + words + ")", r"<\1>", text))
print(re.split("(" + words + ")", text), re.fullmatch(words, "w123é"), re.fullmatch(words, "w1234x"))
p = re.compile("|".join("w%d" % i for i in range(20000)))
print(p.match("xw123", 1), p.fullmatch("xw123", 1), p.search("ééw5é", 2), p.match("w12").span())
pb = re.compile(b"(" + b"|".join(b"w%d\xe9" % i for i in range(20000)) + b")")
print(pb.findall(b"\xff w19999\xe9 w5\xe9"), pb.search(b"xx w7\xe9").span())
print(re.fullmatch("(?:" + "é" * 70000 + ")", "é" * 70000) is not None, len(re.compile("a" * 100000).pattern))
print(re.fullmatch("(" * 300 + "a" + ")" * 300, "a").span(300))

ab = "ab" * 70001
for pattern in [r"(?:ab){70000}", r"(ab){70000}", r"(ab){65537,70000}", r"(ab){65537,}", r"(ab){65537,}?",
                r"(?:ab){65537,70000}?", r"(?:ab){2,70000}", r"(ab){2,70000}", r"(ab){0,70000}",
                r"(?:a(b)){70000}", r"(?:ab){70000}+", r"(?:(a)|b){70000}", r"(?=a)(?:ab){70000}"]:
    m = re.match(pattern, ab)
    print(pattern, m.span(), m.span(1) if m.re.groups else None)
print(re.fullmatch(r"(?:(a)|b){70000}", "b" * 69999 + "a").group(1), re.fullmatch(r"(?:(a)|b){70000}", "a" + "b" * 69999).span(1))
print(re.match(r"(ab){0,70000}?c", "ababc").span(1), re.match(r"(?:a|bc){70000}", "a" * 70000).span(), re.match(r"(a)(?:\1){70000}", "a" * 70001).span())
print(re.match(rb"(?:a\xff){70000}", b"a\xff" * 70000).span())

# errors of large patterns and of bytes patterns, with their places
try: re.compile(b'ab\n(c')
except re.error as e: print(repr(e.pattern), e.pos, e.lineno, e.colno, e.msg, e)
try: re.sub(b'(a)', rb'x\n\g<2>', b'a')
except re.error as e: print(repr(e.pattern), e.pos, e.lineno, e.colno, e.msg, e)
try: re.compile('é\n(?P<1>x)')
except re.error as e: print(repr(e.pattern), e.pos, e.lineno, e.colno, e.msg, e)
try: re.compile(b'\xe9\n[z-a]')
except re.error as e: print(repr(e.pattern), e.pos, e.lineno, e.colno, e.msg, e)
try: re.compile('x' * 70000 + '(?<=a+)')
except re.error as e: print(repr(e.pattern)[:10], e.pos, e.lineno, e.colno, e.msg, str(e)[:60])
try: re.compile('(?:' + '|'.join('w%d' % i for i in range(20000)) + ')\\')
except re.error as e: print(e.pos, e.msg, str(e)[-40:])
try: re.compile('é' * 40000 + '(?<!a*)')
except re.error as e: print(e.pos, e.msg, str(e)[-40:])
try: re.compile('é' * 40000 + '(?:é){70000}(?P<n>x)(?P<n>y)')
except re.error as e: print(e.pos, e.msg, str(e)[-60:])

# nesting: as deep as CPython's parser goes, and its RecursionError past it
for n in [300, 495, 496, 600]:
    for o in ["(", "(?:", "(?P<g%d>", "(?=", "(?i:"]:
        p = "".join(o % k if "%" in o else o for k in range(n)) + "a" + ")" * n
        try:
            print(n, o, re.match(p, "a").span())
        except RecursionError as e:
            print(n, o, "RecursionError", e)
try:
    re.compile("(" * 600)
except RecursionError as e:
    print("open", e)
