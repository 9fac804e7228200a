# re.error and json.JSONDecodeError called by the program carry the attributes the modules' own errors do.
import json, re
e = json.JSONDecodeError("bad", "ab\ncd", 4)
print(str(e), e.msg, e.pos, e.lineno, e.colno, e.doc)
e = re.error("bad", "ab\ncd", 4)
print(str(e), e.msg, e.pos, e.lineno, e.colno, e.pattern)
e = re.error("bad")
print(str(e), e.msg, e.pos, e.lineno, e.colno, e.pattern)
for f in [lambda: json.JSONDecodeError('a'), lambda: json.JSONDecodeError('a','b'), lambda: json.JSONDecodeError('a','b',1,2), lambda: re.error(), lambda: re.error('a', None, 3).pos, lambda: str(re.error(5, 'ab', 1)), lambda: re.error('a','b','c'),
          lambda: (re.error('x', 'a\nb', 3).args, re.error('x', 'a\nb', 3).colno), lambda: json.JSONDecodeError('m', 'é\nx', 3).args, lambda: json.JSONDecodeError('m', 'é\nx', 3).colno]:
    try: print(repr(f()))
    except Exception as e: print(type(e).__name__, e)
try:
    raise re.error("boom", "abc", 1)
except re.error as e:
    print("caught", e, e.pos, isinstance(e, Exception))
try:
    raise json.JSONDecodeError("boom", "abc", 1)
except ValueError as e:
    print("caught", e, e.pos)
