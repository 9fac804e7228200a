# Reversals in place of lists, bytearrays and arrays of every item size, odd and even lengths,
# and stores into extended slices, as CPython gives them.
import array

for n in (0, 1, 2, 5, 6):
    xs = list(range(n))
    xs.reverse()
    b = bytearray(range(n))
    b.reverse()
    print(n, xs, b)
    for code in 'bBhHiIlLqQfd':
        a = array.array(code, range(n))
        a.reverse()
        print(' ', code, a.tolist())
xs = list(range(10))
xs[::2] = 'abcde'
xs[::-3] = (7, 8, 9, 10)
print(xs)
try:
    xs[::2] = [1, 2]
except ValueError as e:
    print(e)
xs[1::4] = [None, None, None]
print(xs)
