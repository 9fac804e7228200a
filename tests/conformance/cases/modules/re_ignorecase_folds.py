# Case-insensitive matching of every cased letter below U+3000 finds the letters Python's does.
import re
cased = "".join(chr(c) for c in range(0x3000) if chr(c).lower() != chr(c) or chr(c).upper() != chr(c) or c in (0x130, 0x131, 0x17f, 0x212a, 0x3c2, 0x1e9e, 0xdf))
diff = []
for ch in cased:
    got = re.findall("(?i)" + re.escape(ch), cased)
    diff.append(f"{ord(ch):x}:" + "".join(f"{ord(g):x}," for g in got))
print(len(cased))
print("\n".join(diff))
