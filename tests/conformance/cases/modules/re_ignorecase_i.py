# Case-insensitive Unicode matching takes i, I, U+0130 and U+0131 as one letter, as Python's does.
import re
for p in ["(?i)i", "(?i)I", "(?i)[i]", "(?i)[a-z]", "(?i)\u0130", "(?i)\u0131", "(?i)[h-j]", "(?i)[^i]", "(?i)[^a-z]", "i", "[a-z]", "(?ai)i", "(?i)[\u0100-\u0140]", "(?i)xi"]:
    r = re.compile(p)
    hits = [c for c in range(0x300) if r.match(chr(c))]
    print(repr(p), len(hits), [hex(c) for c in hits if c in (0x49, 0x69, 0x130, 0x131)])
print(re.findall("(?i)istanbul", "İSTANBUL ıstanbul Istanbul"), re.sub("(?i)i", "_", "iIİı"))
