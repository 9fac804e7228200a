import io

with io.StringIO() as s:
    s.write("hi")
    print(s.getvalue(), s.closed)
print(s.closed)
try:
    with s:
        pass
except ValueError as e:
    print("entering a closed stream:", e)
