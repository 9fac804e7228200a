# An array as a buffer: memoryviews of it in its item format (a 'u' array's as 'w', which no
# struct format unpacks), stores through them, and the resizes refused while a view exports it.
from array import array


def show(label, f):
    try:
        r = f()
    except Exception as e:
        r = f"{type(e).__name__}: {e}"
    print(label, repr(r))


for code in 'bBhHiIlLqQfd':
    m = memoryview(array(code, [1, 2, 3]))
    print(code, m.format, m.itemsize, m.shape, m.strides, m.nbytes, m.readonly, m.tolist())
a = array('i', [1, 2, 3, 4])
m = memoryview(a)
print(m.obj is a, m.contiguous, m[1], m[-1], m[1:3].tolist(), m[::2].tolist(), m[::-1].strides)
print(list(m), list(reversed(m)), len(m), m.tobytes(), m.hex(':'), bytes(m[::2]))
m[0] = 10
m[1:3] = array('i', [8, 9])
m[3:4] = memoryview(array('i', [7]))
print(a)
show("int into 'd'", lambda: (memoryview(array('d', [1.5])).__setitem__(0, 3), ))
show("float into 'i'", lambda: m.__setitem__(0, 1.5))
show("out of range", lambda: m.__setitem__(0, 2**31))
show("other format", lambda: m.__setitem__(slice(0, 2), array('h', [1, 2])))
show("bytes into 'i'", lambda: m.__setitem__(slice(0, 1), b'\1\0\0\0'))
show("cast B", lambda: m.cast('B').tolist()[:8])
show("cast B h", lambda: m.cast('B').cast('h').tolist())
show("cast i h", lambda: m.cast('h'))
show("cast to i", lambda: memoryview(array('B', [1, 0, 0, 0])).cast('i').tolist())
show("readonly", lambda: m.toreadonly().__setitem__(0, 1))
show("hash writable", lambda: hash(memoryview(array('b', [1]))))
show("hash readonly", lambda: hash(memoryview(array('b', [1])).toreadonly()))
show("hash readonly i", lambda: hash(memoryview(array('i', [1])).toreadonly()))
show("hash bytearray view", lambda: hash(memoryview(bytearray(b'a')).toreadonly()))
show("view of view", lambda: memoryview(memoryview(a)).tolist())

u = memoryview(array('u', 'ab'))
show("u format", lambda: (u.format, u.itemsize, u.nbytes, u.tobytes()))
show("u item", lambda: u[0])
show("u tolist", lambda: u.tolist())
show("u store", lambda: u.__setitem__(0, 'x'))
show("u slice store", lambda: (u.__setitem__(slice(0, 1), memoryview(array('u', 'z'))), u.tobytes()))
show("u equal", lambda: (u == u, u == memoryview(array('u', 'zb'))))
show("u cast", lambda: u.cast('B').tolist())
show("cast to u", lambda: memoryview(b'abcd').cast('u'))

print("-- exports")
a = array('i', [1, 2, 3, 4])
m = memoryview(a)
changes = [
    ("append", lambda: a.append(5)),
    ("extend", lambda: a.extend([1])),
    ("extend empty", lambda: a.extend([])),
    ("extend empty array", lambda: a.extend(array('i'))),
    ("extend bad item", lambda: a.extend(['x'])),
    ("insert", lambda: a.insert(0, 1)),
    ("insert bad item", lambda: a.insert(0, 'x')),
    ("pop", lambda: a.pop()),
    ("pop bad index", lambda: a.pop(10)),
    ("remove", lambda: a.remove(2)),
    ("remove missing", lambda: a.remove(99)),
    ("frombytes", lambda: a.frombytes(b'\0' * 4)),
    ("frombytes empty", lambda: a.frombytes(b'')),
    ("fromlist", lambda: a.fromlist([1])),
    ("fromlist bad item", lambda: a.fromlist(['x'])),
    ("fromlist empty", lambda: a.fromlist([])),
    ("+=", lambda: a.__iadd__(array('i', [1]))),
    ("+= empty", lambda: a.__iadd__(array('i'))),
    ("*= 2", lambda: a.__imul__(2)),
    ("*= 1", lambda: a.__imul__(1)),
    ("*= 0", lambda: a.__imul__(0)),
    ("del item", lambda: a.__delitem__(0)),
    ("del empty slice", lambda: a.__delitem__(slice(0, 0))),
    ("del extended slice", lambda: a.__delitem__(slice(None, None, 2))),
    ("store same length", lambda: a.__setitem__(slice(0, 1), array('i', [7]))),
    ("store longer", lambda: a.__setitem__(slice(0, 1), array('i', [7, 8]))),
    ("store empty into empty", lambda: a.__setitem__(slice(0, 0), array('i'))),
    ("store extended", lambda: a.__setitem__(slice(None, None, 2), array('i', [0, 0]))),
    ("byteswap", lambda: a.byteswap()),
    ("reverse", lambda: a.reverse()),
]
for label, change in changes:
    show(label, change)
print(a)
empty = array('i')
em = memoryview(empty)
show("empty *= 5", lambda: empty.__imul__(5))
show("empty del all", lambda: empty.__delitem__(slice(None)))
sub = m[1:]
m.release()
show("after release, a slice still exports", lambda: a.append(1))
sub.release()
a.append(1)
with memoryview(a) as w:
    show("inside with", lambda: a.pop())
a.pop()
print(a)
show("frombytes of itself", lambda: (lambda x: (x.frombytes(x), x)[1])(array('b', [1, 2])))
show("frombytes of a view of itself",
     lambda: (lambda x: (x.frombytes(memoryview(x)), x)[1])(array('b', [1, 2])))
show("frombytes of wide items", lambda: array('h').frombytes(array('h', [5])))
show("frombytes of a wide view", lambda: array('h').frombytes(memoryview(array('h', [5]))))
show("frombytes of a byte array", lambda: (lambda x: (x.frombytes(array('b', [5, 0])), x)[1])(array('h')))
