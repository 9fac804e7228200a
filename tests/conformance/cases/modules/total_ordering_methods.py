# The orderings total_ordering derives are methods of the class, named and documented as
# functools names them, set in its order; a class that inherits them gets none of its own.
import functools, dataclasses
@functools.total_ordering
class V:
    def __init__(self, v): self.v = v
    def __eq__(self, o): return self.v == o.v
    def __lt__(self, o): return self.v < o.v
    def __repr__(self): return f'V({self.v})'
print('__ge__' in vars(V), [k for k in vars(V) if k in ('__lt__', '__le__', '__gt__', '__ge__')])
print(V.__ge__.__name__, V.__ge__.__qualname__, V.__ge__.__doc__, V.__ge__.__module__, type(V.__ge__).__name__)
print(V(2) >= V(1), V(1) > V(1), V(1) <= V(1), V.__ge__(V(1), V(2)), V(1).__ge__(V(0)))
print(sorted([V(3), V(1), V(2)], reverse=True), max(V(1), V(5)))
try: V.__ge__(V(1))
except TypeError as e: print(e)
try: V(1).__ge__(V(1), 2)
except TypeError as e: print(e)
@functools.total_ordering
class G:
    def __init__(self, v): self.v = v
    def __gt__(self, o): return self.v > o.v if isinstance(o, G) else NotImplemented
print(G(1) < G(2), G(2) <= G(2), G(3) >= G(2), [k for k in vars(G) if k.startswith('__') and k[2:4] in ('lt','le','gt','ge')])
print(G.__lt__.__qualname__, G.__le__.__doc__)
try: G(1) < 3
except TypeError as e: print(e)
class W(V): pass
print(W(1) < W(2), W(3) >= W(2), [k for k in vars(W)])
@functools.total_ordering
class W2(V): pass
print([k for k in vars(W2)], W2(4) > W2(3))
@functools.total_ordering
@dataclasses.dataclass
class D:
    x: int
    def __lt__(self, o): return self.x < o.x
print(D(1) <= D(1), D(2) > D(1), D(1) == D(1), [k for k in vars(D) if k in ('__le__', '__gt__', '__ge__', '__eq__')])
@functools.total_ordering
@dataclasses.dataclass(order=True)
class E:
    x: int
print(E(1) <= E(2), E(2) > E(1))
for name in ('__le__', '__gt__', '__ge__'):
    f = getattr(V, name)
    print(name, f.__qualname__, f.__doc__)
