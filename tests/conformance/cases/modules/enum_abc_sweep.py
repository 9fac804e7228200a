# abc's abstract properties and class methods, registration, and enum's kinds, functional API options and member behaviour, against the host.

import abc, enum, functools


class Animal(abc.ABC):
    @property
    @abc.abstractmethod
    def sound(self): ...

    @classmethod
    @abc.abstractmethod
    def make(cls): ...

    def speak(self):
        return self.sound


class Dog(Animal):
    @property
    def sound(self):
        return 'woof'

    @classmethod
    def make(cls):
        return cls()


class Half(Animal):
    @property
    def sound(self):
        return 'meh'


class Ordered(enum.Enum):
    def _generate_next_value_(name, start, count, last_values):
        return name.lower()

    A = enum.auto()
    B = enum.auto()


class Color(enum.IntFlag):
    R = 1
    G = 2
    B = 4


class Pri(enum.Enum):
    LOW = 1
    HIGH = 2

    def __lt__(self, other):
        return self.value < other.value

    @property
    def label(self):
        return self.name.title()


@enum.unique
class U(enum.Enum):
    A = 1


class V(abc.ABC):
    pass


V.register(int)


def show(label, f):
    try:
        print(label, "->", repr(f()))
    except Exception as e:
        print(label, "!!", type(e).__name__, e)


show('Dog().speak()', lambda: (Dog().speak()))
show('Dog.make().sound', lambda: (Dog.make().sound))
show('Half()', lambda: (Half()))
show('Animal()', lambda: (Animal()))
show('Animal.__abstractmethods__', lambda: (Animal.__abstractmethods__))
show('sorted(Half.__abstractmethods__)', lambda: (sorted(Half.__abstractmethods__)))
show('isinstance(Dog(), Animal)', lambda: (isinstance(Dog(), Animal)))
show('issubclass(Dog, Animal)', lambda: (issubclass(Dog, Animal)))
show('isinstance(3, V)', lambda: (isinstance(3, V)))
show('issubclass(int, V)', lambda: (issubclass(int, V)))
show('issubclass(str, V)', lambda: (issubclass(str, V)))
show('V.register(str)', lambda: (V.register(str)))
show('abc.get_cache_token() is not None', lambda: (abc.get_cache_token() is not None))
show('Ordered.A.value', lambda: (Ordered.A.value))
show('[m.value for m in Ordered]', lambda: ([m.value for m in Ordered]))
show('Color.R | Color.G', lambda: (Color.R | Color.G))
show('Color(3)', lambda: (Color(3)))
show('Color(8)', lambda: (Color(8)))
show('Color.R + 1', lambda: (Color.R + 1))
show('Color(7) & Color.G', lambda: (Color(7) & Color.G))
show('~Color.R', lambda: (~Color.R))
show('list(Color(5))', lambda: (list(Color(5))))
show('repr(Color(0))', lambda: (repr(Color(0))))
show('Color.R in Color(3)', lambda: (Color.R in Color(3)))
show('bool(Color(0))', lambda: (bool(Color(0))))
show('str(Color.G)', lambda: (str(Color.G)))
show('format(Color.G)', lambda: (format(Color.G)))
show('Pri.LOW < Pri.HIGH', lambda: (Pri.LOW < Pri.HIGH))
show('sorted([Pri.HIGH, Pri.LOW])', lambda: (sorted([Pri.HIGH, Pri.LOW])))
show('Pri.LOW.label', lambda: (Pri.LOW.label))
show("Pri['HIGH']", lambda: (Pri['HIGH']))
show("Pri.__members__['LOW']", lambda: (Pri.__members__['LOW']))
show('Pri.LOW.__class__', lambda: (Pri.LOW.__class__))
show('type(Pri.LOW)', lambda: (type(Pri.LOW)))
show('isinstance(Pri.LOW, Pri)', lambda: (isinstance(Pri.LOW, Pri)))
show('Pri.LOW is Pri(1)', lambda: (Pri.LOW is Pri(1)))
show('enum.unique(Pri)', lambda: (enum.unique(Pri)))
show('U.A', lambda: (U.A))
show("enum.Enum('E', 'a b', start=5).b.value", lambda: (enum.Enum('E', 'a b', start=5).b.value))
show("enum.IntEnum('I', [('x', 10)]).x + 1", lambda: (enum.IntEnum('I', [('x', 10)]).x + 1))
show("enum.Flag('F', 'r w').w.value", lambda: (enum.Flag('F', 'r w').w.value))
show("list(enum.Enum('E2', 'p q'))", lambda: (list(enum.Enum('E2', 'p q'))))
show('Pri.LOW.name, Pri.LOW.value', lambda: (Pri.LOW.name, Pri.LOW.value))
show('hash(Pri.LOW) == hash(Pri.LOW)', lambda: (hash(Pri.LOW) == hash(Pri.LOW)))
show('{Pri.LOW: 1}[Pri.LOW]', lambda: ({Pri.LOW: 1}[Pri.LOW]))
show("[m.value for m in enum.Flag('F3', 'r w x')]", lambda: ([m.value for m in enum.Flag('F3', 'r w x')]))
show("[m.value for m in enum.IntFlag('F4', 'r w x', start=4)]", lambda: ([m.value for m in enum.IntFlag('F4', 'r w x', start=4)]))
show("[m.value for m in enum.Enum('E3', 'a b', start=0)]", lambda: ([m.value for m in enum.Enum('E3', 'a b', start=0)]))
show("enum.Enum('E4', 'a', module='mod').__module__", lambda: (enum.Enum('E4', 'a', module='mod').__module__))
show("enum.Enum('E5', 'a', qualname='Outer.E5').__qualname__", lambda: (enum.Enum('E5', 'a', qualname='Outer.E5').__qualname__))
show("enum.Enum('E6', names='a b').b.value", lambda: (enum.Enum('E6', names='a b').b.value))
show("enum.Enum('E8', [('x', 3), ('y', 4)]).y.value", lambda: (enum.Enum('E8', [('x', 3), ('y', 4)]).y.value))
