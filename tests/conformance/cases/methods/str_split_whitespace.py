# split() and rsplit() at whitespace runs, ASCII and not, with every maxsplit shape.
texts = ['', '   ', ' a  b\tc\n', 'alpha beta gamma delta', '\x1c x\x1fy \x85z\u3000w ', 'héllo  wörld ', 'a\u2028b c']
for t in texts:
    for m in (-1, 0, 1, 2):
        print(repr(t), m, t.split(None, m), t.rsplit(maxsplit=m))
# Texts of more parts than are made at once, ending at every maxsplit around those counts.
long_texts = ["x " * 70, " ".join(str(i) for i in range(200)) + "  ", "  w" * 129]
for t in long_texts:
    for m in (-1, 63, 64, 65, 127, 128, 129, 500):
        parts = t.split(None, m)
        print(len(parts), parts[:2], parts[-2:])
# Words read eight bytes at a time: each whitespace byte and each control byte below 0x21 that is
# not whitespace, at every place of a word of eight and around it, and a word past 64 KiB.
for c in "\t\n\x0b\x0c\r\x1c\x1d\x1e\x1f \x00\x01\x08\x0e\x1b!":
    found = []
    for at in range(18):
        t = "abcdefghijklmnopqrs"[:at] + c + "tuvwxyz0123456789"
        found.append([len(p) for p in t.split()])
    print(repr(c), found, ("ab" + c + "cdefghij" + c * 2 + "k").split())
big = "q" * 70000 + "\x1f" + "r" * 9
print([len(p) for p in big.split()], [len(p) for p in big.split(None, 0)])
