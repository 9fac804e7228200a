# json.loads drops a byte-order mark from bytes and refuses one at the start of a str.
import json
for t in ["\ufeff[1]", b"\xef\xbb\xbf[1]", bytearray(b"\xef\xbb\xbf{}"), b"\xef\xbb", "[\ufeff]"]:
    try: print(json.loads(t))
    except Exception as e: print(type(e).__name__, e, getattr(e, "pos", None))
