# re.DEBUG prints the parsed pattern and the compiled program as CPython does: groups, repeats,
# branches, assertions, references and the prefixes of the program.
import re

PATTERNS = [
    r'\N{LATIN SMALL LETTER A}x', r'[\N{DIGIT ONE}-\N{DIGIT NINE}]',
    'abc', 'a|b|c', '^(a|bc)\\Z', 'x{2,5}y{3}', '(?=a)(?!b)(?<=c)(?<!d)', '(a)(?(1)b|c)\\1',
    '(?:ab|ac)', '(?s).', '\\$', '(?>a+)', 'a++', 'é', '(?m)^a$', '(?x) a b # c', 'a{,3}',
    'a{3,}?', 'a{', 'a{}', 'x{1,2}+', 'a(?-i:b)', '(a)|b', '(?(w)x)', 'ab|cd|ef', 'abc|abd',
    'a|ab', '\\x41\\101\\0\\n\\t', '\\bfoo\\b', '(?:a|b)*c', '(a|b)*?c', '(?:ab)+', '🙂', 'aaab',
    'abab', '(a)(b)(c)\\3\\2\\1', 'a*?b+?c??', '(?s:.)x', '(?#comment)a', '(?<=ab)c', '(?<!a|b)c',
    '\\A\\Z', '(?u)a', '.*', '(?s).*?', '(?:)', '()', 'a||b', '(|a)', '\\ba\\Bb', '\\\\', '\\.',
    '\\u00e9\\U0001F642', '(?ai)k',
]
for p in PATTERNS:
    for fl in (0, re.I, re.A, re.M | re.S):
        try:
            re.compile(p, fl)
        except (re.error, ValueError):
            continue
        print('==', repr(p), fl)
        re.compile(p, fl | re.DEBUG)
# Not cached: a second compile prints again; the searches print too.
re.compile('ab', re.DEBUG)
re.compile('ab', re.DEBUG)
print(re.search('a+', 'caat', re.DEBUG), re.findall(r'\d', 'a1b2', flags=re.DEBUG))
try:
    re.compile('(', re.DEBUG)
except re.error as e:
    print('error:', e)
