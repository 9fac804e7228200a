# Look-behind widths as CPython measures them (capped widths, too much behind), and references to groups of the same look-behind.
import re
for p in ["(?<=(?:a{4294967294}){4294967294})", "(?<=a{2}|bb)c", "(?<=(a)\\1)b", "(?<=\\b)a", "(?<=^)a", "(?<=[a-z]\\d)x", "(?<=(?:ab){3})x", "(?<=a?)b", "(?<=a{0})b", "(?<=(?i)a)b"]:
    try:
        print(len(p), bool(re.compile(p)))
    except re.error as e:
        print(len(p), "error", e)
    except OverflowError as e:
        print(len(p), "OverflowError", e)
for p in [r"(?<=(a)\1)b", r"(a)(?<=\1)b", r"(?<=(?P<n>a)(?P=n))b", r"(?<=(a)(?(1)b|c))d", r"(?<=(a))(?<=\1)b", r"(?<=a(?<=(b)\1))c", r"(?<=(?:a{3}){2}|bbbbbb)c"]:
    try:
        print(p, bool(re.compile(p)))
    except re.error as e:
        print(p, "error", e)
