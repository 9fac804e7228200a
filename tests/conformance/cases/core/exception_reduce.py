# BaseException.__reduce__ and its ImportError and OSError forms: the class, the arguments and
# the state of the attributes a program set.
class Mine(ValueError):
    pass


def show(call):
    try:
        print(repr(call()))
    except Exception as e:
        print(type(e).__name__, e)


mine = Mine(1)
mine.extra = 2
named = ImportError("m", name="n", path="p")
named.z = 1
other = ValueError()
other.name = "q"
syntax = SyntaxError("a", ("f", 1, 2, "t"))
syntax.q = 1
for call in [
    lambda: KeyError("k").__reduce__(), lambda: ValueError(1, 2).__reduce__(),
    lambda: mine.__reduce__(), lambda: named.__reduce__(), lambda: ImportError("m").__reduce__(),
    lambda: OSError(1, "x").__reduce__(), lambda: OSError(2, "x", "f").__reduce__(),
    lambda: OSError(2, "x", "f", None, "g").__reduce__(), lambda: NameError("a", name="b").__reduce__(),
    lambda: other.__reduce__(), lambda: syntax.__reduce__(), lambda: ValueError().__reduce__(1),
    lambda: ImportError().__reduce__(1), lambda: ExceptionGroup("g", [ValueError(1)]).__reduce__(),
]:
    show(call)
