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
