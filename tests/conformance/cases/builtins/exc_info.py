# sys.exc_info() names the exception being handled, innermost first, in the handler and in
# what it calls, and three Nones outside any handler (the traceback is not compared).
import sys


def current():
    return sys.exc_info()[:2]


print(sys.exc_info())
try:
    raise KeyError("k")
except KeyError:
    kind, value, _ = sys.exc_info()
    print(kind, repr(value))
    try:
        1 / 0
    except ZeroDivisionError:
        print(current())
    print(current())
print(sys.exc_info())
try:
    sys.exc_info(1)
except TypeError as e:
    print(e)
