# Look-behinds must have one width (CPython's check and text), and lastindex/lastgroup name the group that closed last.
import re
def show(label, f):
    try:
        print(label, repr(f()))
    except re.error as e:
        print(label, "re.error", e, e.pos, e.msg, e.pattern)
    except Exception as e:
        print(label, type(e).__name__, e)
for label, f in [
    ("lb alt", lambda: re.compile('(?<=a|bc)x')),
    ("lb alt2", lambda: re.compile('x(?<=a|bc)')),
    ("lb star", lambda: re.compile('(?<=a*)x')),
    ("nlb alt", lambda: re.compile('(?<!ab|c)x')),
    ("lb ok", lambda: re.findall('(?<=ab|cd)x', 'abx cdx')),
    ("lb group", lambda: re.compile('(?<=(a|bc))x')),
    ("lastindex nested", lambda: re.match('(a(b))', 'ab').lastindex),
    ("lastgroup nested", lambda: re.match('(?P<o>a(?P<i>b))', 'ab').lastgroup),
    ("lastindex seq", lambda: re.match('(a)(b)', 'ab').lastindex),
    ("lastindex none", lambda: re.match('a', 'a').lastindex),
    ("lastindex opt", lambda: re.match('(a)(x)?', 'a').lastindex),
    ("lastindex alt", lambda: re.match('(a)|(b)', 'b').lastindex),
    ("lastindex nested3", lambda: re.match('((a)(b))(c)', 'abc').lastindex),
    ("lastindex nested4", lambda: re.match('((a)(b(c)))', 'abc').lastindex),
    ("lastgroup unnamed", lambda: re.match('(?P<x>a)(b)', 'ab').lastgroup),
    ("lastindex rep", lambda: re.match('(?:(a)|(b))+', 'ab').lastindex),
    ("lastindex rep2", lambda: re.match('(?:(a)|(b))+', 'ba').lastindex),
    ("lookahead grp", lambda: re.match('(?=(a))a', 'a').lastindex),
]:
    show(label, f)
