# The default repr names the class with its module and qualified name; where CPython shows an
# address, the sandbox shows a number that is the object's id in hex, as CPython's is.
import re


class Plain:
    class Inner:
        pass

    def method(self):
        pass


def factory():
    class Local:
        pass

    return Local()


def shape(text):
    return re.sub(r" at 0x[0-9a-f]+", " at ADDR", text)


p = Plain()
for value in [p, Plain.Inner(), factory(), object(), [p], {"k": p}, p.method]:
    print(shape(repr(value)), shape(str(value)))
print(repr(p) == f"<__main__.Plain object at {hex(id(p))}>", repr(p) == repr(p), repr(p) != repr(Plain()))
print(shape(f"{p}"), shape("%s" % p), shape(format(p)))
