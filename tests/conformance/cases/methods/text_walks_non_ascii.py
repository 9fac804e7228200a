# Text methods that walk non-ASCII text by code point, and codecs with their error handlers.
import datetime
import re

s = 'a\u00e9\u20ac\U0001f600b'
print(list(reversed(s)), list(reversed('')), s[::-1], s[::-2], s[-2::-3], s[1:4])
it = reversed(s)
next(it)
print(it.__length_hint__(), list(it))

for text in ['x\r\ny\rz\n', '\u00e9\x85\u00e9\u2028\u2029\x1c', '', '\n\n', 'no break \u00e9']:
    print(text.splitlines(), text.splitlines(True))

for text, chars in [(' \u00e9 \u3000', None), ('\u00e9\u00e9a\u00e9', '\u00e9'),
                    ('\u20acx\u20ac', '\u20ac\U0001f600'), ('\U0001f600', '\U0001f600')]:
    print(repr(text.strip(chars)), repr(text.lstrip(chars)), repr(text.rstrip(chars)))

for old, new, count in [('', '-', -1), ('', '\u00e9', 2), ('\u00e9', 'ee', -1), ('\u00e9', '', 1),
                        ('b', '\U0001f600', 0)]:
    print(s.replace(old, new, count), b'abab'.replace(old.encode()[:1], new.encode(), count))

mixed = 'a\u00e9\u20ac\U0001f600\udc80\udcff'
for codec in ['utf-8', 'ascii', 'latin-1', 'utf-16', 'utf-16-be', 'utf-32-le']:
    for errors in ['strict', 'ignore', 'replace', 'backslashreplace', 'xmlcharrefreplace',
                   'namereplace', 'surrogateescape', 'surrogatepass']:
        try:
            print(codec, errors, mixed.encode(codec, errors))
        except UnicodeEncodeError as e:
            print(codec, errors, e)
print(mixed.encode('unicode_escape'), mixed.encode('raw_unicode_escape'))
print(b'a\xff\xc3\xa9\xed\xa0\x80'.decode('utf-8', 'backslashreplace'),
      b'a\xff\xc3\xa9'.decode('latin-1'), repr(b'\\u00e9\\n'.decode('unicode_escape')))

print(ascii(mixed), ascii(['\u00e9', b'\xe9']), repr("it's \u00e9\x00\x85"), repr(b"'\"\xff"))
print(repr(bytearray(b'\x00a')), str(b'\\\t'))
print(datetime.date(2024, 2, 29).strftime('%A %B %% %j %-d %Y%%A'),
      format(datetime.datetime(2024, 1, 5, 3, 4, 5), '%c|%x|%X'))

print(re.split('', 'a\u00e9b'), re.findall('', 'a\u00e9'), [m.span() for m in re.finditer('', 'ab')],
      re.findall('(a)(\u00e9)?', 'a\u00e9a'), re.split('(\u00e9)', 'a\u00e9b\u00e9'))
p = re.compile('x+')
print(p is re.compile('x+'))
re.purge()
print(p is re.compile('x+'), re.match('a' * 1000, 'a' * 1000).end(),
      re.fullmatch('(ab)+', 'abab').group(1))
