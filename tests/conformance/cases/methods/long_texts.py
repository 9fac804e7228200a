# Encoding, number parsing, format and json of texts longer than a work chunk, with the characters
# to escape or map falling on and around the 1024-byte boundaries.
import hashlib
texts = ["a" * 1023 + "é" + "b" * 1030 + "€" * 400 + "𝐀x" * 300, "é" * 3000 + "\t\n\\" + "é\x00" * 700,
         ("ab" * 511 + "\x7f") * 3 + "ÿ" * 2000]
for t in texts:
    for enc in ["latin-1", "ascii", "utf-8", "utf-16", "utf-32-be", "unicode_escape", "raw_unicode_escape"]:
        for errors in ["strict", "ignore", "replace", "backslashreplace", "xmlcharrefreplace"]:
            try:
                r = t.encode(enc, errors)
                print(enc, errors, len(r), hashlib.sha256(r).hexdigest()[:16], r[1015:1040])
            except UnicodeEncodeError as e:
                print(enc, errors, e.start, e.end, e.reason)
for s in [" " * 2000 + "1" * 1500 + ".5", "\u3000" * 700 + "١٢٣" * 500 + "e-1500", "1_0" * 800,
          "1" * 1023 + "\x7f", "1" * 1023 + "é", "\u00a0" * 1500 + "inf", "-" + "0" * 5000 + "1e5000"]:
    try:
        print(repr(float(s)))
    except ValueError as e:
        print(len(str(e)))
for t in ["a" * 1022 + "{{}}" + "b" * 1030 + "{}" + "é" * 600 + "{!r:>{}}" + "c" * 2000, "é" * 1023 + "{" + "{" * 3]:
    try:
        r = t.format("x", "y", 5)
        print(len(r), r[1015:1040], r[-20:])
    except (ValueError, IndexError) as e:
        print(type(e).__name__, e)
import json
for t in texts + ["\x7f" * 1100 + '"\\' * 600 + "\U0001f600" * 400]:
    for ensure_ascii in [True, False]:
        d = json.dumps(t, ensure_ascii=ensure_ascii)
        print(len(d), hashlib.sha256(d.encode("utf-8", "surrogatepass")).hexdigest()[:16], json.loads(d) == t)
for doc in ['"' + "a" * 1500 + "\\u00e9" * 300 + "b" * 1024 + '"', '"' + "é" * 1030 + "\x01" + '"', '"' + "a" * 3000]:
    try:
        print(len(json.loads(doc)))
    except json.JSONDecodeError as e:
        print(e)
import re
for t in texts + ["a" * 1023 + ".*" * 700 + "\x00" * 1025]:
    e = re.escape(t)
    print(len(e), e[1015:1040], re.fullmatch(e, t) is not None, re.escape(t.encode("utf-8"))[1020:1030])
import struct
b = bytes(range(256)) * 40
print(memoryview(b) == memoryview(bytearray(b)), memoryview(b)[::2] == memoryview(b)[1::2], memoryview(b)[::256] == memoryview(b"\x00" * 40))
c = bytearray(b)
c[5000] = 1
print(memoryview(b) == c, memoryview(b).cast("h") == memoryview(c).cast("h"), memoryview(b)[:5000].cast("i") == memoryview(b)[:5000].cast("i"))
r = struct.unpack("<1500h3s2000B", b[:3000 + 3 + 2000])
print(len(r), r[1498:1502], sum(r[1501:]), struct.pack("<1500h3s2000B", *r) == b[:5003])
for s in ["1_2" * 1000, " " * 1500 + "0x" + "f_f" * 500 + " " * 10, "9" * 4300, "9" * 4301, "1__2" + "3" * 2000,
          "0" * 3000, "0b" + "1" * 3000 + "_", "-" + "7" * 4000 + "a"]:
    try:
        n = int(s, 0) if s.lstrip().startswith(("0x", "0b")) else int(s)
        print(n % 1000003, n.bit_length())
    except ValueError as e:
        print(str(e)[:80])
