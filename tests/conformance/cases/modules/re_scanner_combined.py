# re.Scanner: the groups a callback's scanner.match numbers as CPython's combined pattern
# does, the pattern of all phrases, and DEBUG's listings (of phrases, and of a pattern that
# is read but does not compile); the position a pattern scanner's matches report.
import re
def cb(scanner, token):
    m = scanner.match
    return (token, m.lastindex, m.group(m.lastindex), m.span(), m.groups())
s = re.Scanner([(r"(a)(b)?", cb), (r"\d+", cb), (r"(?P<w>x)y", cb), (r"\s+", None)])
print(s.scan("ab a 12 xy"))
print(type(s.scanner), type(s.scanner).__name__, isinstance(s.scanner, re.Pattern))
print(s.scanner.pattern, s.scanner.flags, s.scanner.groups)
print(s.lexicon[0][0])
seen = []
def cb(s, t):
    m = s.match
    seen.append((t, m.lastindex, m.lastgroup, m.groups(), m.span(), m.re is s.scanner, m.pos, m.endpos, m.string[:3], m.regs, m.group(0)))
    return t
s = re.Scanner([(r"(a)(b)(c)?", cb), (r"(?P<n>\d)+", cb), (r"x", cb)], re.I)
print(s.scan("abcAB1x2q"))
for x in seen: print(x)
p = s.scanner
print(repr(p), p.pattern, p.flags, p.groups, p.groupindex, type(p).__name__)
sc = p.scanner("ab1x")
m = sc.match(); print(m, m.groups(), m.lastindex)
m = sc.match(); print(m, m.groups(), m.lastindex)
print(p.match("x"), p.search("zzx"))
print(re.Scanner([("a", None)]).scanner.flags, re.Scanner([(b"a", None)]).scanner.flags)
try:
    print(p.fullmatch("1"))
except Exception as e: print(type(e).__name__, e)
print(p == p, hash(p) == hash(p))
s2 = re.Scanner([(r"(\w)\1", cb)])
seen.clear(); print(s2.scan("aab"), seen)
s = re.Scanner([(r"a+", None), (r"b", lambda s, t: t)], re.DEBUG)
print(s.scan("aab"))
try:
    re.compile(r"(?<=a+)b", re.DEBUG)
except re.error as e:
    print("error", e)
try:
    re.compile(r"(?<=a|bc)b", re.DEBUG)
except re.error as e:
    print("error", e)
sc = re.compile('a').scanner('xaaa', 1)
m = sc.search(); print(m.pos, m.endpos, m.span()); m = sc.match(); print(m.pos, m.span())
sc = re.compile('a').scanner('aaa', 0, 2); m=sc.match(); m=sc.match(); print(m.pos, m.endpos)
sc = re.compile('a*').scanner('baa', 1); print([(m.pos, m.span()) for m in iter(sc.search, None)])
