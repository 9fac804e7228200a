# tee of an iterator that copies itself: that iterator comes first and its copies follow.
import itertools
t1, t2 = itertools.tee([1, 2, 3])
t3, t4 = itertools.tee(t1)
print(t3 is t1, next(t3), list(t1), list(t4), list(t2))
class Copies:
    def __init__(self): self.n = 0
    def __iter__(self): return self
    def __next__(self):
        self.n += 1
        return self.n
    def __copy__(self): return 'copy'
c = Copies()
first, *rest = itertools.tee(c, 3)
print(first is c, rest)
print(itertools.tee(5, 0), len(itertools.tee('ab', 1)), type(itertools.tee('ab', 1)[0]).__name__)
try: itertools.tee(5)
except TypeError as e: print(e)
