# bytearray's own methods: byte values, iterables, positions, and the exports of live
# memoryviews that pin its size.
def show(f):
    try:
        r = f()
    except Exception as e:
        print(type(e).__name__, e)
    else:
        print(type(r).__name__, ascii(r))


for f in [
    lambda: (lambda b: (b.append(1), b))(bytearray(b'a')),
    lambda: (lambda b: (b.append(256), b))(bytearray(b'a')),
    lambda: (lambda b: (b.append(-1), b))(bytearray(b'a')),
    lambda: (lambda b: (b.append(True), b))(bytearray(b'a')),
    lambda: (lambda b: (b.append(1.0), b))(bytearray(b'a')),
    lambda: (lambda b: (b.append('a'), b))(bytearray(b'a')),
    lambda: (lambda b: (b.append(b'a'), b))(bytearray(b'a')),
    lambda: (lambda b: (b.append(10**20), b))(bytearray(b'a')),
    lambda: (lambda b: (b.append(), b))(bytearray(b'a')),
    lambda: (lambda b: (b.append(1, 2), b))(bytearray(b'a')),
    lambda: (lambda b: (b.append(x=1), b))(bytearray(b'a')),
    lambda: (lambda b: (b.extend([1, 2]), b))(bytearray(b'a')),
    lambda: (lambda b: (b.extend(b'xy'), b))(bytearray(b'a')),
    lambda: (lambda b: (b.extend(bytearray(b'xy')), b))(bytearray(b'a')),
    lambda: (lambda b: (b.extend(memoryview(b'xy')), b))(bytearray(b'a')),
    lambda: (lambda b: (b.extend(range(3)), b))(bytearray(b'a')),
    lambda: (lambda b: (b.extend(x for x in [5, 6]), b))(bytearray(b'a')),
    lambda: (lambda b: (b.extend('ab'), b))(bytearray(b'a')),
    lambda: (lambda b: (b.extend(5), b))(bytearray(b'a')),
    lambda: (lambda b: (b.extend([1, 256]), b))(bytearray(b'a')),
    lambda: (lambda b: (b.extend([1, 'x']), b))(bytearray(b'a')),
    lambda: (lambda b: (b.extend([1, 300]), b))(bytearray(b'a')),
    lambda: (lambda b: (b.extend(), b))(bytearray(b'a')),
    lambda: (lambda b: (b.extend(b), b))(bytearray(b'ab')),
    lambda: (lambda b: (b.extend(None), b))(bytearray(b'a')),
    lambda: (lambda b: (b.extend({1: 2}), b))(bytearray(b'a')),
    lambda: (lambda b: (b.insert(0, 120), b))(bytearray(b'ab')),
    lambda: (lambda b: (b.insert(-1, 120), b))(bytearray(b'ab')),
    lambda: (lambda b: (b.insert(100, 120), b))(bytearray(b'ab')),
    lambda: (lambda b: (b.insert(-100, 120), b))(bytearray(b'ab')),
    lambda: (lambda b: (b.insert(10**20, 120), b))(bytearray(b'ab')),
    lambda: (lambda b: (b.insert(1.0, 120), b))(bytearray(b'ab')),
    lambda: (lambda b: (b.insert(0, 256), b))(bytearray(b'ab')),
    lambda: (lambda b: (b.insert(0), b))(bytearray(b'ab')),
    lambda: (lambda b: (b.insert(0, 1, 2), b))(bytearray(b'ab')),
    lambda: (lambda b: (b.insert(None, 1), b))(bytearray(b'ab')),
    lambda: (lambda b: (b.remove(97), b))(bytearray(b'ab')),
    lambda: (lambda b: (b.remove(99), b))(bytearray(b'ab')),
    lambda: (lambda b: (b.remove(256), b))(bytearray(b'ab')),
    lambda: (lambda b: (b.remove(b'a'), b))(bytearray(b'ab')),
    lambda: (lambda b: (b.remove(), b))(bytearray(b'ab')),
    lambda: (lambda b: (b.pop(), b))(bytearray(b'ab')),
    lambda: (lambda b: (b.pop(0), b))(bytearray(b'ab')),
    lambda: (lambda b: (b.pop(-3), b))(bytearray(b'ab')),
    lambda: (lambda b: (b.pop(5), b))(bytearray(b'ab')),
    lambda: (lambda b: (b.pop(), b))(bytearray()),
    lambda: (lambda b: (b.pop(1.0), b))(bytearray(b'ab')),
    lambda: (lambda b: (b.pop(None), b))(bytearray(b'ab')),
    lambda: (lambda b: (b.pop(0, 1), b))(bytearray(b'ab')),
    lambda: (lambda b: (b.pop(10**20), b))(bytearray(b'ab')),
    lambda: (lambda b: (b.clear(), b))(bytearray(b'ab')),
    lambda: (lambda b: (b.clear(1), b))(bytearray(b'ab')),
    lambda: (lambda b: (b.reverse(), b))(bytearray(b'abc')),
    lambda: (lambda b: (b.reverse(1), b))(bytearray(b'abc')),
    lambda: (lambda b: (b.copy(), b.copy() is b))(bytearray(b'abc')),
    lambda: (lambda b: (b.copy(1), b))(bytearray(b'abc')),
    lambda: (lambda b: (b.upper(), b))(bytearray(b'abc')),
    lambda: (lambda b: (b.split(b'b'), b))(bytearray(b'abc')),
    lambda: (lambda b: (b.partition(b'b'), b))(bytearray(b'abc')),
    lambda: (lambda b: (b.partition(b'x'), b))(bytearray(b'abc')),
    lambda: (lambda b: (b.rpartition(b'x'), b))(bytearray(b'abc')),
    lambda: (lambda b: (b.nosuch(), b))(bytearray(b'abc')),
    lambda: (lambda b: (b.decode(), b))(bytearray(b'abc')),
    lambda: (lambda b: (b.strip(), b))(bytearray(b' abc ')),
    lambda: (lambda b: (b.join([b'x', b'y']), b))(bytearray(b'-')),
    lambda: (lambda b: (b.hex(), b))(bytearray(b'-')),
    lambda: (lambda b: (b.translate(None, b'a'), b))(bytearray(b'abc')),
    lambda: (lambda b: (b.zfill(5), b))(bytearray(b'-1')),
    lambda: (lambda b: (b.center(5, bytearray(b'x')), b))(bytearray(b'-1')),
    lambda: (lambda b: (b.isalpha(), b))(bytearray(b'ab')),
    lambda: (lambda b: (b.count(97), b))(bytearray(b'aba')),
    lambda: (lambda b: (b.find(bytearray(b'b')), b))(bytearray(b'aba')),
    lambda: (lambda b: (b.removeprefix(b'a'), b))(bytearray(b'aba')),
    lambda: (lambda b: (b.splitlines(), b))(bytearray(b'a\nb')),
    lambda: (lambda b: (b.title(), b))(bytearray(b'a b')),
    lambda: (lambda b: (b.expandtabs(2), b))(bytearray(b'a\tb')),
    lambda: (lambda b: (b.replace(b'a', b'xy'), b))(bytearray(b'aba')),
    lambda: bytearray.fromhex('61 62'),
    lambda: bytearray.maketrans(b'a', b'b')[97],
    lambda: (lambda b: (memoryview(b), b.append(1)))(bytearray(b'ab')),
    lambda: (lambda b: (memoryview(b), b.extend(b'x')))(bytearray(b'ab')),
    lambda: (lambda b: (memoryview(b), b.pop()))(bytearray(b'ab')),
    lambda: (lambda b: (memoryview(b), b.clear()))(bytearray(b'ab')),
    lambda: (lambda b: (memoryview(b), b.insert(0, 1)))(bytearray(b'ab')),
    lambda: (lambda b: (memoryview(b), b.remove(97)))(bytearray(b'ab')),
    lambda: (lambda b: (memoryview(b).release(), b.append(1), b))(bytearray(b'ab')),
]:
    show(f)
b = bytearray(b'ab')
def gen():
    yield 1
    raise ValueError("boom")
try:
    b.extend(gen())
except ValueError as e:
    print(e, b)
try:
    b.extend([1, 2, 300])
except ValueError as e:
    print(e, b)
