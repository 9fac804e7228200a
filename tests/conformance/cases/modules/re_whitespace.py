# \s and \S are Python's whitespace (str.isspace), outside classes and in them, and ASCII's under re.A.
import re
ws = "".join(chr(c) for c in range(0x3100) if chr(c).isspace())
other = "".join(chr(c) for c in range(0x3100) if not chr(c).isspace())
for p in [r"\s", r"\S", r"[\s]", r"[\sa]", r"[^\s]", r"(?a)\s", r"(?a)[\s]", r"\s+", r"[\s\d]", r"\s{70000}"]:
    print(p, len(re.findall(p, ws)), len(re.findall(p, other)))
print(re.split(r"\s+", "a\x1cb\x1fc d"), re.sub(r"\s", "_", "a\x1d\u2028b"))
