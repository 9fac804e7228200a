# The constructors carry OpenSSL's names; an unknown digest for pbkdf2_hmac raises the
# ValueError subclass UnsupportedDigestmodError.
import hashlib
from hashlib import sha256

for name in ("md5", "sha1", "sha224", "sha256", "sha384", "sha512", "sha3_224", "sha3_256",
             "sha3_384", "sha3_512", "shake_128", "shake_256"):
    f = getattr(hashlib, name)
    print(name, f.__name__, f.__qualname__, repr(f), f(b"abc").name)
print(sha256 is hashlib.sha256, sha256(b"x").hexdigest()[:16])
print(hasattr(hashlib, "openssl_md5"), hashlib.pbkdf2_hmac.__name__)

try:
    hashlib.pbkdf2_hmac("nope", b"password", b"salt", 1)
except ValueError as e:
    print(type(e), type(e).__name__, type(e).__module__, e)
try:
    hashlib.new("nope")
except ValueError as e:
    print(type(e), e)
