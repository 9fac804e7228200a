import io
from contextlib import redirect_stdout
a = io.StringIO()
b = io.StringIO()
with redirect_stdout(a) as f:
    print("into a", f is a)
    with redirect_stdout(b):
        print("into b")
    print("a again")
print("captured")
print(repr(a.getvalue()), repr(b.getvalue()))
try:
    with redirect_stdout(b):
        print("before failure")
        1 / 0
except ZeroDivisionError:
    print("restored after failure")
print(repr(b.getvalue()))
