import io
with io.StringIO() as s:
    s.write("hi")
    print(s.getvalue())
try:
    s.getvalue()
except ValueError as e:
    print("closed:", type(e).__name__)
try:
    with s:
        pass
except ValueError as e:
    print("enter", e)
