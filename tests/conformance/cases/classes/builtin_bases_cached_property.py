import functools

class logged(functools.cached_property):
    def __set_name__(self, owner, name):
        print('set_name', owner.__name__, name)
        super().__set_name__(owner, name)

    def __get__(self, instance, owner=None):
        if instance is not None:
            print('get', self.attrname)
        return super().__get__(instance, owner)

class C:
    def __init__(self):
        self.calls = 0
    @logged
    def total(self):
        "The total."
        self.calls += 1
        return 42

c = C()
print(c.total, c.total, c.calls, vars(c))
print(type(vars(C)['total']).__name__, C.total.attrname, C.total.__doc__, C.total.func.__name__)
print(isinstance(C.total, functools.cached_property), issubclass(logged, functools.cached_property))
print(logged.mro())
del c.total
print(c.total, c.calls)
try:
    class D:
        a = b = logged(lambda self: 1)
except RuntimeError as e:
    print('RuntimeError', e, '|', e.__cause__)
p = logged(lambda self: 1)
try:
    p.__get__(c)
except TypeError as e:
    print('TypeError', e)
class Slotted:
    __slots__ = ()
    v = logged(lambda self: 1)
try:
    Slotted().v
except TypeError as e:
    print('TypeError', e)
