# b64decode's strict mode (validate=True or a true int): CPython's errors in its order of checks.
import base64
for s in [b"=", b"QQ==", b"QQ=", b"QQ==x", b"QQ=x=", b"QUJD=", b"QUJD==", b"QQ==\n", b"Q!Q=", b"QQ", b"QUJDRA", b"Q", b"QUJD=Q", b"QU=J", b"QUJDR===", b"QUJDRA==QQ==", b"QQ=\n=", b""]:
    for v in (True, 1, 0):
        try: print(s, v, base64.b64decode(s, validate=v))
        except Exception as e: print(s, v, e)
