# re against CPython: error texts and positions, Match and Pattern attributes and methods,
# templates, flag values and argument errors.
import re
def show(f, *a, **k):
    try:
        r = f(*a, **k); print(repr(r))
    except Exception as e:
        print(type(e).__name__, e)
errs = ['(?P<a>x)(?P=b)', '(?P<>x)', '(?P<a-b>x)', '(?P=)', '(?(x)a)', '(?(1)a|b|c)', '(?(0)a)', 'x{65536}', 'x{4294967295}', '[a-\\d]', '[\\d-a]', '\\8', '\\08', '(?i', '(?-i)', '(?-)', '(?i-i:a)', '(?a)(?u)', '(?au:x)', '(?L:x)', '(?<=x*)y', '(?<=a|bc)', '(?<!a{1,2})b',
 '\\p', '\\c', 'a{1}{2}', '(?x)a #comment\n(', 'abc)', '[[:alpha:]]', '(?P<a>x)(?P<a>y)', '\\g<1>', '(?', '(?<', '(?P', '(?P<x', '\\x', '\\x4', '\\u004', '\\U0001F64', '\\U00110000', '\\N', '\\N{', '\\N{LATIN SMALL LETTER A}', '\\N{XYZ}', '[\\N{LATIN SMALL LETTER A}-z]', '\\400', '\\777', '[\\400]',
 '+', '?', '{1}', 'a|+', '(*)', '^*', '$+', '\\b*', '(?:)*', 'a**', 'a*+', 'a+*', 'a?*', 'a{1,2}*', '(?=a)*', '(?<=a)?', '\\A+', 'x{2,1}', 'x{,}', 'x{ 1}', '(?i)(?m)a', 'a(?i)', '(?i)a(?i)', '\\Z*', '(a)(?(2)x)', '(?(-1)x)', '(?(1a)x)', '(?(a b)x)',
 '\xe9(', 'a\nb\n(', '(?x)\n\n  (', '[\n', '\\', 'a\\', '(?#x', '(?P<é>x)', '(?P<a1>x)(?P=a1)', '(?P<1a>x)', '(?:a|b)++', 'x{1,2}?+']
for p in errs:
    try:
        c = re.compile(p); print(repr(p), 'ok', c.groups, dict(c.groupindex))
    except re.error as e:
        print(repr(p), '|', e, '|', e.msg, e.pos, e.lineno, e.colno, repr(e.pattern))
    except Exception as e:
        print(repr(p), type(e).__name__, e)
for p in [b'(', b'\\u1234', b'(?u)a', b'[\\N{X}]', b'\\w(']:
    try: re.compile(p); print(p, 'ok')
    except re.error as e: print(p, '|', e, '|', e.pos, e.pattern)
    except Exception as e: print(p, type(e).__name__, e)
m = re.search(r'(?P<a>.)(?P<b>.)?(.)', 'xy')
print(m, m.regs, m.lastindex, m.lastgroup, m.span(3), m.groups(), m.groupdict('?'))
show(m.group, 'a', 2, 'b'); show(m.group, 'zz'); show(m.group, 4); show(m.group, -1); show(m.group, 1.0); show(m.group, True)
show(m.span, 'b'); show(m.start, 5); show(m.end, None); show(lambda: m['a']); show(lambda: m[0:1])
show(m.expand, r'\g<a>\g<b>\3'); show(m.expand, b'x'); show(m.expand, r'\g<0>'); show(m.expand, r'\g<4>'); show(m.expand, r'\g<>'); show(m.expand, r'\0'); show(m.expand, r'\10'); show(m.expand, r'\x')
show(m.expand, '\\'); show(m.expand, r'\g<a'); show(m.expand, r'\g<-1>'); show(m.expand, r'\g< 1>')
print(bool(m), len(m.regs), m.re.pattern, m.string, m.pos, m.endpos)
show(lambda: m.foo)
import copy
print(copy.copy(m) is m, copy.deepcopy(m) is m, copy.copy(re.compile('x')) is re.compile('x'))
p = re.compile(r'(?P<k>\w+)=(?P<v>\d*)', re.M | re.I)
print(p.flags, p.groups, p.groupindex, p.pattern, repr(p), str(p), p == re.compile(r'(?P<k>\w+)=(?P<v>\d*)', re.M | re.I), p != re.compile('x'))
show(lambda: p.groupindex.__setitem__('x', 1))
show(lambda: p < p)
show(lambda: hash(p) == hash(re.compile(r'(?P<k>\w+)=(?P<v>\d*)', re.M | re.I)))
print(p.search('a=1 b=22').groupdict(), p.findall('a=1 B=2'), p.sub(r'\g<v>:\g<k>', 'a=1 b=2'), p.split('x a=1 y'), p.subn('-', 'a=1'))
print(p.fullmatch('a=1'), p.match('a=1 ', 0, 3), p.search('zz a=1', pos=3))
show(p.sub, lambda m: 5, 'a=1')
show(p.sub, 'x', 'a=1', count=-1)
show(re.sub, 'a', 'b', 'aaa', 2, 0)
show(re.sub, 'a', 'b', 'aaa', count=1, flags=re.I)
show(re.split, ',', 'a,b', maxsplit=-1)
show(re.split, '', 'abc')
show(re.split, '(?=b)', 'abcb')
show(re.findall, '', 'ab')
show(re.sub, '', '-', 'ab')
show(re.sub, r'\b', '|', 'ab cd')
show(re.sub, '(a)|b', r'[\1]', 'ab')
show(re.escape, 5)
print(repr(re.escape('\x00 \t\n\x0b\x0c\r!"#$%&\'()*+,-./:;<=>?@[\\]^_`{|}~é')))
print(re.compile('', re.I|re.S|re.X|re.M|re.A).flags, re.compile(b'').flags, re.compile('(?u)').flags, re.compile('(?a)x').flags, re.compile('(?imsx)x').flags, re.compile(b'(?L)x').flags)
print(re.compile('a', re.T).flags if hasattr(re, 'T') else '', re.TEMPLATE if hasattr(re, 'TEMPLATE') else '')
print(repr(re.compile('a', re.L | re.I)) if False else '', repr(re.compile(b'a', re.L)), repr(re.compile('a', re.U)), repr(re.compile('a', 512)), repr(re.compile('a', re.X | 1024)))
show(re.compile, 'a', 'x')
show(re.compile, 'a', 1.5)
show(re.compile, re.compile('a'), re.I)
show(re.compile, 5)
show(re.search, 'a', 5)
show(re.search, b'a', 'a')
show(re.search, 'a', b'a')
show(re.match, 'a', 'a', flags='x')
show(re.fullmatch)
show(re.purge, 1)
print(re.error.__name__, re.error.__module__, issubclass(re.error, Exception), re.RegexFlag.__name__, list(re.RegexFlag)[:3])
print(re.I | 1024, re.I & re.M, ~re.NOFLAG, re.A.value, re.DEBUG.name, re.I.name, (re.I|re.M).name)
