# base64 and hashlib take any bytes-like argument; altchars are read as CPython translates them.
import hashlib, base64
h = hashlib.sha256()
for a in [memoryview(b"a"), bytearray(b"b"), "c", 1]:
    try: h.update(a); print(h.hexdigest()[:8])
    except Exception as e: print(type(e).__name__, e)
for f in [lambda: base64.urlsafe_b64decode("+/8="), lambda: base64.urlsafe_b64decode("-_8="), lambda: base64.b64decode(b"+/==", altchars=b"-_"),
          lambda: base64.b64encode(b"ab", altchars=b"-"), lambda: base64.b64encode(b"\xfb\xff", altchars="-_"), lambda: base64.b64decode("ab", altchars=bytearray(b"-")),
          lambda: base64.b64decode("Y-Q=", altchars=b"-_", validate=True), lambda: base64.encodebytes("x"), lambda: base64.decodebytes(1),
          lambda: base64.encodebytes(memoryview(b"ab")), lambda: base64.b32encode(memoryview(b"ab")), lambda: base64.b16encode(memoryview(b"ab"))]:
    try: print(f())
    except Exception as e: print(type(e).__name__, e)
