# StringIO.newlines: the line ends written, in the modes that track them.
import io
for nl in (None, '', '\n', '\r', '\r\n'):
    s = io.StringIO('x\r\ny', newline=nl); a = s.newlines; s.write('\r'); b = s.newlines; s.write('\n\n'); print(repr(nl), repr(a), repr(b), repr(s.newlines))
s = io.StringIO(newline=None); print(s.newlines); s.write('a\n'); print(repr(s.newlines)); s.write('\r'); print(s.newlines); s.write('\n'); print(s.newlines)
s.close()
try: print(s.newlines)
except Exception as e: print(type(e).__name__, e)
print(io.StringIO().newlines)
