# A class statement whose bases are plain values (a str, an int, a list) takes the first base's
# type as its metaclass: the body runs, then that type is called with the name, bases and
# namespace, or the bases' types conflict. Duplicate bases name the base.
class A:
    pass


class M(type):
    pass


def attempt(make):
    try:
        print(make())
    except Exception as e:
        print(type(e).__name__, e)


def starred_str():
    class C(*'ab'):
        print('body runs first')


def many_chars():
    class C(*'ab' * 50000):
        pass


def many_ints():
    class C(*[int] * 50000):
        pass


def explicit_type():
    class C('a', metaclass=type):
        pass


def explicit_metaclass():
    class C(1, metaclass=M):
        pass


def callable_metaclass():
    class C(1, metaclass=lambda *a: a[:2]):
        pass
    return C


def class_then_plain():
    class C(A, 1):
        pass


def plain_then_class():
    class C(1, A):
        pass


for make in [starred_str, many_chars, many_ints, explicit_type, explicit_metaclass,
             callable_metaclass, class_then_plain, plain_then_class]:
    attempt(make)
for bases in [('a', 1), (int, 1), (1, int), ([],), (1,), (b'x',), (bytearray(),), (1, True),
              (True, 1), (1.5,), ({},), ((),), (frozenset(),)]:
    def plain():
        class C(*bases):
            pass
    attempt(plain)
for bases in [(A, A), (int, int), (ValueError, ValueError)]:
    attempt(lambda: type('C', bases, {}))
for call in [lambda: bytes('a', 1), lambda: bytearray('a', 'utf-8', 1),
             lambda: bytes('a', encoding=None)]:
    attempt(call)
