# A class is refused by its metaclass's name where CPython names the class's type (iteration,
# len, next, reversed), and calling a metaclass with the wrong count of arguments counts them.
class Meta(type):
    pass


class Held(metaclass=Meta):
    pass


class Plain:
    pass


class Yields(type):
    def __iter__(cls):
        return Plain


class Walked(metaclass=Yields):
    pass


for cls in (Held, Plain, Walked):
    for refused in (iter, len, next, reversed):
        try:
            refused(cls)
        except TypeError as e:
            print(refused.__name__, e)
for args in [(), ("a",), ("a", ()), ("a", (), {}, 5)]:
    try:
        Meta(*args)
    except TypeError as e:
        print(len(args), e)
