# The set operators of dict views take any iterable on either side, an instance of a class of
# the program's or of a library iterator class too; `in` walks a StringIO's lines; a bytearray
# subclass's in-place concatenation names the subclass when it refuses the other operand.
import io
import itertools


class Walks:
    def __iter__(self):
        return iter([1, 2])


class Declines:
    def __iter__(self):
        return iter([1, 2])

    def __or__(self, other):
        return NotImplemented

    __ror__ = __or__


keys = {1: 0}.keys()
items = {1: 0}.items()
for other in [Walks(), Declines(), itertools.chain([2]), map(int, '12')]:
    print(sorted(keys | other), sorted(keys - other), sorted(keys ^ other), sorted(keys & other))
for other in [Walks(), Declines(), itertools.chain([2])]:
    print(sorted(other | keys), sorted(other - keys), sorted(other ^ keys), sorted(other & keys))
print(sorted(items | Walks(), key=repr), keys.isdisjoint(itertools.chain([1])))
try:
    keys | 5
except TypeError as e:
    print('TypeError', e)

print(1 in iter(io.StringIO('1\n')), '1\n' in io.StringIO('1\n'), 'x' in io.StringIO('a\nb'))


class BA(bytearray):
    pass


for other in [1, 'a', [1], None]:
    x = BA(b'a')
    try:
        x += other
    except TypeError as e:
        print('TypeError', e)
x = BA(b'a')
x += b'b'
x += memoryview(b'c')
print(x, type(x).__name__)
y = bytearray(b'a')
try:
    y += 1
except TypeError as e:
    print('TypeError', e)
