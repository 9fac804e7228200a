# Lengths of strs built from text of every UTF-8 width, at sizes around the eight-byte steps
# the count takes, and of what splitting, joining, slicing and case mapping make of them.
import random

random.seed(5)
alphabet = "aZ9 ~\x7f\x80é߿ࠀ€\uffff𐀀😀\U0010ffff"
rows = []
for n in list(range(0, 34)) + [63, 64, 65, 1000]:
    s = "".join(random.choice(alphabet) for _ in range(n))
    t = s.encode().decode()
    parts = t.split("a")
    rows.append((len(t), len(t[3:]), len(t[::2]), t == s, len(t.upper()), len(t.lower()),
                 [len(p) for p in parts][:4], len("|".join(parts)), len(f"{t}{t}"), len(t * 3)))
print(rows)
