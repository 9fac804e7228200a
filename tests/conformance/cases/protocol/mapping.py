# A user mapping (keys() and __getitem__) read by dict(), dict.update(), {**m} and f(**m).
def show(f):
    try:
        print(repr(f()))
    except Exception as e:
        print(type(e).__name__, e)
class M:
    def keys(self): return ["a", "b"]
    def __getitem__(self, k): return k * 2
show(lambda: dict(M()))
show(lambda: {**M()})
d = {}; d.update(M()); print(d)
def f(**kw): return kw
show(lambda: f(**M()))
show(lambda: "%(a)s" % M())
show(lambda: "{a}".format_map(M()))


class NoGetitem:
    def keys(self):
        return ["k"]


show(lambda: dict(NoGetitem()))
show(lambda: {**NoGetitem()})


class NotMapping:
    pass


show(lambda: {**NotMapping()})
show(lambda: f(**NotMapping()))
