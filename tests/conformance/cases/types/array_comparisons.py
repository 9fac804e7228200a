# Array comparisons as CPython's: item by item with no identity shortcut (a NaN item is unequal
# even to itself), the dunders answering NotImplemented for what they do not compare, and a
# bytearray or memoryview comparing with an array by the buffer.
from array import array


def show(label, f):
    try:
        r = f()
    except Exception as e:
        r = f"{type(e).__name__}: {e}"
    print(label, repr(r))


nan = float('nan')
for code in 'fd':
    x = array(code, [nan, 1.0])
    y = array(code, [1.0, nan])
    print(code, x == x, x != x, x < x, x <= x, x > x, x >= x, nan in x, x == array(code, [nan, 1.0]))
    print(code, y < y, y <= y, y >= y, x.count(nan), x.index(1.0), memoryview(x) == memoryview(x))
    show("index of NaN", lambda: x.index(nan))
    show("remove NaN", lambda: x.remove(nan))
ints = array('i', [1, 2])
print(ints == ints, ints <= ints, ints < ints, 2 in ints, 2.0 in ints)

a = array('i', [1, 2])
b = array('i', [1, 3])
f = array('d', [1.0])
for name in ['__eq__', '__ne__', '__lt__', '__le__', '__gt__', '__ge__']:
    method = getattr(a, name)
    print(name, method([1, 2]), method(b), method(f), method(1), method(bytearray(b'\1')))
for label, f_ in [
    ("__add__ list", lambda: a.__add__([1])),
    ("__add__ array", lambda: a.__add__(b)),
    ("__add__ other code", lambda: a.__add__(f)),
    ("__iadd__ list", lambda: a.__iadd__([1])),
    ("__iadd__ other code", lambda: a.__iadd__(f)),
    ("__mul__", lambda: a.__mul__(2)),
    ("__mul__ str", lambda: a.__mul__('x')),
    ("__mul__ float", lambda: a.__mul__(2.0)),
    ("__rmul__", lambda: a.__rmul__(2)),
    ("__rmul__ str", lambda: a.__rmul__('x')),
    ("__imul__ str", lambda: array('i', [1]).__imul__('x')),
    ("__contains__", lambda: (a.__contains__(2), a.__contains__('x'))),
    ("__getitem__ str", lambda: a.__getitem__('x')),
    ("__hash__", lambda: a.__hash__),
    ("hash", lambda: hash(a)),
    ("has __radd__ __bool__ __reversed__", lambda: (hasattr(a, '__radd__'), hasattr(a, '__bool__'),
                                                  hasattr(a, '__reversed__'))),
    ("a < list", lambda: a < [1]),
    ("a == list", lambda: a == [1, 2]),
    ("a + list", lambda: a + [1]),
    ("list + a", lambda: [1] + a),
    ("a * str", lambda: a * 'x'),
]:
    show(label, f_)

octets = array('b', [97, 98])
for label, f_ in [
    ("bytearray == array", lambda: (bytearray(b'ab') == octets, octets == bytearray(b'ab'))),
    ("bytearray == wide array", lambda: bytearray(b'\1\0\0\0') == array('i', [1])),
    ("bytearray order", lambda: (bytearray(b'aa') < octets, octets < bytearray(b'ac'),
                                 bytearray(b'ab') >= memoryview(b'ab'))),
    ("bytearray dunders", lambda: (bytearray(b'ab').__eq__(octets), bytearray(b'a').__lt__(octets),
                                   bytearray(b'a').__eq__(memoryview(b'a')))),
    ("bytes == array", lambda: (b'ab' == octets, b'ab'.__eq__(octets))),
    ("bytes < memoryview", lambda: b'a' < memoryview(b'b')),
    ("memoryview == array", lambda: (memoryview(octets) == octets, octets == memoryview(octets),
                                     memoryview(b'ab') == octets,
                                     memoryview(array('i', [1])) == array('l', [1]))),
    ("memoryview dunders", lambda: (memoryview(b'a').__eq__([97]), memoryview(b'a').__ne__([97]),
                                    memoryview(b'a').__eq__(array('B', [97])),
                                    memoryview(b'a').__lt__(b'b'))),
    ("released view", lambda: (lambda m: (m.release(), bytearray(b'a') == m, m == m))(memoryview(b'a'))),
]:
    show(label, f_)
