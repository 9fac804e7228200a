# str methods given wrong arguments: the order in which CPython examines them and its texts.
def show(f):
    try:
        r = f()
    except Exception as e:
        print(type(e).__name__, e)
    else:
        print(type(r).__name__, ascii(r))


for f in [
    lambda: 'abc'.startswith(1, 'x'),
    lambda: 'abc'.startswith(('a', 1)),
    lambda: 'abc'.startswith(('x', 1)),
    lambda: 'abc'.endswith('', 3, 1),
    lambda: 'abc'.find('a', 10**20),
    lambda: 'abc'.find('a', 1.0),
    lambda: 'abc'.find(),
    lambda: 'abc'.count('', 4),
    lambda: ','.join(5),
    lambda: ','.join(None),
    lambda: ','.join(x for x in 'ab'),
    lambda: ','.join({'a': 1, 'b': 2}),
    lambda: ','.join(['a', b'b']),
    lambda: 'abc'.removeprefix(None),
    lambda: 'abc'.removesuffix(None),
    lambda: 'abc'.removeprefix(1),
    lambda: 'a'.encode(None),
    lambda: 'a'.encode('utf-8', None),
    lambda: 'a'.encode('utf-8\x00'),
    lambda: 'a'.encode('utf-8', 'strict\x00'),
    lambda: 'a'.encode('nope', 'strict\x00'),
    lambda: 'a'.encode('ascii', 'strict', 1),
    lambda: 'a'.encode('ascii', encoding='ascii'),
    lambda: 'aé'.encode('ANSI_X3.4_1968'),
    lambda: 'aé'.encode('csISOLatin1'),
    lambda: 'aé'.encode('UnicodeBigUnmarked'),
    lambda: 'aé'.encode('utf8_ucs4'),
    lambda: '\ud800\ud801'.encode('utf-16'),
    lambda: '\ud800\ud801'.encode('utf-32-be', 'replace'),
    lambda: '\ud800\ud801'.encode('utf-8'),
    lambda: '\udc80\udc81'.encode('utf-16', 'surrogateescape'),
    lambda: '\udc80\udc81'.encode('utf-32', 'surrogateescape'),
    lambda: '\udc80\udc81'.encode('utf-8', 'surrogateescape'),
    lambda: 'x'.split(',', '2'),
    lambda: 'a b c'.split(' ', 1, 2),
    lambda: 'a\tb'.expandtabs(2.0),
    lambda: 'abc'.center(5, 'ab'),
    lambda: 'abc'.ljust(10**20),
    lambda: 'abc'.zfill('3'),
]:
    show(f)
