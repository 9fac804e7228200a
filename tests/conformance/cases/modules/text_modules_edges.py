# json, struct, textwrap and string against CPython: subclasses and enums in json, hooks and
# decode errors, struct codes and bounds, TextWrapper options, Template subclasses.
import json, struct, textwrap, string, base64
from enum import IntEnum, Enum
def show(f, *a, **k):
    try:
        r = f(*a, **k); print(repr(r))
    except Exception as e:
        print(type(e).__name__, e)
class C(IntEnum):
    A = 1
class E(Enum):
    X = 1
class D(dict): pass
class L(list): pass
class F(float): pass
class I(int): pass
class S(str): pass
show(json.dumps, [C.A, D(a=1), L([1]), F(1.5), I(3), S('x'), True, None])
show(json.dumps, {C.A: 1, I(2): 2, F(0.5): 3, S('k'): 4})
show(json.dumps, E.X)
show(json.dumps, [1, 2], indent=-1)
show(json.dumps, [1, [2, {}], {'a': []}], indent=' ')
show(json.dumps, {'a': 1}, separators=(';', '='), indent=2)
show(json.dumps, {'a': 1}, separators=[',', ':'])
show(json.dumps, 1, default=5)
show(json.dumps, object(), default=lambda o: 'obj')
show(json.dumps, object(), default=lambda o: o)
show(json.dumps, {'b': 1, 'a': 2, 3: 4}, sort_keys=True)
show(json.dumps, float('inf')); show(json.dumps, -float('inf')); show(json.dumps, [1e-7, 1e22, 123456789012345678, 0.1+0.2])
show(json.dumps, '\u2028\u2029\x00\\"/'); show(json.dumps, '\U0001F600'); show(json.dumps, '\U0001F600', ensure_ascii=False)
show(json.dumps, {'a': 1}, indent=2.5)
show(json.dumps, [1], indent=True)
show(json.dumps, [1], cls=None)
show(json.loads, '{"a": {"b": [1, {"c": null}]}}', object_hook=lambda d: sorted(d))
show(json.loads, '[1, 2.0, 3e2]', parse_int=float, parse_float=str)
show(json.loads, '[NaN, Infinity]', parse_constant=lambda c: c.lower())
show(json.loads, '"\\ud83d\\ude00 \\u00e9 \\n \\/ \\b"')
show(json.loads, '"\\ud83d"'); show(json.loads, '"\\udc00\\ud83d"')
show(json.loads, ' \n\t[ ]\r '); show(json.loads, '[-0, -0.0, 1E+2, 1e-2]'); show(json.loads, '1.'); show(json.loads, '.5'); show(json.loads, '+1'); show(json.loads, '[1 2]'); show(json.loads, '{1: 2}'); show(json.loads, '{"a"}'); show(json.loads, 'tru'); show(json.loads, 'nul'); show(json.loads, '"\t"')
show(json.loads, '\ufeff[1]'); show(json.loads, b'\xef\xbb\xbf[1]'); show(json.loads, '[1]', foo=1); show(json.loads, '123456789012345678901234567890')
for doc in ['{"a":1,}', '[', '{', '"abc', '{"a":1 "b":2}', '[1,2', 'x', '{"a":1}x', '\n\n  [1,,2]']:
    try: json.loads(doc)
    except json.JSONDecodeError as e: print(repr(doc), '|', e, '|', e.msg, e.pos, e.lineno, e.colno)
print(json.JSONDecodeError('m', 'ab\ncd', 4), json.JSONDecodeError('m', 'ab\ncd', 4).colno)
# struct deeper
for fmt in ['<5s', '>3p', '@hi', '@ih', '@iq', '=iq', '<?', 'e', '2e', '>d', '!f', '<2x', 'xi', '@xq', '@c', '10c', '0c', '@?b', 'P', '@Pi']:
    print(fmt, struct.calcsize(fmt))
show(struct.pack, '<e', 65504.0); show(struct.pack, '<e', 65520.0); show(struct.pack, '<e', float('nan')); show(struct.pack, '>e', -0.0); show(struct.unpack, '<e', b'\x00\x7c')
show(struct.pack, '<f', float('inf')); show(struct.pack, '<f', 3.4e38); show(struct.pack, '<f', 3.5e38)
show(struct.pack, '<q', 2**63); show(struct.pack, '<q', -2**63 - 1); show(struct.pack, '<B', -1); show(struct.pack, '<H', 70000); show(struct.pack, '>i', '1'); show(struct.pack, '<i', 1.0); show(struct.pack, '<i', None)
show(struct.pack, '<?', []); show(struct.pack, '<?', [0]); show(struct.pack, 's', 'x'); show(struct.pack, 'c', 'x'); show(struct.pack, '2s', bytearray(b'abc')); show(struct.pack, '<3s', b'a')
show(struct.unpack, '<4p', b'\x05abc'); show(struct.unpack, '<?', b'\x07'); show(struct.unpack, '<c', b'z'); show(struct.unpack, '<2c', b'zy')
show(struct.pack, 'y'); show(struct.pack, '<1y', 1); show(struct.calcsize, '<P'); show(struct.calcsize, '<n'); show(struct.pack, 'i' * 3, 1, 2); show(struct.pack, '3i', 1, 2, 3, 4)
s = struct.Struct('>2H'); show(s.unpack_from, b'\x00' * 5, 1); show(s.pack_into, bytearray(3), 0, 1, 2); show(lambda: list(s.iter_unpack(b'\x00\x01\x00\x02' * 2))); print(s.format, s.size)
show(struct.Struct, 5); show(struct.Struct, 'z'); show(struct.unpack, '<h', memoryview(b'\x01\x02')); show(struct.unpack, '<h', bytearray(b'\x01\x02')); show(struct.pack_into, '<h', b'ab', 0, 1)
print(struct.error.__name__, struct.error.__module__, issubclass(struct.error, Exception))
# textwrap deeper
t = "Hello there, how are you this fine day?  I'm glad to hear it! -- and the long-winded sentence-ending goes on\tand\ton."
for kw in [dict(width=12), dict(width=12, break_on_hyphens=False), dict(width=7, break_long_words=False), dict(width=20, fix_sentence_endings=True), dict(width=15, expand_tabs=False, replace_whitespace=False), dict(width=20, initial_indent='-> ', subsequent_indent='   ', max_lines=3), dict(width=20, max_lines=1, placeholder=' ...'), dict(width=5, tabsize=3)]:
    show(textwrap.wrap, t, **kw)
show(textwrap.wrap, 'abc', width=2, max_lines=1); show(textwrap.wrap, 'a b', width=1, initial_indent='xx'); show(textwrap.wrap, 'a', width=3, initial_indent='abc', max_lines=1, placeholder='...')
show(textwrap.fill, 'one two three four', 9, subsequent_indent='  '); show(textwrap.shorten, 'Hello  world!  foo', width=12); show(textwrap.shorten, '  ', 5); show(textwrap.shorten, 'abc def', 3, placeholder='...')
show(textwrap.dedent, '\t  a\n\t  b\n\t c'); show(textwrap.dedent, ' \ta\n \tb'); show(textwrap.dedent, 'a\n  b'); show(textwrap.dedent, '\n\n   x\n\n   y\n')
show(textwrap.indent, 'a\nb\r\nc', '> '); show(textwrap.indent, ' \n\n x', '*'); show(textwrap.indent, 'a\nb', '+', predicate=lambda l: 'a' in l)
show(textwrap.wrap, 'x' * 10, width=3, break_long_words=True, break_on_hyphens=True); show(textwrap.wrap, 'aa-bb-cc-dd', 5); show(textwrap.wrap, '--- a --- b', 4); show(textwrap.wrap, 'a\u00a0b c', 3)
# string
show(string.capwords, '\thello\u00a0world'); show(string.capwords, 'x  y', ' '); show(string.capwords, 'abc', ''); show(string.capwords, 'ǆemal')
T = string.Template
show(T('$a$b ${c}d $e_f $1').safe_substitute, a=1, b=2, c=3, e_f=4); show(T('$a').substitute, {'a': 1}, {'a': 2}); show(T('$$$a').substitute, a='x'); show(T('${a b}').substitute, a=1); show(T('a\n$').substitute)
show(T('${ab}$cd').get_identifiers); show(T('$a $a ${b}').get_identifiers); show(T('$ ').is_valid); show(lambda: T('$é').substitute({'é': 1}))
class Pct(T):
    delimiter = '#'
    idpattern = r'[a-z]+'
show(Pct('#ab1 ##').substitute, ab='X')
class Up(T):
    flags = 0
    idpattern = r'[A-Z]+'
show(Up('$AB$cd').safe_substitute, AB=1)
class Pat(T):
    pattern = r'@(?:(?P<escaped>@)|(?P<named>[a-z]+)|\{(?P<braced>[a-z]+)\}|(?P<invalid>))'
show(Pat('@a @{b} @@').substitute, a=1, b=2)
print(T.delimiter, T.idpattern, T.braceidpattern, T.flags)
