# The fields of SyntaxError and ImportError built by a script or raised by an import, and
# SyntaxError's text form from them.
def show(call):
    try:
        print(repr(call()))
    except Exception as e:
        print(type(e).__name__, e)


FIELDS = ("msg", "filename", "lineno", "offset", "text", "end_lineno", "end_offset",
          "print_file_and_line")
for args in [("m", ("f", 1, 2, "x", 1, 3)), ("m",), ("m", ("dir/f.py", 1, 2, "x")), (),
             ("m", (None, 3, None, None)), ("m", (None, None, None, None)),
             ("m", ("f", None, None, None)), ("m", ("f", True, None, None)), ("a", "b", "c"),
             ("m", ["f", 7, 1, "src", 7, 4])]:
    e = SyntaxError(*args)
    print([getattr(e, name) for name in FIELDS], str(e), e.args)
show(lambda: SyntaxError("m", 5))
show(lambda: SyntaxError("m", (1, 2)))
show(lambda: SyntaxError("m", (1, 2, 3, 4, 5, 6, 7)))
show(lambda: str(IndentationError("m", ("f", 2, 1, "x", 2, 2))))
e = SyntaxError("m", ("f", 1, 2, "x", 1, 3))
e.msg = "changed"
e.lineno = 9
print(str(e), e.msg, e.lineno)


class Mine(SyntaxError):
    pass


print(str(Mine("m", ("g.py", 4, 1, "y"))), Mine("m").filename)

for args, keywords in [(("a",), {}), (("a", "b"), {}), ((), {}), (("a",), {"name": "n"}),
                       (("a",), {"path": "p"})]:
    e = ImportError(*args, **keywords)
    print(e.msg, e.name, e.path, str(e))
print(ModuleNotFoundError("gone").msg)
try:
    import nosuchmodule
except ImportError as e:
    print(type(e).__name__, e.msg, e.name, e.path)
try:
    from math import nosuchname
except ImportError as e:
    print(type(e).__name__, e.msg.split(" (")[0], e.name)
