# re: searching, groups, findall, sub with templates and functions, split, flags and errors.
import re

m = re.search(r"(\w+)@(?P<host>\w+)\.com", "mail bob@example.com now")
print(m.group(), m.group(1), m.group("host"), m.groups(), m.groupdict(), m.span(), m.start(2), m.end())
print(re.match(r"\d+", "42abc").group(), re.match(r"\d+", "abc"), re.fullmatch(r"a.c", "abc").span(), re.fullmatch("a", "ab"))
print(re.findall(r"\d+", "a1b22c333"), re.findall(r"(\w)(\d)", "a1 b2 c"), re.findall("a*", "baaa"), re.findall(r"(x)?y", "y xy"))
print(re.sub(r"(\w+) (\w+)", r"\2 \1", "hello world"), re.sub("x*", "-", "abxd"), re.sub(r"\d", lambda m: str(int(m.group()) * 2), "a1b2c3"))
print(re.sub(r"(?P<w>o)", r"[\g<w>\g<1>]", "foo", count=1), re.subn("a", "b", "banana"), re.sub("é", "e", "café\n"))
print(re.split(r"[,;]\s*", "a, b;c,d"), re.split(r"(,)", "a,b"), re.split(r"\s+", " a b ", maxsplit=1), re.split("x*", "axb"))
print(re.search("HELLO", "say hello", re.I).group(), re.findall("^a", "a\na", re.M), re.search("a.b", "a\nb", re.S).group() == "a\nb")
print(re.findall(r"\w+", "naïve café"), re.findall(r"\w+", "naïve", re.A), re.search(r"(?x) a \s b", "a b").group())
p = re.compile(r"(\d+)-(\d+)")
print(p.pattern, p.groups, p.search("x 10-20").groups(), p.findall("1-2 3-4"), p.sub(r"\2:\1", "5-6"), p.split("a1-2b"))
print([x.group() for x in re.finditer(r"\d", "a1b2")], re.escape("a.b*c"), re.search(r"end\Z", "the end").group())
for pattern in ["(", "a{2,1}", "[z-a]"]:
    try:
        re.compile(pattern)
    except re.error:
        print("re.error", pattern)
try:
    re.sub("a", r"\q", "a")
except re.error as e:
    print("re.error", e)
q = re.compile(r"\d")
print(q.search("a1b2", 2).group(), q.match("12", 1).group(), q.findall("1234", 1, 3), [m.span() for m in q.finditer("ab12", 3)], q.search("123", 5), q.fullmatch("5x", 0, 1).group())
