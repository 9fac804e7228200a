# hashlib: the sha3 constructors and pbkdf2_hmac, with CPython's argument errors.
import hashlib
for f in [lambda: hashlib.pbkdf2_hmac('sha256', b'p', b's', 0), lambda: hashlib.pbkdf2_hmac('sha256', b'p', b's', 1, 0), lambda: hashlib.pbkdf2_hmac('nope', b'p', b's', 1), lambda: hashlib.pbkdf2_hmac('sha256', 'p', b's', 1), lambda: hashlib.pbkdf2_hmac('sha256', b'p', 's', 1), lambda: hashlib.pbkdf2_hmac('sha256', b'p', b's', 2**31), lambda: hashlib.pbkdf2_hmac('sha256', b'p', b's', 1.5), lambda: hashlib.pbkdf2_hmac(b'sha256', b'p', b's', 1), lambda: hashlib.pbkdf2_hmac('SHA256', b'p', b's', 1, 3), lambda: hashlib.pbkdf2_hmac('sha256', b'p', b's', 1, 2**31), lambda: hashlib.pbkdf2_hmac('sha256', bytearray(b'p'), memoryview(b's'), 2, dklen=None).hex(), lambda: hashlib.pbkdf2_hmac(hash_name='md5', password=b'', salt=b'', iterations=3).hex(), lambda: hashlib.pbkdf2_hmac('sha3_256', b'p', b's', 5).hex(), lambda: hashlib.pbkdf2_hmac('sha512', b'p'*200, b's', 5, 100).hex(), lambda: hashlib.pbkdf2_hmac('sha1', b'password', b'salt', 4096, 20).hex(), lambda: hashlib.pbkdf2_hmac('blake2b', b'k', b's', 3, 70).hex()]:
  try: print(f())
  except Exception as e: print(type(e).__name__ if not isinstance(e, ValueError) else 'ValueError', e)
print(hashlib.sha3_256(b'a').hexdigest()[:8], hashlib.sha3_224().name, hashlib.sha3_512(string=b'x').hexdigest()[:6], hashlib.sha3_384(b'').digest_size)
try: hashlib.sha3_256(data=b'x')
except Exception as e: print(type(e).__name__, e)
