# base64 decoders and encoders with their options and failures, hashlib's pbkdf2_hmac, update
# and constructor arguments, against CPython.
import base64, hashlib
def show(f, *a, **k):
    try: print(repr(f(*a, **k)))
    except Exception as e: print(type(e).__name__, e)
show(base64.b64decode, 'YWJj\n'); show(base64.b64decode, 'YW=Jj'); show(base64.b64decode, 'YWJj=='); show(base64.b64decode, 'YWJjZA'); show(base64.b64decode, 'YWJjZA=', validate=True); show(base64.b64decode, 'YWJj#', validate=True); show(base64.b64decode, '====')
show(base64.b64decode, 'é'); show(base64.b64decode, 'YWJj', altchars='-_'); show(base64.b64decode, 'YWJj', altchars=b'-'); show(base64.b64encode, b'abc', altchars=b'-_='); show(base64.b64decode, b'Y', validate=True)
show(base64.urlsafe_b64decode, 'YW-_'); show(base64.urlsafe_b64decode, 'YW+/'); show(base64.standard_b64decode, 'YW-_')
show(base64.b32decode, 'MFRGG==='); show(base64.b32decode, 'MFRGG'); show(base64.b32decode, 'MFRGG====='); show(base64.b32decode, 'mfrgg===', True); show(base64.b32decode, 'M0======', map01='L'); show(base64.b32decode, 'M1======', map01=b'I'); show(base64.b32decode, 'MFRG G==='); show(base64.b32decode, 'M=======')
show(base64.b32hexdecode, 'C5H66==='); show(base64.b32hexdecode, 'c5h66===', casefold=True); show(base64.b32hexencode, b'abc')
show(base64.b16decode, '6'); show(base64.b16decode, 'GG'); show(base64.b16decode, 'ab'); show(base64.b16decode, 'AB'); show(base64.b16encode, 'x')
show(base64.a85encode, b'\x00\x00\x00\x00 abc    ', foldspaces=True); show(base64.a85encode, b'abcdefgh' * 5, wrapcol=10); show(base64.a85encode, b'x', pad=True); show(base64.a85encode, b'x', adobe=True, wrapcol=3)
show(base64.a85decode, b'z'); show(base64.a85decode, b'y', foldspaces=True); show(base64.a85decode, b'<~@:E^~>', adobe=True); show(base64.a85decode, b'@:E^', adobe=True); show(base64.a85decode, b'@:E^ \n\t'); show(base64.a85decode, b'@:E^', ignorechars=b''); show(base64.a85decode, b'{'); show(base64.a85decode, b'uuuuu'); show(base64.a85decode, b'@:E^z')
show(base64.b85encode, b'\x00' * 5); show(base64.b85decode, b'~'); show(base64.b85decode, b'|NsC0'); show(base64.b85decode, b'|NsC'); show(base64.b85decode, b'{{{{{')
show(base64.encodebytes, b'x' * 60); show(base64.decodebytes, b'eHh4\neHh4\n'); show(base64.encodebytes, 'x'); show(base64.decodebytes, 'eA==')
show(hashlib.pbkdf2_hmac, 'sha256', b'pw', b'salt', 10); show(hashlib.pbkdf2_hmac, 'sha256', b'pw', b'salt', 10, 5); show(hashlib.pbkdf2_hmac, 'md5', b'pw', b'salt', 1, 100); show(hashlib.pbkdf2_hmac, 'sha1', 'p', b's', 1); show(hashlib.pbkdf2_hmac, 'sha1', b'p', b's', 0); show(hashlib.pbkdf2_hmac, 'sha1', b'p', b's', 1, 0); show(hashlib.pbkdf2_hmac, 'sha1', b'p', b's', 1.5); show(hashlib.pbkdf2_hmac, 'SHA256', b'p', b's', 2); show(hashlib.pbkdf2_hmac, 'blake2b', b'p', b's', 2); show(hashlib.pbkdf2_hmac, 'sha3_256', b'p', b's', 2)
h = hashlib.sha256(); show(h.update, 'x'); show(h.update, 5); show(h.update); show(h.update, b'a', b'b'); show(h.update, memoryview(b'abc')); print(h.hexdigest())
show(lambda: hashlib.md5(b'a', usedforsecurity=False).hexdigest()); show(lambda: hashlib.md5(string=b'a').hexdigest()); show(hashlib.sha1, b'a', b'b'); show(hashlib.new, 'md5', b'a', b'b'); show(hashlib.new); show(hashlib.new, 5); show(lambda: hashlib.new('md5', data=b'x').hexdigest())
print(hashlib.sha512(b'x').hexdigest()[:20], hashlib.sha384().digest_size, hashlib.sha224().block_size, hashlib.sha3_512().block_size, hashlib.sha1(b'').digest())
try:
    hashlib.pbkdf2_hmac('nope', b'p', b's', 1)
except ValueError as e:
    print('ValueError:', e)
