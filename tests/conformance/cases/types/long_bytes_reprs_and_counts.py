# repr of long bytes and bytearrays made in pieces, with the quote the whole chooses and the single
# quotes a bytearray's repr always escapes; counts of one byte and of longer needles in windows.
import hashlib
for b in [bytes(range(256)) * 300, b"'" * 70000 + b'\\\t', b"'\"" * 40000, b'\xe9a' * 40000]:
    r = repr(b)
    print(len(r), r[:40], r[-40:], hashlib.sha256(r.encode()).hexdigest()[:16], len(repr(bytearray(b))), str(b) == r)
    print(b.count(b'a'), b.count(b"'"), b.count(b'a', 5, -3), b.count(b'\xe9a'), b.count(b''), b.count(b'\xe9', 70001))
print(repr(b"it's"), repr(b'"q"'), repr(bytearray(b'\x00\x7f\x80')), b'abcabc'.count(b'c', -2), b''.count(b'a'), b'aaa'.count(97))
print(repr(bytearray(b"'")), repr(bytearray(b"'\"")), repr(bytearray(b'"')), ascii(bytearray(b"a'b")))
