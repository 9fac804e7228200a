# Whitespace and line splits of non-ASCII and astral text, bytes slices and methods written straight
# into their result, affix tests at code-point windows, and bytearray stores and deletions in place.
print(' a\xe9 b\u2028c\U0001F600 d  '.split(), ' a\xe9 b\u2028c\U0001F600 d  '.rsplit())
print(' a\xe9 b\u2028c\U0001F600 d  '.split(None, 1), ' a\xe9 b\u2028c\U0001F600 d  '.rsplit(None, 1))
print('\x1c\x1d\x1e\x1f\x85\xa0\u3000x\u3000y'.split(), '\u3000'.rsplit(), ''.split(), ' '.rsplit(None, 0), ' a '.rsplit(None, 0), ' a '.split(None, 0))
print('a\u2028b\x85c\r\nd\re\x1cf\x0bg\u2029\xe9\U0001F600\n'.splitlines(), 'a\u2028b\x85c\r\n'.splitlines(True), '\xc2\xe2'.splitlines())
print(b' a b\t\n c '.split(), b' a b\t\n c '.rsplit(None, 1), b'a\r\nb\rc\n'.splitlines(), b'a\r\nb\rc\n'.splitlines(True))
b = b'+-\xe9abc\x00'
print(b[1:], b[::2], b[::-1], b[-2:1:-3], bytearray(b)[1:4], bytearray(b)[::-2], b[5:2])
print(b.hex(), b.hex(':'), b.hex(':', 2), b.hex(':', -2), b.hex(':', 3), b''.hex(':'), b'a'.hex(':', 5), bytearray(b).hex('-', 4))
print(b.upper(), b.lower(), b.title(), b.swapcase(), b.capitalize(), bytearray(b'aBc d').title())
print(b.isalpha(), b'abc'.isalpha(), b''.isalpha(), b'AB'.isupper(), b'ab'.islower(), b'Ab Cd'.istitle(), b'abc'.isascii(), b.isascii(), b''.isascii(), b' \t'.isspace())
print(b.translate(None, b'a\xe9'), b.translate(bytes(range(255, -1, -1))), bytearray(b).translate(None, b'+'), b.translate(bytes(range(256)), b''))
print(b.center(12, b'*'), b.ljust(9), b.rjust(10), b'-5'.zfill(5), b'+'.zfill(3), b''.zfill(2), bytearray(b'7').zfill(3), b'ab'.center(5), b'ab'.center(6))
print(b'-'.join([b'a', bytearray(b'b'), memoryview(b'c')]), bytearray(b', ').join([b'x', b'y']), b''.join([]), b'x'.join([b'q']))
print(b.strip(b'+c\x00'), b'  a \n'.strip(), b'xxaxx'.lstrip(b'x'), b'xxaxx'.rstrip(b'x'), bytearray(b' a ').strip())
print(bytes.fromhex('e9 0a FF'), bytearray.fromhex(''), b'a\tb\n\tc'.expandtabs(), b'a\tb'.expandtabs(3))
ba = bytearray(b'abc'); ba.extend(ba); ba.extend(b'd'); ba.extend(memoryview(b'e')); ba.extend([102]); print(ba)
print(b.startswith(b'+-'), b.endswith((b'x', b'\x00')), b'abc'.startswith(b'', 3), b'abc'.endswith(b'bc', 0, 3))
s = 'a\xe9\U0001F600b\u20acc'
print(s.startswith('\U0001F600b', 2), s.startswith(('x', '\xe9'), 1, 2), s.endswith('\u20acc'), s.endswith('b', 0, 4), s.endswith(('\xe9',), -7, 2), s.startswith('', 7), s.startswith('', 8), s.endswith(s), s.startswith(s + 'x'))
print(s.find('b', 2), s.find('\u20ac', -3, -1), s.rfind('\xe9', 0, 1), s.count('a', 1), s.index('c', 3, 6), s.rindex('\U0001F600', 1))
print(s.removeprefix('a\xe9'), s.removesuffix('\u20acc'), s.removeprefix(s), s.removesuffix('x'), s.removeprefix(''))
print('-5'.zfill(4), ''.zfill(1), ''.zfill(3), '\xe9'.zfill(3), '+\U0001F600'.zfill(4), 'abc'.zfill(2), repr(''.zfill(0)))
for key in [slice(None, None, 2), slice(None, None, -2), slice(1, 6, 3), slice(5, 0, -2), slice(2, 4), slice(0, 0), slice(7, 2), 0, -1, 3, slice(None), slice(None, None, -1), slice(10, None, -3)]:
    b = bytearray(b'abcdefghij'); del b[key]; print(key, b)
for key, v in [(slice(1, 3), b'XYZ'), (slice(None), b''), (slice(2, 2), bytearray(b'..')), (slice(None, None, 2), b'12345'), (slice(None, None, -3), b'wxyz'), (slice(3, 1), [65, 66]), (slice(8, None), memoryview(b'mv'))]:
    b = bytearray(b'abcdefghij'); b[key] = v; print(key, b)
b = bytearray(b'abc'); b[1:] = b; print(b)
b = bytearray(b'abc'); b += b'de'; b += bytearray(b'f'); b += b''; b += memoryview(b'g'); print(b)
b = bytearray(b'abc'); m = memoryview(b)
try:
    b += b'x'
except BufferError as e: print('BufferError', e)
b += b''; print(b)
try:
    del b[0]
except BufferError as e: print('BufferError', e)
del b[1:1]; print(b)
try:
    b[::2] = b'xyz'
except ValueError as e: print(e)
m.release()
b = bytearray(b'abc'); c = b; c += b'z'; print(b is c, b)
