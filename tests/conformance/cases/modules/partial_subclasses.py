# Classes deriving from functools.partial: their instances call, show and flatten as partials do.
import functools
class PP(functools.partial):
    pass
p = PP(int, '3')
print(p(), type(p).__name__, isinstance(p, functools.partial), issubclass(PP, functools.partial))
print(p.func, p.args, p.keywords, repr(p))
class Tagged(functools.partial):
    def describe(self):
        return f'{self.func.__name__}{self.args}'
t = Tagged(max, 1, 2)
print(t(), t(5), t.describe(), repr(t))
k = PP(int, base=2)
print(k('101'), k.keywords)
print(hash(p) == hash(p), callable(p), PP(PP(int, '1'))(), type(functools.partial(p)).__name__)
try:
    PP()
except TypeError as e:
    print(e)
try:
    PP(1)
except TypeError as e:
    print(e)
