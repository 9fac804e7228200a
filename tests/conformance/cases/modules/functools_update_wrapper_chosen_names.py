# update_wrapper and wraps with assigned and updated of the caller's choosing: only the names
# given are assigned or updated, a name that is no str fails as getattr fails, and one the
# wrapped callable lacks is skipped for assigned and read as an empty mapping for updated.
import functools
def show(label, f):
    try:
        print(label, "->", repr(f()))
    except Exception as e:
        print(label, "!!", type(e).__name__, e)
def orig(a, b=1):
    """Doc of orig."""
    return a
orig.extra = 5
def fresh():
    def plain(): pass
    return plain
wp = functools.wraps(orig, assigned=('__name__',), updated=())(fresh())
show("name only", lambda: (wp.__name__, wp.__doc__, hasattr(wp, 'extra'), wp.__wrapped__ is orig, wp.__qualname__))
wq = functools.update_wrapper(fresh(), orig, assigned=[], updated=['__dict__'])
show("dict only", lambda: (wq.__name__, wq.__doc__, wq.extra, wq.__wrapped__ is orig))
show("bad name", lambda: functools.update_wrapper(fresh(), orig, assigned=[5]))
show("bad updated", lambda: functools.update_wrapper(fresh(), orig, updated=[5]))
show("missing assigned", lambda: functools.update_wrapper(fresh(), orig, assigned=['nope', '__doc__']).__doc__)
show("updated missing on wrapper", lambda: functools.update_wrapper(fresh(), orig, updated=['nope']))
show("updated annotations", lambda: functools.update_wrapper(fresh(), orig, assigned=(), updated=('__annotations__',)).__annotations__)
show("defaults as lists", lambda: functools.update_wrapper(fresh(), orig, assigned=list(functools.WRAPPER_ASSIGNMENTS)).__doc__)
show("default", lambda: functools.update_wrapper(fresh(), orig).extra)
class W:
    def __call__(self): pass
w = functools.update_wrapper(W(), orig, assigned=('__doc__', '__name__'), updated=())
show("instance wrapper", lambda: (w.__doc__, w.__name__, w.__wrapped__ is orig))
show("builtin wrapped", lambda: (lambda f: (f.__name__, f.__qualname__))(functools.update_wrapper(fresh(), len, assigned=('__name__',), updated=())))
show("assigned not iterable", lambda: functools.update_wrapper(fresh(), orig, assigned=5))
