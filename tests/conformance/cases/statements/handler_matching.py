# Which handler takes which exception: the builtin hierarchy, user classes, tuples, groups.
class AppError(LookupError):
    pass


class DeepError(AppError):
    pass


def first_handler(exc):
    try:
        raise exc
    except (KeyError, IndexError):
        return "KeyError/IndexError"
    except LookupError:
        return "LookupError"
    except (ArithmeticError, OSError):
        return "ArithmeticError/OSError"
    except NameError:
        return "NameError"
    except Exception:
        return "Exception"
    except BaseException:
        return "BaseException"


for exc in [KeyError("k"), DeepError("d"), AppError, ZeroDivisionError, ConnectionResetError,
            FileNotFoundError("f"), UnboundLocalError("u"), NotImplementedError, RecursionError,
            StopAsyncIteration, EOFError, MemoryError, BufferError, SystemError, ReferenceError,
            UnicodeDecodeError("utf-8", b"\xff", 0, 1, "bad"), ModuleNotFoundError,
            TabError, TimeoutError, GeneratorExit, SystemExit(3), KeyboardInterrupt,
            ExceptionGroup("g", [ValueError()]), BaseExceptionGroup("b", [KeyboardInterrupt()])]:
    print(type(exc).__name__ if not isinstance(exc, type) else exc.__name__, "->",
          first_handler(exc))

for child, parent in [(DeepError, LookupError), (ExceptionGroup, Exception),
                      (ExceptionGroup, BaseExceptionGroup), (BaseExceptionGroup, Exception),
                      (UnboundLocalError, NameError), (StopAsyncIteration, Exception),
                      (GeneratorExit, Exception), (TimeoutError, OSError), (IOError, OSError)]:
    print(child.__name__, parent.__name__, issubclass(child, parent))

# A bad handler is refused when it is tested, even after a matching entry of its tuple.
for handler in ["ValueError", 5, (ValueError, 5), (KeyError, (ValueError,))]:
    try:
        try:
            raise ValueError("v")
        except handler:
            print("caught by", handler)
    except TypeError as e:
        print("TypeError:", e, "| context:", repr(e.__context__))

# A handler after the one that matched is never evaluated.
try:
    raise KeyError(1)
except KeyError:
    print("first")
except undefined_name:
    print("never")
