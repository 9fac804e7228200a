# The names hashlib's functions carry: the OpenSSL constructors come from _hashlib, blake2 from
# _blake2, and new is hashlib's own __hash_new.
import hashlib

for n in ["md5", "sha1", "sha224", "sha256", "sha384", "sha512", "sha3_224", "sha3_256",
          "sha3_384", "sha3_512", "shake_128", "shake_256", "blake2b", "blake2s", "new",
          "pbkdf2_hmac"]:
    f = getattr(hashlib, n)
    print(n, f.__module__, f.__name__, f.__qualname__)
print(repr(hashlib.md5), repr(hashlib.sha3_256))
