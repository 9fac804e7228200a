# io.BytesIO: the methods of CPython 3.11's with their errors, open and closed, subclassed.
import io
b = io.BytesIO(b'abc\ndef\n')
print(repr(type(b)), type(b).__module__, type(b).__qualname__, type(b).__name__)
for call, fn in [
    ('b.read("x")', lambda: b.read("x")),
    ('b.seek(-1)', lambda: b.seek(-1)),
    ('b.seek(0, 3)', lambda: b.seek(0, 3)),
    ('b.seek("a")', lambda: b.seek("a")),
    ('b.truncate(-1)', lambda: b.truncate(-1)),
    ('b.write("s")', lambda: b.write("s")),
    ('io.BytesIO(1)', lambda: io.BytesIO(1)),
    ('io.BytesIO("s")', lambda: io.BytesIO("s")),
    ('b.readline("x")', lambda: b.readline("x")),
    ('b.fileno()', lambda: b.fileno()),
    ('b.seek(-1, 1)', lambda: b.seek(-1, 1)),
    ('b.seek(1, 2)', lambda: b.seek(1, 2)),
    ('b.seek(-100, 2)', lambda: b.seek(-100, 2)),
    ('b.readlines("a")', lambda: b.readlines("a")),
    ('b.writelines([1])', lambda: b.writelines([1])),
    ('b.truncate("a")', lambda: b.truncate("a")),
    ('b.seek(1.5)', lambda: b.seek(1.5)),
    ('b.read(1.5)', lambda: b.read(1.5)),
    ('b.detach()', lambda: b.detach()),
    ('io.BytesIO(initial_bytes=b"x").read()', lambda: io.BytesIO(initial_bytes=b"x").read()),
    ('io.BytesIO(b"x", 1)', lambda: io.BytesIO(b"x", 1)),
    ('b.readinto(bytearray(2))', lambda: b.readinto(bytearray(2))),
    ('b.__next__()', lambda: b.__next__()),
    ('b.read1()', lambda: b.read1()),
    ('b.tell()', lambda: b.tell()),
    ('b.read(2)', lambda: b.read(2)),
    ('b.seek(3)', lambda: b.seek(3)),
    ('b.read(2)', lambda: b.read(2)),
    ('b.readline()', lambda: b.readline()),
    ('b.readline(2)', lambda: b.readline(2)),
    ('b.seek(0)', lambda: b.seek(0)),
    ('b.readlines()', lambda: b.readlines()),
    ('b.seek(0)', lambda: b.seek(0)),
    ('b.readlines(5)', lambda: b.readlines(5)),
    ('b.seek(12)', lambda: b.seek(12)),
    ('b.write(b"XY")', lambda: b.write(b"XY")),
    ('b.getvalue()', lambda: b.getvalue()),
    ('b.truncate(4)', lambda: b.truncate(4)),
    ('b.getvalue()', lambda: b.getvalue()),
    ('b.tell()', lambda: b.tell()),
    ('b.truncate()', lambda: b.truncate()),
    ('b.getvalue()', lambda: b.getvalue()),
    ('list(io.BytesIO(b"a\\nb\\n\\nc"))', lambda: list(io.BytesIO(b"a\nb\n\nc"))),
    ('b.readable()', lambda: b.readable()),
    ('b.writable()', lambda: b.writable()),
    ('b.seekable()', lambda: b.seekable()),
    ('b.isatty()', lambda: b.isatty()),
    ('b.flush()', lambda: b.flush()),
    ('b.closed', lambda: b.closed),
    ('io.BytesIO().getvalue()', lambda: io.BytesIO().getvalue()),
    ('io.BytesIO(bytearray(b"q")).read()', lambda: io.BytesIO(bytearray(b"q")).read()),
    ('io.BytesIO(memoryview(b"mv")).read()', lambda: io.BytesIO(memoryview(b"mv")).read()),
    ('io.BytesIO(None).read()', lambda: io.BytesIO(None).read()),
    ('io.BytesIO(foo=1)', lambda: io.BytesIO(foo=1))]:
    try: print(call, '->', repr(fn()))
    except Exception as e: print(call, type(e).__name__, e)
try:
    b.fileno()
except io.UnsupportedOperation as e:
    print('caught', isinstance(e, OSError), isinstance(e, ValueError), type(e).__module__)
with io.BytesIO() as w:
    w.write(b'in with')
    print(w.getvalue())
print(w.closed)
b.close()
for call, fn in [
    ('b.read()', lambda: b.read()),
    ('b.getvalue()', lambda: b.getvalue()),
    ('b.tell()', lambda: b.tell()),
    ('b.closed', lambda: b.closed),
    ('b.write(b"x")', lambda: b.write(b"x")),
    ('b.seek(0)', lambda: b.seek(0)),
    ('b.readable()', lambda: b.readable()),
    ('b.flush()', lambda: b.flush()),
    ('b.isatty()', lambda: b.isatty()),
    ('b.close()', lambda: b.close()),
    ('b.truncate()', lambda: b.truncate()),
    ('b.readline()', lambda: b.readline()),
    ('b.readlines()', lambda: b.readlines())]:
    try: print(call, '->', repr(fn()))
    except Exception as e: print(call, type(e).__name__, e)
class Sub(io.BytesIO):
    def write(self, b):
        return super().write(b.upper())
s = Sub()
s.write(b'abc')
print(s.getvalue(), isinstance(s, io.BytesIO))
print(iter(io.BytesIO()).read())
