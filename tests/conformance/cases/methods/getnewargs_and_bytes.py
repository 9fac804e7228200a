# __getnewargs__ of int, bool, float, complex, str, bytes and tuple, and bytes.__bytes__: the
# plain value their subclasses hold too, and the refusals of extra arguments and of a receiver
# of another type. bytearray() never asks __bytes__, as bytes() does.
class I(int):
    pass


class S(str):
    pass


class T(tuple):
    pass


class C(complex):
    pass


class B(bytes):
    pass


for v in [5, 2**70, True, 2.5, float('nan'), 1 + 2j, 'ab', b'ab', (1, 2), I(3), S('a'), T((1,)),
          C(1, 2), B(b'x')]:
    args = v.__getnewargs__()
    print(repr(v), args, [type(a).__name__ for a in args])
print(b'x'.__bytes__(), bytes.__bytes__(b'y'), B(b'z').__bytes__(), type(B(b'z').__bytes__()).__name__)
print(hasattr(bytearray(), '__bytes__'), hasattr([], '__getnewargs__'), hasattr({}, '__getnewargs__'))
for call in [lambda: (1).__getnewargs__(1), lambda: True.__getnewargs__(1),
             lambda: (1j).__getnewargs__(1), lambda: b''.__bytes__(1),
             lambda: complex.__getnewargs__(1), lambda: bytes.__bytes__('x'),
             lambda: int.__getnewargs__('x')]:
    try:
        print(call())
    except TypeError as e:
        print('TypeError', e)


class Bytesy:
    def __bytes__(self):
        return b'made'


print(bytes(Bytesy()))
try:
    bytearray(Bytesy())
except TypeError as e:
    print('TypeError', e)
