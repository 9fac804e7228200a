"""The module's docstring, as `__doc__` reads it."""
# A name bound by the program shadows it; functions read it as a global.
print(__doc__)


def read_doc():
    return __doc__


print(read_doc())
print(type(__doc__).__name__, len(__doc__))
__doc__ = "rebound"
print(__doc__, read_doc())
