# Slices and indexes of non-ASCII text (found by walking from either end) and the hashes of
# text in each of CPython's storage widths, short and past a few word-sized pieces.
texts = ["", "a", "\xe9", "ab\xe9c\u20acd\U0001f600e", "\U0001f600" * 5,
         "x\xe9" * 700 + "\u20ac" * 600 + "q" * 50, "\udc80a\xe9"]
bounds = [None, 0, 1, 2, -1, -3, 5, 1200, -1300, 1999, -10**9, 10**9]
steps = [None, 1, 2, 3, -1, -2, -7, 500]
for t in texts:
    picked = [t[a:b:s] for a in bounds for b in bounds for s in steps]
    print(len(t), sum(map(len, picked)), hash(tuple(picked)))
    print([t[i] for i in range(-len(t), len(t), max(1, len(t) // 9))])
    for i in (len(t), -len(t) - 1):
        try:
            t[i]
        except IndexError as e:
            print("IndexError", e)

samples = ["", "a", "ab", "abcdefgh", "abcdefghi", "\xe9", "a\xe9", "\xe9" * 7, "\xe9" * 8 + "abc",
           "x" * 3 + "\xe9" * 40 + "yz" * 33, "\x80\xff" * 9, "\u20ac", "a\u20ac\xe9" * 50,
           "\U0001f600", "a\U0001f600\xe9\u20ac" * 300, "\xe9" * 3000, "abc" * 1000 + "\xe9",
           "\ud800", "a\udfff\xe9", "\xe9a" * 2000 + "\xff"]
print([hash(s) for s in samples])
print([hash(s.encode("utf-8", "surrogatepass")) for s in samples])
