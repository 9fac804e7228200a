# io.StringIO positions count code points of non-ASCII text through writes, reads, seeks and
# truncations, as each one goes on from where the last ended.
import io

s = io.StringIO()
for k in range(2000):
    s.write("caf\xe9 %d\n" % k)
v = s.getvalue()
s.seek(0)
lines = sum(1 for line in s)
s.seek(0)
pieces = 0
for _ in range(10**4):
    if not s.read(7):
        break
    pieces += 1
print(lines, pieces, len(v), s.tell(), repr(s.read()), s.seek(3), repr(s.read(5)), s.truncate(),
      repr(s.getvalue()[-3:]), s.write("\xe9\xe9"), repr(s.getvalue()[:12]))
s = io.StringIO("\xe9a\xe9b")
print(s.read(1), s.read(2), s.tell(), s.seek(1), s.write("XYZ"), repr(s.getvalue()), s.read(),
      s.seek(0), s.read(2), s.seek(10), s.write("q"), repr(s.getvalue()), s.seek(2),
      s.truncate(), repr(s.read()), s.seek(0), repr(s.read()))
s = io.StringIO("\u20ac1\n\u20ac2\n\u20ac3")
print(s.readline(), s.tell(), s.write("\U0001f600"), s.readline(1), repr(s.getvalue()), s.seek(4),
      s.readlines(), s.seek(1), s.truncate(5), repr(s.read()), s.write("z"), repr(s.getvalue()))
