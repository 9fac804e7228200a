# Methods of matches and patterns called on them, read as attributes, and refused as targets
# of stores and deletions; text positions of ASCII and non-ASCII subjects.
import re

LINE = re.compile(r"(?P<key>\w+)=(?P<value>[^;]*)(?P<end>;)?")
for text in ("alpha=1;beta=22", "é=ü;ñ=", "x=;"):
    m = LINE.match(text)
    print(m.group(), m.group("key"), m.group(2, "end"), m.groups(), m.groups("-"))
    print(m.groupdict(), m.groupdict(default=0), m.span(), m.start("value"), m.end(3))
    print(m.expand(r"\g<value>/\1"), m["key"], m[0])
    print([x.span() for x in LINE.finditer(text)], LINE.findall(text, 1), LINE.search(text, 2))
    print(LINE.fullmatch(text), LINE.split(text), LINE.sub(r"<\1>", text), LINE.subn("", text))
    print(LINE.match(text, pos=1, endpos=5), LINE.search(string=text))
m = LINE.match("k=v")
group = m.group
print(group("key"), LINE.search("  a=b").group(1))
for call in (lambda: m.group(5), lambda: m.group("nope"), lambda: m.start(9),
             lambda: LINE.match(), lambda: LINE.search("a", 0, 1, 2), lambda: m.groups(1, 2),
             lambda: LINE.match(b"x=1"), lambda: m.span("key", 1)):
    try:
        print(call())
    except (IndexError, TypeError) as e:
        print(type(e).__name__, e)
for obj, name in ((m, "group"), (m, "span"), (LINE, "search"), (LINE, "sub"), (m, "nothing")):
    for action in (lambda: setattr(obj, name, 1), lambda: delattr(obj, name)):
        try:
            action()
        except AttributeError as e:
            print("AttributeError", e)
print(hasattr(m, "group"), hasattr(LINE, "scanner"), callable(LINE.match))
