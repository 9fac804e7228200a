class M:
    def __init__(self, name, fail_enter=False, fail_exit=False, suppress=False):
        self.name = name; self.fail_enter = fail_enter; self.fail_exit = fail_exit; self.suppress = suppress
    def __enter__(self):
        print("enter", self.name)
        if self.fail_enter: raise ValueError("enter " + self.name)
        return self.name
    def __exit__(self, t, v, tb):
        print("exit", self.name, t.__name__ if t else None, repr(v))
        if self.fail_exit: raise KeyError("exit " + self.name)
        return self.suppress
def run(f):
    try:
        print("result", f())
    except Exception as e:
        print("raised", type(e).__name__, e, "ctx", repr(e.__context__))
def a():
    with M("a") as x, M("b") as y:
        print("body", x, y)
    return 1
run(a)
def b():
    with M("a"), M("b", fail_enter=True):
        print("never")
run(b)
def c():
    with M("a") as (p, q):
        print("never")
run(c)
def d():
    with M("a", suppress=True), M("b"):
        raise TypeError("body")
    return "after"
run(d)
def e():
    with M("a"), M("b", fail_exit=True):
        return "ret"
run(e)
def g():
    for i in range(3):
        with M(str(i)):
            if i == 1: break
            continue
    return i
run(g)
def h():
    with M("a", fail_exit=True):
        raise TypeError("body")
run(h)
class B:
    def __enter__(self): return self
    def __exit__(self, *a): return 0
def i():
    with B() as b:
        1/0
run(i)
def j():
    with 5: pass
run(j)
class NoExit:
    def __enter__(self): pass
def k():
    with NoExit(): pass
run(k)
class Bind:
    pass
def l():
    obj = Bind()
    with M("a") as obj.attr, M("b") as d[0]:
        pass
run(l)
class Verdict:
    def __init__(self, value):
        self.value = value
    def __bool__(self):
        print("verdict asked")
        return self.value
class Judged:
    def __init__(self, value):
        self.value = value
    def __enter__(self):
        return self
    def __exit__(self, *args):
        return Verdict(self.value)
def n():
    with Judged(True):
        raise KeyError("suppressed by a truthy verdict")
    with Judged(False):
        raise KeyError("kept by a falsy verdict")
run(n)
def o():
    # Leaving by return asks no verdict: __exit__ runs, its result is ignored.
    with Judged(True):
        return "returned"
run(o)
def p():
    with M("outer") as a:
        with M("inner", suppress=True) as b:
            raise IndexError("inner only")
        print("after inner", a, b)
    return "done"
run(p)
