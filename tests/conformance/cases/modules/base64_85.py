# base64's Ascii85 and Base85: padding, folding, Adobe framing and wrapping, and CPython's errors.
import base64
for f in [lambda: base64.a85encode('ab'), lambda: base64.b85encode('abc'), lambda: base64.b85encode('abcd'), lambda: base64.a85decode(5), lambda: base64.a85decode('é'), lambda: base64.b85decode('|NsC1'), lambda: base64.a85decode(b'uuuuu'), lambda: base64.a85decode(b'!z'), lambda: base64.a85decode(b'x'), lambda: base64.a85decode(b'<~ab', adobe=True), lambda: base64.a85decode(b'ab~>', adobe=True), lambda: base64.a85decode(b'a b\n', ignorechars=b''), lambda: base64.b85encode(b'\x00'*4+b'ab', pad=True), lambda: base64.a85encode(b'ab', pad=True), lambda: base64.a85encode(b'\x00'*5), lambda: base64.a85encode(b'abcdefgh', wrapcol=3, adobe=True), lambda: base64.a85encode(b'abcdefgh', wrapcol=1, adobe=True), lambda: base64.a85encode(b'', adobe=True), lambda: base64.a85encode(b'', wrapcol=5, adobe=True), lambda: base64.b85decode(b'\x80'), lambda: base64.a85decode(b'y!', foldspaces=True), lambda: base64.b85encode(bytearray(b'ab')), lambda: base64.a85encode(b'    ', foldspaces=True),
          lambda: base64.b85encode(b'hello'), lambda: base64.b85decode(b'Xk~0{Zv'), lambda: base64.a85encode(b'hello'), lambda: base64.a85decode(b'BOu!rDZ'), lambda: base64.a85encode(b'hello world', adobe=True), lambda: base64.a85encode(b'\x00\x00\x00\x00 ', foldspaces=True), lambda: base64.a85encode(b'x' * 30, wrapcol=10),
          lambda: base64.b85decode(b'~'), lambda: base64.a85decode(b'<~BOu!rDZ~>', adobe=True), lambda: base64.a85decode(b'z'), lambda: base64.a85decode(b'y', foldspaces=True), lambda: base64.a85decode('BOu!rDZ'), lambda: base64.b85decode('VPX'), lambda: base64.a85encode(b'ab', wrapcol=2, adobe=True),
          lambda: base64.a85encode(b'abcdefghij', wrapcol=4, adobe=True), lambda: base64.a85encode(memoryview(b'abc')), lambda: base64.b85decode(b'0'), lambda: base64.b85decode(b''), lambda: base64.a85decode(b''), lambda: base64.a85decode(b'!!!!!!'), lambda: base64.a85decode(b'zy'), lambda: base64.a85decode(b'!y', foldspaces=True)]:
    try: print(repr(f()))
    except Exception as e: print(type(e).__name__, e)
data = bytes(range(256)) * 3
for n in range(0, 20):
    d = data[:n]
    assert base64.a85decode(base64.a85encode(d)) == d and base64.b85decode(base64.b85encode(d)) == d
    print(base64.a85encode(d, pad=n % 2 == 0)[-6:], base64.b85encode(d, pad=n % 3 == 0)[-6:])
