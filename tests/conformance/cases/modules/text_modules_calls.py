# json, struct, base64, textwrap and string: a table of normal, keyword, edge and error calls
# against CPython.
import json, struct, base64, textwrap, string
def show(f, *a, **k):
    try:
        r = f(*a, **k); print(repr(r))
    except Exception as e:
        print(type(e).__name__, e)
# json
show(json.dumps, {'a': [1, 2.5, None, True, 'é\n']}, indent=2, sort_keys=True)
show(json.dumps, [1, {'b': 2}], separators=(',', ':'))
show(json.dumps, 'é', ensure_ascii=False)
show(json.dumps, float('nan'))
show(json.dumps, float('nan'), allow_nan=False)
show(json.dumps, {1: 2, True: 3, None: 4, 1.5: 5})
show(json.dumps, {(1,): 2})
show(json.dumps, {(1,): 2}, skipkeys=True)
show(json.dumps, set())
show(json.dumps, set(), default=list)
show(json.dumps, [1], indent='\t')
show(json.dumps, [[]], indent=0)
show(json.dumps, {}, indent=4)
show(json.dumps, 10**30)
show(json.dumps, 1e300 * 10)
show(json.dumps, -0.0)
show(json.dumps, 1.0e16)
show(json.dumps, '\ud800')
show(json.dumps, '\x7f\x1f')
show(json.dumps, b'x')
show(json.dumps, [1], check_circular=False)
l = []; l.append(l); show(json.dumps, l)
show(json.dumps, {'a': 1}, sort_keys=True, indent=None, separators=(', ', ': '))
show(json.dumps, {'b': 1, 'a': {'d': 1, 'c': 2}}, sort_keys=True)
show(json.dumps, {1: 1, 'a': 2}, sort_keys=True)
show(json.dumps, (1, 2))
show(json.dumps, 'x', foo=1)
show(json.dumps)
show(json.loads, '{"a": [1, 2.5e3, null, true, "\\u00e9"]}')
show(json.loads, '[1, 2')
show(json.loads, '{"a" 1}')
show(json.loads, '')
show(json.loads, 'NaN'); show(json.loads, '-Infinity'); show(json.loads, '1e400')
show(json.loads, '"\\ud800"')
show(json.loads, '[1,]')
show(json.loads, '{"a":1,}')
show(json.loads, '  1  x')
show(json.loads, '"abc')
show(json.loads, '"a\x01"')
show(json.loads, '"a\x01"', strict=False)
show(json.loads, b'[1]'); show(json.loads, bytearray(b'[1]'))
show(json.loads, 5)
show(json.loads, '01')
show(json.loads, '-')
show(json.loads, '{"a":1, "a":2}')
show(json.loads, '[1.5]', parse_float=str)
show(json.loads, '{"a":1}', object_pairs_hook=list)
try: json.loads('[1,\n 2,,]')
except json.JSONDecodeError as e: print(e.msg, e.pos, e.lineno, e.colno, repr(e.doc), type(e).__mro__[1].__name__ if False else '')
show(json.loads, '"\\x"')
show(json.loads, '"\\u12"')
show(json.loads, '[' * 100 + ']' * 100)
show(lambda: len(json.dumps(json.loads('[' * 2000 + ']' * 2000))))
print(json.JSONDecodeError.__name__, issubclass(json.JSONDecodeError, ValueError))
# struct
for fmt, vals in [('<i', (1,)), ('>hH', (-1, 65535)), ('!q', (2**63-1,)), ('@bi', (1, 2)), ('=f', (1.5,)), ('<e', (0.1,)), ('3s', (b'abcdef',)), ('p', (b'abc',)), ('5p', (b'abcdefg',)), ('?', (0,)), ('<?', ('x',)), ('x', ()), ('<Q', (-1,)), ('<b', (128,)), ('<h', (1.0,)), ('<d', ('x',)), ('c', (b'ab',)), ('c', (1,)), ('P', (1,)), ('n', (-1,)), ('N', (1,)), ('<n', (1,)), ('2i', (1,)), ('i', (1, 2)), ('z', (1,)), ('<I', (2**32,)), ('<f', (1e300,)), ('<e', (1e6,)), ('0s', (b'a',))]:
    try:
        b = struct.pack(fmt, *vals); print(fmt, b, struct.unpack(fmt, b), struct.calcsize(fmt))
    except Exception as e:
        print(fmt, type(e).__name__, e)
show(struct.unpack, '<i', b'\x01')
show(struct.unpack_from, '<h', b'\x00\x01\x02', 1)
show(struct.unpack_from, '<h', b'\x00\x01\x02', 2)
show(struct.unpack_from, '<h', b'\x00\x01\x02', offset=-2)
show(lambda: list(struct.iter_unpack('<h', b'\x01\x00\x02\x00')))
show(lambda: list(struct.iter_unpack('x0s', b'')))
ba = bytearray(6); show(struct.pack_into, '<h', ba, 2, 7); print(ba)
show(struct.pack_into, '<h', ba, 5, 7)
show(struct.pack_into, '<h', ba, -1, 7)
s = struct.Struct('<hi'); print(s.format, s.size, s.pack(1, 2), s.unpack(s.pack(1, 2)))
show(struct.calcsize, 'ii?'); show(struct.calcsize, '@ci'); show(struct.calcsize, '!ci'); show(struct.calcsize, 'q0i'); show(struct.calcsize, ' i i ')
show(struct.calcsize, 5); show(struct.pack, b'<i', 1); show(struct.unpack, '<i', 'abcd'); show(struct.unpack, '<2?', b'\x00\x02')
show(struct.pack, '<h'); show(struct.pack); show(struct.calcsize, '999999999999999999999i')
# base64
for f in ['b64encode', 'b64decode', 'urlsafe_b64encode', 'urlsafe_b64decode', 'b32encode', 'b32decode', 'b16encode', 'b16decode', 'b32hexencode', 'b32hexdecode', 'a85encode', 'a85decode', 'b85encode', 'b85decode', 'standard_b64encode', 'standard_b64decode', 'encodebytes', 'decodebytes']:
    fn = getattr(base64, f)
    for arg in [b'', b'hello world', 'abc', bytearray(b'xy'), 5, b'YWJj', b'ab=c', b'MFRGG===', b'616263', b'@:E^']:
        try: print(f, repr(arg), fn(arg))
        except Exception as e: print(f, repr(arg), type(e).__name__, e)
show(base64.b64encode, b'\xfb\xff', altchars=b'-_'); show(base64.b64decode, b'-_8=', altchars=b'-_'); show(base64.b64decode, b'YW Jj', validate=True); show(base64.b64decode, b'YW Jj')
show(base64.b64decode, b'YWJ'); show(base64.b32decode, b'me======', casefold=True); show(base64.b32decode, b'M1======', map01=b'L'); show(base64.b16decode, b'ab', casefold=True); show(base64.b16decode, b'ab')
show(base64.a85encode, b'hello', foldspaces=True, wrapcol=4, pad=True, adobe=True); show(base64.a85decode, b'<~BOu!rDZ~>', adobe=True); show(base64.b85encode, b'hi', pad=True)
show(base64.b64encode, b'x', b'-_'); show(base64.encodebytes, b'x' * 100)
# textwrap
t = 'The quick brown fox jumps over the lazy dog. ' * 3
for w in [10, 20, 1]:
    show(textwrap.wrap, t, w)
show(textwrap.wrap, t, width=0)
show(textwrap.wrap, 'a-b-c-d-e supercalifragilistic', 5)
show(textwrap.wrap, 'Hello  world.  Next', 8, fix_sentence_endings=True)
show(textwrap.wrap, 'a\tb', 4, expand_tabs=False)
show(textwrap.wrap, 'a\tb', 4, tabsize=2)
show(textwrap.wrap, 'aaa bbb ccc', 5, initial_indent='> ', subsequent_indent='  ')
show(textwrap.wrap, 'aaaaaaaaa', 4, break_long_words=False)
show(textwrap.wrap, 'aa-bb-cc', 4, break_on_hyphens=False)
show(textwrap.wrap, 'a b c d e f', 3, max_lines=2)
show(textwrap.wrap, 'a b c d e f', 3, max_lines=2, placeholder='~')
show(textwrap.wrap, '  a  ', 3, drop_whitespace=False)
show(textwrap.wrap, 'a\nb', 10, replace_whitespace=False)
show(textwrap.fill, t, 30, initial_indent='* ')
show(textwrap.shorten, t, 30); show(textwrap.shorten, t, 30, placeholder='..'); show(textwrap.shorten, 'abc', 2)
show(textwrap.dedent, '  a\n\tb\n'); show(textwrap.dedent, '    x\n  y\n   \n'); show(textwrap.indent, 'a\n\nb', '+', lambda l: True)
show(textwrap.wrap, t, -1); show(textwrap.wrap, t, 'x'); show(textwrap.wrap, 5); show(textwrap.wrap, t, 10, foo=1)

# string
print(string.capwords(' hello   world '), string.capwords('a-b-c', '-'), string.capwords('aBC dEF'))
show(string.capwords, 5); show(string.capwords, 'a b', None)
T = string.Template('$who likes ${what} $$ $x')
show(T.substitute, who='tim', what='kung pao', x=1); show(T.substitute, {'who': 1}, what=2, x=3); show(T.substitute, who=1)
show(T.safe_substitute, who=1); show(string.Template('$').substitute); show(string.Template('${a').substitute, a=1); show(string.Template('$1').substitute)
print(T.template, T.get_identifiers(), T.is_valid(), string.Template('$').is_valid())
class MyT(string.Template):
    delimiter = '%'
print(MyT('%a and $b').substitute(a=1))
class MyT2(string.Template):
    idpattern = '[a-z]+'
print(MyT2('$ab1').substitute(ab=2))

print(string.ascii_letters, string.punctuation, repr(string.whitespace), repr(string.printable[-10:]))
# The iterators of finditer and iter_unpack are CPython's types.
import re
it = re.finditer('a', 'aab')
print(type(it).__name__, repr(it)[:28], next(it), list(it))
u = struct.iter_unpack('<h', b'\x01\x00\x02\x00')
print(type(u).__name__, repr(u)[:30], next(u), list(u), iter(u) is u)
