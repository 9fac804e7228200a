# StringIO's newline modes: what is stored, where lines end, and the size arguments.
from io import StringIO
for nl in [None, '', '\n', '\r', '\r\n']:
    s = StringIO('a\r\nb\rc\nd\r', newline=nl); print(repr(nl), repr(s.getvalue()), s.readlines())
    s.seek(0); print([s.readline(1) for _ in range(3)], s.tell())
    s = StringIO(newline=nl); print(s.write('x\ny\r\nz\r'), s.tell(), repr(s.getvalue()), list(StringIO(s.getvalue(), newline=nl)))
for bad in ['x', 1, '\n\n']:
    try: StringIO('', newline=bad)
    except Exception as e: print(type(e).__name__, e)
for m in ['read', 'readline', 'readlines', 'truncate']:
    try: getattr(StringIO('a'), m)('a')
    except Exception as e: print(type(e).__name__, e)
