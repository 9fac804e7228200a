# Arrays and memoryviews of arrays wherever CPython takes a bytes-like object: the array's items
# in machine form are the bytes read; a buffer written in place must be writable.
import base64
import hashlib
import re
import struct
from array import array


def show(label, f):
    try:
        r = f()
    except Exception as e:
        r = f"{type(e).__name__}: {e}"
    print(label, repr(r))


a = array('b', b'abc')
w = array('i', [1, 300])
mw = memoryview(w)
for label, x in [("array", w), ("view", mw)]:
    show(f"bytes {label}", lambda: bytes(x))
    show(f"bytearray {label}", lambda: bytearray(x))
    show(f"int.from_bytes {label}", lambda: int.from_bytes(x, 'little'))
    show(f"join {label}", lambda: b'-'.join([x, a]))
    show(f"concat {label}", lambda: (b'x' + x, bytearray(b'x') + x))
    show(f"sha256 {label}", lambda: hashlib.sha256(x).hexdigest()[:16])
    show(f"b64encode {label}", lambda: base64.b64encode(x))
    show(f"unpack {label}", lambda: struct.unpack('<2i', x))
strided = mw[::-1]
show("strided view", lambda: (bytes(strided), bytearray(strided), int.from_bytes(strided, 'little')))
show("bytearray join", lambda: bytearray(b'-').join([a]))
show("in", lambda: (a in b'xabcx', a in bytearray(b'ab')))
show("find count", lambda: (b'xabc'.find(a), b'abcabc'.count(a), bytearray(b'abc').index(a)))
show("split replace", lambda: (b'xabcy'.split(a), b'xabcy'.replace(a, w)))
show("strip partition", lambda: (b'abxba'.strip(a), b'xabcy'.partition(a)))
show("startswith", lambda: (b'abcd'.startswith(a), b'abcd'.endswith((a,))))
show("maketrans translate", lambda: (bytes.maketrans(a, b'xyz')[97:100], b'abcd'.translate(None, a)))
show("percent b", lambda: b'%b|%b' % (a, memoryview(a)))
show("bytearray extend", lambda: (lambda b: (b.extend(w), b)[1])(bytearray()))
show("bytearray +=", lambda: (lambda b: (b.__iadd__(w), b)[1])(bytearray()))
show("bytearray slice store", lambda: (lambda b: (b.__setitem__(slice(0, 1), a), b)[1])(bytearray(b'zz')))
show("str decode", lambda: (str(a, 'ascii'), str(memoryview(a), 'ascii')))
show("UnicodeDecodeError object", lambda: UnicodeDecodeError('utf-8', a, 0, 1, 'x').object)
show("fromhex", lambda: bytes.fromhex(a))
show("float.fromhex", lambda: float.fromhex(a))
show("md5 update", lambda: (lambda h: (h.update(w), h.update(mw), h.hexdigest()[:16])[1])(hashlib.md5()))
show("hashlib.new", lambda: hashlib.new('sha1', a).hexdigest()[:16])
show("blake2b", lambda: hashlib.blake2b(a, key=a, salt=a, person=a).hexdigest()[:16])
show("pbkdf2_hmac", lambda: hashlib.pbkdf2_hmac('sha256', a, w, 2).hex()[:16])
show("b64decode", lambda: base64.b64decode(array('b', b'YWJj')))
show("other base64", lambda: (base64.b32encode(a), base64.b16encode(a), base64.b85encode(a),
                              base64.a85encode(a), base64.urlsafe_b64encode(a),
                              base64.encodebytes(a)))
show("b64 altchars", lambda: base64.b64encode(b'\xff\xff', altchars=array('b', b'-_')))
show("unpack_from", lambda: struct.unpack_from('<i', w, 4))
show("iter_unpack", lambda: list(struct.iter_unpack('<i', w)))
show("Struct.unpack_from", lambda: struct.Struct('<i').unpack_from(mw, 0))
show("pack_into array", lambda: (lambda x: (struct.pack_into('<h', x, 2, 7), x)[1])(array('h', [0, 0, 0])))
show("pack_into view", lambda: (lambda x: (struct.pack_into('<h', memoryview(x), 2, 7), x)[1])(array('h', [0, 0, 0])))
show("pack_into view slice", lambda: (lambda x: (struct.pack_into('<h', memoryview(x)[1:], 0, 7), x)[1])(array('h', [0, 0, 0])))
show("pack_into strided view", lambda: struct.pack_into('<h', memoryview(array('h', [0, 0, 0]))[::2], 0, 7))
show("pack_into readonly view", lambda: struct.pack_into('<h', memoryview(array('h', [0])).toreadonly(), 0, 7))
show("pack_into bytes", lambda: struct.pack_into('<h', b'1234', 0, 1))
show("pack_into short", lambda: struct.pack_into('<i', array('b', [0, 0]), 0, 1))
show("re", lambda: (re.search(b'b', a).span(), re.sub(b'b', b'X', a), re.findall(b'.', memoryview(a))))
show("json", lambda: __import__('json').loads(array('b', b'[1]')))
