# The functions bisect, heapq and functools take in from their C modules name those modules
# (_bisect, _heapq, _functools) as their __module__, and bisect.bisect and bisect.insort are
# bisect_right and insort_right themselves, by name, repr and identity.
import bisect, heapq, functools
from bisect import bisect as b2, insort as i2
def show(label, f):
    try:
        print(label, "->", repr(f()))
    except Exception as e:
        print(label, "!!", type(e).__name__, e)
for mod, names in [(bisect, "bisect bisect_left bisect_right insort insort_left insort_right"), (heapq, "heappush heappop heapify heapreplace heappushpop nlargest nsmallest merge"), (functools, "reduce cmp_to_key partial")]:
    for n in names.split():
        f = getattr(mod, n)
        show(f"{mod.__name__}.{n}", lambda: (f.__name__, f.__qualname__, f.__module__, type(f).__name__))
        if type(f).__name__ == 'builtin_function_or_method':
            show(f"repr {mod.__name__}.{n}", lambda: repr(f))
show("bisect is bisect_right", lambda: (bisect.bisect is bisect.bisect_right, bisect.insort is bisect.insort_right, b2 is bisect.bisect_right, i2 is bisect.insort))
show("bisect call", lambda: (bisect.bisect([1, 2, 3], 2), b2([1, 2], 1)))
show("insort call", lambda: (lambda a: (bisect.insort(a, 2), i2(a, 0), a)[2])([1, 3]))
show("bisect errors", lambda: bisect.bisect())
show("insort errors", lambda: bisect.insort([1], 1, foo=2))
show("reduce errors", lambda: functools.reduce())
