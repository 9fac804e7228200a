# split() and rsplit() at whitespace runs, ASCII and not, with every maxsplit shape.
texts = ['', '   ', ' a  b\tc\n', 'alpha beta gamma delta', '\x1c x\x1fy \x85z\u3000w ', 'héllo  wörld ', 'a\u2028b c']
for t in texts:
    for m in (-1, 0, 1, 2):
        print(repr(t), m, t.split(None, m), t.rsplit(maxsplit=m))
