# re.DEBUG prints the parsed pattern and the compiled program as CPython does for sets,
# categories and case folding: ranges, bitmaps, chunked bitmaps and the folding forms.
import re

PATTERNS = [
    '(?P<n>x+)\\d*?[^a-z0-9_]', '(?i)Ab', '.\\s\\w\\b\\B', '[\\d\\s]', '[abc]', '[a]',
    '(?i)[a-z]+', '(?i)k', '(?i)s', '(?i)[^k]', '[\\u4e00-\\u9fff]+', '[^\\x00-\\x7f]',
    '\\W+\\S*\\D?', '(?a)\\w\\d[\\s]', '(?i:a)b', '(?i)a(?-i:b)', '(?P<w>\\w+)\\s(?P=w)',
    '[\\n\\]a-]', '[]a]', '[^]a]', '[a-]', '[a-zA-Z0-9_.+-]+@[a-zA-Z0-9-]+\\.[a-zA-Z0-9-.]+',
    '\\d{3}-\\d{4}', '(\\d+)\\.(\\d+)', '^\\s*#.*$', '[🙂-🙃]', '(?i)[🙂a]', '(?i)ﬅ', '[\\w\\-]',
    '(?i)[^a-c]', '[\\x00-\\xff]', '[\\x00-\\u0100]', '(?i)é', '(?i)[é-ü]', '[0-9a-fA-F]+',
    'x|y|[z]|[^w]', '[ab]|c', '(?i)(?:AB|Ac)', '\\[', '[\\[\\]]', '(?x)[ ]a', '(?i)\\w', '(?i)\\d',
    '(?i)[k-m]', '(?i)[i]', '(?i)ı',
]
for p in PATTERNS:
    for fl in (0, re.I, re.A, re.M | re.S):
        try:
            re.compile(p, fl)
        except (re.error, ValueError):
            continue
        print('==', repr(p), fl)
        re.compile(p, fl | re.DEBUG)
for p in [rb'abc', rb'(?i)[a-z]\w', rb'[\x80-\xff]', rb'(?L)\w', rb'(?Li)a', rb'\d+|x']:
    re.compile(p, re.DEBUG)
