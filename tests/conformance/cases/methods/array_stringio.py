# array repetition and its machine form; iterating a StringIO from its position.
import io
from array import array

a = array("i", [1, 2])
print(a * 3, 2 * a, a + a, a * 0)
a *= 2
print(a, array("h", [1, -2, 300]).tobytes(), array("d", [1.0]).tobytes())
b = array("h", [1, -2, 300])
b.byteswap()
print(b)
c = array("i")
c.frombytes(b"\x01\x00\x00\x00\xff\xff\xff\xff")
print(c, array("u", "ab").tobytes())
for bad in [lambda: c.frombytes(b"abc"), lambda: c.frombytes("ab"), lambda: c.tobytes(1)]:
    try:
        bad()
    except (TypeError, ValueError) as e:
        print(type(e).__name__, e)
s = io.StringIO("x\ny\nz")
s.readline()
print(list(s), list(s), [line for line in io.StringIO("a\nb\n")])
closed = io.StringIO("q")
closed.close()
try:
    list(closed)
except ValueError as e:
    print(e)
from collections import ChainMap, deque
q = deque([1, 2, 3], 5)
print(q.maxlen, deque().maxlen)
try:
    q.remove(42)
except ValueError as e:
    print(e)
cm = ChainMap({"a": 1}, {"b": 2, "a": 3})
cm["z"] = 9
print(cm.maps, cm.parents, cm.parents.parents, cm.maps[1] is cm.parents.maps[0])
import hashlib
buf = io.StringIO("a\nbb\nccc\n")
print(buf.readlines(2), buf.closed, buf.readlines(0))
buf.close()
print(buf.closed)
for bad in [buf.read, buf.getvalue, lambda: buf.write("x")]:
    try:
        bad()
    except ValueError as e:
        print(e)
for algorithm in [hashlib.md5, hashlib.sha1, hashlib.sha256, hashlib.sha512]:
    h = algorithm(b"abc")
    print(h.name, h.digest_size, h.block_size, h.hexdigest()[:12])
# A refused item ends extend; the items before it stay.
from array import array

partial = array("b", [1])
for items in [[2, 300, 4], [5, "x"]]:
    try:
        partial.extend(items)
    except (OverflowError, TypeError) as e:
        print(type(e).__name__, e, partial)
