# re.Scanner over a lexicon of phrases and actions, and the scanner objects of patterns.
import re


def s_ident(scanner, token):
    return ('ID', token)


sc = re.Scanner([(r'[a-z_]\w*', s_ident), (r'\d+', lambda s, t: ('NUM', int(t))),
                 (r'=|\+|-', lambda s, t: ('OP', t)), (r'\s+', None)])
print(sc.scan('x = 12 + y3 - 4 !rest'))
print(sc.scan(''), type(sc).__name__, sc.lexicon[1][0])
print(re.Scanner([(r'a', 'A'), (r'b', None), (r'(c)', lambda s, t: s.match.group(1))],
                 re.I).scan('abCab'))
# An empty match ends the scan; phrases are tried in order at each position.
print(re.Scanner([(r'x*', None)]).scan('xxy'))
print(re.Scanner([(r'a', 1), (r'ab', 2), (r'b', 3)]).scan('abab'))
print(re.Scanner([(r'(d)\1', 'dd'), (r'(?P<n>c)(?P=n)', 'cc')]).scan('ddccdd'))
print(re.Scanner([('a', 1)]).scanner.groups, re.Scanner([('a', 1), ('b', 2)], re.I).scanner.flags)


class Lexer(re.Scanner):
    pass


seen = []
print(Lexer([('a', lambda s, t: seen.append(s.match.span()) or t)]).scan('aab'), seen)
try:
    re.Scanner([(r'(', None)])
except re.error as e:
    print('error:', e)

p = re.compile('(a)|b')
s = p.scanner('xab')
print(s.search(), s.search(), s.search(), s.pattern is p)
s = p.scanner('abx', 1)
print(s.match(), s.match(), s.match())
print(p.scanner('aaa', 0, 2).search(), p.scanner('aaa', -5, 99).match())
s = re.compile('a*').scanner('baa')
print([s.search() for _ in range(4)])
s = re.compile('a??').scanner('aa')
print([s.search() for _ in range(4)])
s = re.compile('a??').scanner('aa')
print([s.match() for _ in range(3)])
print(type(p.scanner('')).__name__)
