class MyEG(ExceptionGroup): pass
class MyB(BaseExceptionGroup): pass
tests = [lambda: ExceptionGroup("m"), lambda: ExceptionGroup(1, [ValueError()]), lambda: ExceptionGroup("m", 5),
 lambda: ExceptionGroup("m", []), lambda: ExceptionGroup("m", [1]), lambda: ExceptionGroup("m", [KeyboardInterrupt()]),
 lambda: MyEG("m", [KeyboardInterrupt()]), lambda: BaseExceptionGroup("m", [ValueError()]), lambda: BaseExceptionGroup("m", [KeyboardInterrupt()]),
 lambda: MyB("m", [ValueError()]), lambda: ExceptionGroup("m", (ValueError(),)), lambda: ExceptionGroup("m", [ValueError()], 3),
 lambda: ExceptionGroup("m", {ValueError()}), lambda: ExceptionGroup("m", "ab")]
for t in tests:
    try:
        e = t(); print(type(e).__name__, repr(e), str(e), e.args, e.message, e.exceptions)
    except Exception as x: print("ERR", type(x).__name__, x)
e = ExceptionGroup("m", [ValueError(1), TypeError(2), ExceptionGroup("n", [KeyError(3)])])
print(e.split(ValueError))
print(e.split(lambda x: isinstance(x, (KeyError, TypeError))))
print(e.subgroup(LookupError), e.subgroup(OSError))
print(e.split(Exception))
d = e.derive([ValueError(5)]); print(repr(d), d.__cause__)
e.add_note("hi"); print(e.__notes__)
try: e.add_note(5)
except Exception as x: print(type(x).__name__, x)
print(ValueError(1).with_traceback(None))
try: ValueError(1).with_traceback(5)
except Exception as x: print(type(x).__name__, x)
try: ValueError(1).split(ValueError)
except Exception as x: print(type(x).__name__, x)
try: e.split(5)
except Exception as x: print(type(x).__name__, x)
try: e.split()
except Exception as x: print(type(x).__name__, x)
e.__cause__ = KeyError(); s,r = e.split(ValueError); print(repr(s.__cause__), s.__notes__, s.__notes__ is e.__notes__)
m = MyEG("q", [ValueError(1), TypeError(2)]); print(repr(m.split(ValueError)), repr(m.subgroup(MyEG)))
print(repr(ExceptionGroup("m", [ValueError(1)])), repr(MyEG("q", [ValueError(1)])))
for f in [lambda: ValueError().with_traceback(), lambda: ValueError().add_note(), lambda: ExceptionGroup("m",[ValueError()]).subgroup(), lambda: ExceptionGroup("m",[ValueError()]).derive(), lambda: ExceptionGroup("m",[ValueError()]).derive(5), lambda: ExceptionGroup("m",[ValueError()]).derive([])]:
    try: print(repr(f()))
    except Exception as x: print(type(x).__name__, x)
e = ValueError(); e.__notes__ = 5
try: e.add_note("x")
except Exception as x: print(type(x).__name__, x)
try: ValueError().__notes__
except Exception as x: print(type(x).__name__, x)
print(ValueError().__traceback__)
