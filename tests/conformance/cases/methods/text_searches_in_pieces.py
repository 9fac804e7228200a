# Searches over texts longer than one piece of the charged walk, with matches on either side
# of the piece boundaries, non-ASCII and astral text, windows, and the bytes of the same texts.
texts = ['', 'a', 'abcabc', '\xe9a\xe9\xe9a', 'x\xe9' * 1500 + 'needle' + '\u20ac' * 700 + 'ab' * 600 + 'needle' + '\U0001f600' * 3,
         'ab' * 3000, 'a' * 2100 + 'b']
needles = ['', 'a', 'b', '\xe9', '\xe9a', 'needle', 'ab' * 20, 'a' * 20 + 'b', 'zz', '\U0001f600', '\u20acab']
out = []
for t in texts:
    for n in needles:
        out.append((t.find(n), t.rfind(n), t.count(n), n in t, len(t.split(n)) if n else 0,
                    len(t.rsplit(n, 3)) if n else 0, t.partition(n)[0][-3:] if n else 0,
                    t.rpartition(n)[2][:3] if n else 0, len(t.replace(n, '<>')),
                    t.find(n, 3, -2), t.rfind(n, 3, -2), t.find(n, 2000), t.rfind(n, 0, 2500)))
        b, bn = t.encode(), n.encode()
        out.append((b.find(bn), b.rfind(bn), b.count(bn), bn in b, len(b.split(bn)) if bn else 0,
                    len(b.rsplit(bn, 2)) if bn else 0, b.partition(bn)[0][-3:] if bn else 0,
                    b.rpartition(bn)[2][:3] if bn else 0, len(b.replace(bn, b'<>')), b.rfind(bn, 5, 3000)))
for row in out:
    print(row)
