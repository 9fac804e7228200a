# Stores through a nested attribute honour property setters, __setattr__ and slots.
class Inner:
    def __init__(self):
        self._v = 0
    @property
    def v(self):
        return self._v
    @v.setter
    def v(self, x):
        print('setter', x)
        self._v = x
class Outer:
    def __init__(self):
        self.a = Inner()
o = Outer()
o.a.v = 5
o.a.v += 1
print(o.a.v)
class Logged:
    def __setattr__(self, k, v):
        print('setattr', k, v)
        object.__setattr__(self, k, v)
box = [Logged()]
box[0].x = 1
box[0].x += 1
print(box[0].x)
class S:
    __slots__ = ('a',)
s = [S()]
s[0].a = 1
try:
    s[0].b = 2
except AttributeError as e:
    print(e)
def make():
    return o.a
make().v = 9
print(o.a.v)
