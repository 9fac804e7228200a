# Slices whose steps are near the int64 range read, store and delete the items they cover.
import sys
xs = list(range(20)); b = bytearray(range(20))
for st in (sys.maxsize, -sys.maxsize, 7, -7, sys.maxsize - 1):
    print(xs[::st], xs[3::st], xs[-2::st], bytes(b[::st]), tuple(xs)[1::st])
    ys = xs[:]; ys[::st] = [99] * len(ys[::st]); print(ys)
    c = bytearray(b); c[::st] = bytes(len(c[::st])); print(bytes(c))
    d = bytearray(b); del d[::st]; print(len(d))
    e = xs[:]; del e[::st]; print(e)
for st in (sys.maxsize, -sys.maxsize, 7, -7):
    print('abcdefghij'[::st], 'ab\u00e9cd\u4e2d'[::st], b'abcdefghij'[::st], bytearray(b'abcdefghij')[1::st])
