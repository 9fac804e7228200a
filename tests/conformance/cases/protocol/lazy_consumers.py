# Lazy builtins and iterator builtins over user iterators.
def show(f):
    try:
        print(repr(f()))
    except Exception as e:
        print(type(e).__name__, e)
class It:
    def __init__(self, *xs): self.xs = list(xs)
    def __iter__(self): return self
    def __next__(self):
        if not self.xs: raise StopIteration
        return self.xs.pop(0)
class Seq:
    def __len__(self): return 3
    def __getitem__(self, i):
        if i >= 3: raise IndexError
        return "abc"[i]
show(lambda: list(zip(It(1, 2), Seq())))
show(lambda: list(enumerate(It("x", "y"))))
show(lambda: list(map(str, It(1, 2))))
show(lambda: list(filter(None, It(0, 1, 2))))
show(lambda: dict.fromkeys(It(1, 2)))
show(lambda: list(iter(It(1))))
show(lambda: next(It(5)))
