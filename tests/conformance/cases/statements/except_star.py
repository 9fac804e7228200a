def show(e, ind=0):
    print(" "*ind + type(e).__name__, repr(str(e)) if not isinstance(e, BaseExceptionGroup) else repr(e.message))
    if isinstance(e, BaseExceptionGroup):
        for x in e.exceptions: show(x, ind+2)
def run(f):
    try: f()
    except BaseException as e: show(e); print("ctx:", type(e.__context__).__name__)
    else: print("no exc")
def a():
    try: raise ValueError(1)
    except* TypeError: pass
run(a)
def b():
    try: raise ExceptionGroup("m", [ValueError(1), TypeError(2), ExceptionGroup("n", [KeyError(3), ValueError(4)])])
    except* ValueError as e: show(e); print("--")
run(b)
def c():
    try: raise ExceptionGroup("m", [ValueError(1), TypeError(2)])
    except* ValueError: raise KeyError(9)
    except* TypeError: raise
run(c)
def d():
    try: raise ValueError(1)
    except* ValueError as e: show(e); raise
run(d)
def e_():
    try: raise ExceptionGroup("m", [ValueError(1), TypeError(2)])
    except* ValueError: raise KeyError(9)
run(e_)
def g():
    try: raise ValueError(1)
    except* ExceptionGroup: pass
run(g)
def h():
    try: raise ValueError(1)
    except* ValueError as e: raise e
run(h)
def i():
    try: raise ExceptionGroup("m", [ValueError(1), TypeError(2)])
    except* (ValueError, TypeError) as e: show(e); raise e.exceptions[0]
run(i)
def j():
    try: raise ValueError(1)
    except* ValueError: raise TypeError(2)
run(j)
def k():
    try: raise KeyboardInterrupt()
    except* KeyboardInterrupt as e: show(e)
run(k)
def l():
    try: raise ExceptionGroup("m", [ValueError(1)])
    except* "x": pass
run(l)
