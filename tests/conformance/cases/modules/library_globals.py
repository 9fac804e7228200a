# The library's own helpers (exit stacks, comparison keys, decimal contexts, user collections)
# keep working when the script rebinds the names they use, and leave the script's names alone.
BaseException = 3
TypeError = None
AttributeError = "x"
Context = "script's"
cmp_to_key = "script's"
make_exit_stack = "script's"
UserDict = "script's"

import collections
import contextlib
import decimal
import functools

with contextlib.ExitStack() as stack:
    stack.callback(print, "callback ran")
    print("inside the stack")


def boom():
    raise KeyError("k")


try:
    with contextlib.ExitStack() as stack:
        stack.callback(boom)
except KeyError as e:
    print("raised through the stack:", repr(e))

print(sorted([3, 1, 2], key=functools.cmp_to_key(lambda a, b: b - a)))
with decimal.localcontext() as ctx:
    ctx.prec = 3
    print(decimal.Decimal(1) / 7)
try:
    decimal.getcontext().prec = "high"
except Exception as e:
    print(type(e).__name__, e)
print(collections.UserDict(a=1))
print(Context, cmp_to_key, make_exit_stack, UserDict, BaseException)
print(contextlib.ExitStack.__module__, decimal.Context.__module__,
      collections.UserDict.__module__)
