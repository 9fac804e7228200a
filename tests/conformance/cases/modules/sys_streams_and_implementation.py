# sys.implementation is CPython 3.11's; the streams read as CPython's text streams; `print >>`
# gets CPython's hint.
import sys
print(sys.implementation)
print(type(sys.implementation), type(sys.implementation).__name__)
print(sys.implementation.name, sys.implementation.cache_tag, sys.implementation.version, sys.implementation.hexversion)
print(sys.implementation.version.major, sys.implementation.version >= (3, 11), sys.implementation == sys.implementation)
print(sys.hexversion == sys.implementation.hexversion)
print(str(sys.stdout), type(sys.stdout), repr(sys.stderr), str(sys.stdin), type(sys.stdin))
print(type(sys.stdout).__name__, type(sys.stdout) is type(sys.stderr))
try: print >> sys.stderr
except TypeError as e: print(e)
try: print >> 1
except TypeError as e: print(e)
try: print >> sys.stderr, 'x'
except TypeError as e: print(e)
try: max >> 1
except TypeError as e: print(e)
x = print
try: x >>= 1
except TypeError as e: print(e)
print(f"{sys.stdout}")
