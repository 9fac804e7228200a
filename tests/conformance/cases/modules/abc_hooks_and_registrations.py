import abc
class Shape(abc.ABC):
    @abc.abstractmethod
    def area(self): ...
    @property
    @abc.abstractmethod
    def sides(self): ...
    @abc.abstractmethod
    def __len__(self): ...
class Sq(Shape):
    def area(self): return 4
    sides = 4
    def __len__(self): return 1
try:
    print('Sq().area()', '->', repr((Sq().area())))
except BaseException as _e:
    print('Sq().area()', '!>', type(_e).__name__, _e)
try:
    print('len(Sq())', '->', repr((len(Sq()))))
except BaseException as _e:
    print('len(Sq())', '!>', type(_e).__name__, _e)
try:
    print('Shape.register(int)', '->', repr((Shape.register(int))))
except BaseException as _e:
    print('Shape.register(int)', '!>', type(_e).__name__, _e)
try:
    print('isinstance(3, Shape), issubclass(int, Shape), issubclass(bool, Shape)', '->', repr((isinstance(3, Shape), issubclass(int, Shape), issubclass(bool, Shape))))
except BaseException as _e:
    print('isinstance(3, Shape), issubclass(int, Shape), issubclass(bool, Shape)', '!>', type(_e).__name__, _e)
try:
    print("isinstance('s', Shape)", '->', repr((isinstance('s', Shape))))
except BaseException as _e:
    print("isinstance('s', Shape)", '!>', type(_e).__name__, _e)
class Meta(abc.ABCMeta): pass
class M(metaclass=Meta):
    @abc.abstractmethod
    def f(self): ...
try:
    print('M()', '->', repr((M())))
except BaseException as _e:
    print('M()', '!>', type(_e).__name__, _e)
try:
    print('type(M).__name__', '->', repr((type(M).__name__)))
except BaseException as _e:
    print('type(M).__name__', '!>', type(_e).__name__, _e)
try:
    print('isinstance(M, abc.ABCMeta)', '->', repr((isinstance(M, abc.ABCMeta))))
except BaseException as _e:
    print('isinstance(M, abc.ABCMeta)', '!>', type(_e).__name__, _e)
class Hook(abc.ABC):
    @classmethod
    def __subclasshook__(cls, C):
        return hasattr(C, 'quack') or NotImplemented
class Duck:
    def quack(self): pass
class Sub(Hook): pass
try:
    print('issubclass(Duck, Hook), isinstance(Duck(), Hook), issubclass(int, Hook), issubclass(Sub, Hook)', '->', repr((issubclass(Duck, Hook), isinstance(Duck(), Hook), issubclass(int, Hook), issubclass(Sub, Hook))))
except BaseException as _e:
    print('issubclass(Duck, Hook), isinstance(Duck(), Hook), issubclass(int, Hook), issubclass(Sub, Hook)', '!>', type(_e).__name__, _e)
try:
    print('issubclass(Duck, Sub)', '->', repr((issubclass(Duck, Sub))))
except BaseException as _e:
    print('issubclass(Duck, Sub)', '!>', type(_e).__name__, _e)
class Never(abc.ABC):
    @classmethod
    def __subclasshook__(cls, C):
        return False
class Child(Never): pass
try:
    print('issubclass(Child, Never), isinstance(Child(), Never)', '->', repr((issubclass(Child, Never), isinstance(Child(), Never))))
except BaseException as _e:
    print('issubclass(Child, Never), isinstance(Child(), Never)', '!>', type(_e).__name__, _e)
class Plain:
    @classmethod
    def __subclasshook__(cls, C):
        return True
try:
    print('issubclass(int, Plain)', '->', repr((issubclass(int, Plain))))
except BaseException as _e:
    print('issubclass(int, Plain)', '!>', type(_e).__name__, _e)
try:
    print('abc.abstractclassmethod(lambda cls: 1).__isabstractmethod__ if False else 0', '->', repr((abc.abstractclassmethod(lambda cls: 1).__isabstractmethod__ if False else 0)))
except BaseException as _e:
    print('abc.abstractclassmethod(lambda cls: 1).__isabstractmethod__ if False else 0', '!>', type(_e).__name__, _e)
class Late(abc.ABC):
    pass
Late.g = abc.abstractmethod(lambda self: 1)
try:
    print('abc.update_abstractmethods(Late).__abstractmethods__', '->', repr((abc.update_abstractmethods(Late).__abstractmethods__)))
except BaseException as _e:
    print('abc.update_abstractmethods(Late).__abstractmethods__', '!>', type(_e).__name__, _e)
