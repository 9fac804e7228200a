# heapq, bisect, operator, itertools and copy over instances with their own dunders and reduce hooks.
import heapq, bisect, operator, functools, itertools, copy
def show(label, f):
    try: r = f()
    except Exception as e: r = f'{type(e).__name__}: {e}'
    print(label, '->', r)
class V:
    calls = 0
    def __init__(self, v): self.v = v
    def __lt__(self, o):
        V.calls += 1
        return self.v < o.v
    def __repr__(self): return f'V({self.v})'
h = []
for x in [5, 1, 4, 2]: heapq.heappush(h, V(x))
show('heap user', lambda: [heapq.heappop(h) for _ in range(4)])
show('calls', lambda: V.calls)
class NoLt:
    pass
show('heap nolt', lambda: heapq.heappush([NoLt()], NoLt()))
show('bisect user', lambda: bisect.bisect([V(1), V(3)], V(2)))
show('nsmallest user', lambda: heapq.nsmallest(2, [V(3), V(1), V(2)]))
show('merge user', lambda: list(heapq.merge([V(1), V(4)], [V(2)])))
show('sorted key cmp', lambda: sorted([V(2), V(1)]))
class Num:
    def __init__(self, v): self.v = v
    def __add__(self, o): return Num(self.v + (o.v if isinstance(o, Num) else o))
    def __radd__(self, o): return Num(o + self.v)
    def __index__(self): return self.v
    def __repr__(self): return f'Num({self.v})'
show('op add user', lambda: operator.add(Num(1), 2))
show('op radd user', lambda: operator.add(2, Num(1)))
show('op index user', lambda: operator.index(Num(4)))
show('accumulate user', lambda: list(itertools.accumulate([Num(1), Num(2)])))
show('reduce user', lambda: functools.reduce(operator.add, [Num(1), 2, 3]))
show('islice index', lambda: list(itertools.islice('abcdef', Num(1), Num(4))))
show('repeat index', lambda: list(itertools.repeat('a', Num(2))))
show('iadd user', lambda: operator.iadd(Num(1), 5))
class R:
    def __init__(self, a): self.a = a
    def __reduce__(self): return (R, (self.a * 10,))
show('copy reduce', lambda: copy.copy(R(1)).a)
show('deepcopy reduce', lambda: copy.deepcopy(R(2)).a)
class GS:
    def __init__(self): self.x = 1
    def __getstate__(self): return {'x': 99}
show('copy getstate', lambda: copy.copy(GS()).x)
class SS:
    def __setstate__(self, st): self.y = st
show('copy setstate', lambda: (lambda o: (setattr(o, 'q', 1), copy.copy(o).y)[1])(SS()))
