# A value sent into `yield from` over a plain iterable fails on the iterator CPython makes.
import array
import collections


def delegate(source):
    yield from source


def send_into(source):
    gen = delegate(source)
    next(gen)
    try:
        gen.send(5)
    except AttributeError as e:
        return str(e)
    return "no error"


od = collections.OrderedDict(a=1)
dq = collections.deque([1, 2])
sources = [
    [1, 2], (1, 2), {1, 2}, frozenset({1, 2}), b"ab", bytearray(b"ab"), "ab", "hé",
    {1: 2}, {1: 2}.keys(), {1: 2}.values(), {1: 2}.items(), collections.Counter("ab"),
    collections.defaultdict(int, a=1), od, od.items(), dq, iter(dq), reversed(dq),
    array.array("i", [1, 2]), memoryview(b"ab"), iter([1, 2]), reversed([1, 2]),
    reversed((1, 2)), reversed({1: 2}), reversed({1: 2}.items()), map(str, [1, 2]),
    enumerate([1, 2]), zip([1, 2]),
    range(3), range(2**63 - 1), range(-2**63, 0), range(0, 2**63 - 1, 2**62),
    range(2**62, 2**63 - 1, 2**62), range(2**70), range(-5, -2**63, -1), range(0, -2**63, -1),
]
for source in sources:
    print(send_into(source))


class ListBacked:
    def __iter__(self):
        return iter([1, 2])


class Indexed:
    def __getitem__(self, i):
        if i < 3:
            return i
        raise IndexError


class Countdown:
    def __init__(self):
        self.n = 3

    def __iter__(self):
        return self

    def __next__(self):
        self.n -= 1
        if self.n < 0:
            raise StopIteration
        return self.n


class NextOnly:
    def __next__(self):
        return 1


class GivesNextOnly:
    def __iter__(self):
        return NextOnly()


for source in (ListBacked(), Indexed(), Countdown(), GivesNextOnly()):
    print(send_into(source))
