# sys.setrecursionlimit sets the program's own limit, which getrecursionlimit reads back; calls
# past it raise RecursionError; its arguments are checked as CPython checks them.
import sys

print(sys.getrecursionlimit())
sys.setrecursionlimit(60)
print(sys.getrecursionlimit())


def depth(n):
    try:
        return depth(n + 1)
    except RecursionError:
        return n


print(depth(0))
sys.setrecursionlimit(200)
print(depth(0), sys.getrecursionlimit())
for bad in (0, -5, 2.5, "10", 2**40, True):
    try:
        sys.setrecursionlimit(bad)
    except (ValueError, TypeError, OverflowError, RecursionError) as e:
        print(type(e).__name__, e)


def too_low():
    sys.setrecursionlimit(3)


try:
    too_low()
except RecursionError as e:
    print(e)
try:
    sys.setrecursionlimit()
except TypeError as e:
    print(e)
print(sys.getrecursionlimit())
sys.setrecursionlimit(1000)
print(sys.getrecursionlimit())
