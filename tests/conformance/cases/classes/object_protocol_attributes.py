# Methods every class, instance, property, container and builtin has in CPython, called
# explicitly: __init_subclass__ on classes, __sizeof__ of instances, the property's descriptor
# slots, the in-place operators of mutable containers and __call__ of builtins.
def show(call):
    try:
        print(repr(call()))
    except Exception as e:
        print(type(e).__name__, e)


class A:
    pass


class B(A):
    pass


class Slots:
    __slots__ = ("a", "b")


class MoreSlots(Slots):
    __slots__ = ("c",)


class Loose(Slots):
    pass


class Err(Exception):
    pass


class P:
    def __init__(self):
        self.seen = []

    def get(self):
        return "got"

    def put(self, value):
        self.seen.append(value)

    def drop(self):
        self.seen.append("dropped")

    x = property(get, put, drop)


p, full, empty = P(), property(P.get, P.put, P.drop), property()
for call in [
    lambda: A.__init_subclass__(), lambda: A.__init_subclass__(1),
    lambda: B.__init_subclass__(x=1), lambda: A().__init_subclass__(),
    lambda: [object().__sizeof__(), A().__sizeof__(), Slots().__sizeof__(),
             MoreSlots().__sizeof__(), Loose().__sizeof__(), Exception().__sizeof__(),
             Err().__sizeof__(), A.__sizeof__(A())],
    lambda: object().__sizeof__(1), lambda: vars(Slots()), lambda: vars(object()),
    lambda: vars(Loose()),
    lambda: full.__get__(p), lambda: full.__get__(p, P), lambda: full.__get__(None, P) is full,
    lambda: full.__get__(None), lambda: full.__get__(), lambda: full.__get__(p, P, 3),
    lambda: full.__set__(p, 5), lambda: full.__set__(p), lambda: full.__set__(p, 1, x=2),
    lambda: full.__delete__(p), lambda: full.__delete__(), lambda: p.seen,
    lambda: empty.__get__(1), lambda: empty.__set__(1, 2), lambda: empty.__delete__(1),
    lambda: [1].__iadd__((2, 3)), lambda: [].__iadd__(1), lambda: [].__iadd__(),
    lambda: [1, 2].__imul__(2), lambda: [].__imul__("a"), lambda: bytearray(b"a").__iadd__(b"b"),
    lambda: {1}.__ior__({2}), lambda: {1, 2}.__iand__({2}), lambda: {1}.__ior__([2]),
    lambda: {"a": 1}.__ior__({"b": 2}), lambda: {1, 2}.__isub__({1}),
    lambda: len.__call__([1, 2]), lambda: int.__call__("5"), lambda: print.__call__("called"),
]:
    show(call)
xs = [1]
alias = xs
xs.__iadd__([2])
print(alias, alias is xs)
