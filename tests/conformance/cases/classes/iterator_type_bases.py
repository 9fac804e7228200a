# Classes deriving from the iterator types: their instances are their own iterators, stepped by
# a __next__ of their class when it defines one.
class MyMap(map): pass
class MyFilter(filter): pass
class MyZip(zip): pass
class MyEnum(enumerate): pass
class MyRev(reversed): pass
print(list(MyMap(str, [1, 2])), list(MyFilter(None, [0, 1])), list(MyZip('ab', 'cd')))
print(list(MyEnum('ab')), list(MyRev([1, 2])))
m = MyMap(abs, [-1, -2])
print(next(m), next(m), isinstance(m, map), type(m).__name__, iter(m) is m)
class Tagged(enumerate):
    def __init__(self, it, start=0):
        self.tag = 'T'
    def __next__(self):
        i, v = super().__next__()
        return self.tag, i, v
print(list(Tagged('xy', 5)))
for i, c in MyEnum('q', 3):
    print(i, c)
class Marked(enumerate):
    def __next__(self):
        i, v = super().__next__()
        return 'T', i, v
t = Marked('xy', 5)
print(next(t))
for x in Marked('ab'):
    print(x)
print(list(Marked('cd')))
