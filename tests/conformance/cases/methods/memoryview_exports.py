# Views of a bytearray pin its size while they live; with-blocks release them; strided and cast
# views read and write the shared bytes.
b = bytearray(b'abc')
with memoryview(b) as m:
    m[0] = 120
    try:
        b.append(1)
    except BufferError as e:
        print("pinned", e)
print(b)
b.append(100)
x = [memoryview(b)]
del x
b.append(101)
memoryview(b)[1:].tobytes()
b.append(102)
m = memoryview(b)[::2]
print(m.tolist(), m.strides, m.nbytes, m.contiguous, bytes(m), m == bytes(b)[::2])
m[1] = 0x41
print(b, len(m), list(m), 97 in memoryview(b'abc'), b'a' in memoryview(b'abc'))
del m
b.append(103)
v = memoryview(bytearray(b'\x01\x00\x02\x00')).cast('H')
v[1] = 513
print(v.tolist(), v.obj, v.format, v.itemsize, v.shape, v == memoryview(b'\x01\x00\x01\x02').cast('H'))
try:
    v[0] = 70000
except ValueError as e:
    print(e)
try:
    hash(v)
except ValueError as e:
    print(e)
print(hash(memoryview(b'abc')) == hash(b'abc'), hash(memoryview(b'abcd')[1:3]) == hash(b'bc'))
r = memoryview(b'xyz')
r.release()
for f in [lambda: len(r), lambda: r[0], lambda: bytes(r), lambda: r.nbytes, lambda: list(r), lambda: r == r, lambda: r == b'', lambda: str(b'ab', 'ascii') + str(memoryview(b'cd'), 'ascii')]:
    try:
        print(f())
    except ValueError as e:
        print("ValueError", e)
print(b'%s' % memoryview(b'abcd')[1:3], bytearray(memoryview(b'ab')), b'-'.join([memoryview(b'abc')[1:], b'x']))
print(list(reversed(memoryview(b'abc')[::2])), list(reversed(memoryview(b'\x01\x00\x02\x00').cast('H'))))
