def run(f):
    try: f()
    except BaseException as e:
        print(type(e).__name__, repr(e), "cause", repr(e.__cause__), "ctx", repr(e.__context__), e.__suppress_context__)
class MyErr(Exception): pass
class NotExc: pass
def a(): raise MyErr
def b(): raise ValueError("x") from KeyError
def c(): raise ValueError("x") from None
def d():
    e = ValueError("kept"); e.__cause__ = KeyError("k")
    raise e
def e_():
    try: raise KeyError("inner")
    except KeyError: raise ValueError("outer")
def f():
    try: raise KeyError("inner")
    except KeyError as k: raise ValueError("outer") from k
def g():
    try: raise ValueError("x") from 5
    except TypeError as t: print("TE", t); raise
def h():
    try: raise NotExc
    except TypeError as t: print("TE2")
    try: raise NotExc()
    except TypeError as t: print("TE3")
def i():
    try: raise ValueError
    except (ValueError, 5): pass
def j():
    try: raise ValueError
    except (KeyError, (ValueError,)): pass
def k():
    try: raise GeneratorExit
    except Exception: print("caught by Exception?!")
    except BaseException: print("caught by BaseException")
def l():
    for name, exc in [("SystemExit", SystemExit), ("KeyboardInterrupt", KeyboardInterrupt)]:
        try: raise exc
        except Exception: print("bad")
        except BaseException as e: print("base", type(e).__name__)
    for exc in [StopAsyncIteration, EOFError, MemoryError, BufferError, SystemError, ReferenceError]:
        try: raise exc("m")
        except Exception as e: print("exc", type(e).__name__)
    try: raise UnboundLocalError("u")
    except NameError as e: print("name", type(e).__name__)
def m():
    try:
        try: raise ValueError(1)
        finally: raise KeyError(2)
    except KeyError as e: print("ctx in finally", repr(e.__context__))
def n():
    e = ValueError("v")
    e.add_note("note1"); e.add_note("note2")
    print(e.__notes__)
    raise e
def o():
    try: raise "text"
    except TypeError as t: print("TE4")
for fn in [a, b, c, d, e_, f, g, h, i, j, k, l, m, n, o]: run(fn)
