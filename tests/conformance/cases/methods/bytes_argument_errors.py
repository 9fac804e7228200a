# bytes, bytearray and memoryview methods given wrong or unusual arguments: memoryviews stand
# for bytes, and CPython's order of checks and texts.
def show(f):
    try:
        r = f()
    except Exception as e:
        print(type(e).__name__, e)
    else:
        print(type(r).__name__, ascii(r))


for f in [
    lambda: b'a,b'.split(memoryview(b',')),
    lambda: b'abc'.find(memoryview(b'c')),
    lambda: b'abc'.startswith(memoryview(b'a')),
    lambda: b'abc'.replace(memoryview(b'a'), bytearray(b'x')),
    lambda: b'abc'.partition(bytearray(b'b')),
    lambda: b'abc'.rpartition(memoryview(b'b'))[1].tobytes(),
    lambda: bytearray(b'abc').partition(b'b'),
    lambda: b','.join([b'a', bytearray(b'b'), memoryview(b'c')]),
    lambda: b','.join(5),
    lambda: b','.join([b'a', 'b']),
    lambda: b'abc'.find(256),
    lambda: b'abc'.find('c'),
    lambda: b'abc'.startswith(1, 'x'),
    lambda: b'abc'.isalpha(1),
    lambda: bytearray(b'abc').isspace(1),
    lambda: b'abc'.upper(1),
    lambda: b'abc'.hex(bytearray(b'-')),
    lambda: b'abc'.hex([1]),
    lambda: b'abc'.hex([1, 2]),
    lambda: b'abc'.hex('ab'),
    lambda: b'abc'.hex(b'\xe9'),
    lambda: b'abc'.hex('\xe9'),
    lambda: b'abc'.hex(1),
    lambda: b'abc'.hex(None),
    lambda: b'abc'.hex('-', 10**20),
    lambda: b'abc'.hex('-', 2**31),
    lambda: b'abc'.hex(1, 10**20),
    lambda: b'abcdef'.hex(b':', -4),
    lambda: bytearray(b'abc').hex('-', 2),
    lambda: memoryview(b'abcde').hex('-', 2),
    lambda: memoryview(b'abc').hex(sep=':'),
    lambda: b''.hex('-'),
    lambda: b'a'.decode(None),
    lambda: b'a'.decode('utf-8', None),
    lambda: b'a'.decode('utf-8\x00'),
    lambda: b'a'.decode(errors=1),
]:
    show(f)
