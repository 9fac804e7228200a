# array items of every numeric type code: ranges, kinds, and instances with __index__ or __float__,
# whose ints of any size become floats as CPython rounds them.
import array
for code in "bBhHiIlLqQfd":
    for v in [0, -1, 255, 256, 2**31, 2**63, -2**63, 2**64, 1.5, True, "a", None]:
        try:
            print(code, repr(v), array.array(code, [v]))
        except (OverflowError, TypeError, ValueError) as e:
            print(code, repr(v), type(e).__name__, e)
class Big:
    def __index__(self):
        return 2**70
class F:
    def __float__(self):
        return 1e300
for code in "iQd":
    for v in [Big(), F()]:
        try:
            print(code, array.array(code, [v]))
        except (OverflowError, TypeError) as e:
            print(code, type(e).__name__, e)
print(array.array("f", [1e300, -1e300, 3.4028235e38, 3.40282357e38, 1e-50]))
a = array.array("d", [1.0])
a[0] = F()
a.extend([F()])
a.insert(0, 2)
print(a, a.index(1e300), a.count(2.0))
try:
    a[0] = "x"
except TypeError as e:
    print(e)
class Big:
    def __index__(self):
        return 2**70
class Huge:
    def __index__(self):
        return 2**2000
print(float(Big()))
try:
    print(float(Huge()))
except OverflowError as e:
    print(e)
