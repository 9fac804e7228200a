# A slice store runs its bounds' __index__ before it gathers the items (a bytearray, which makes
# the items a bytearray of its own first, runs them again after); index() bounds take
# __index__ values as slice bounds do.
import array
import collections

log = []


class I:
    def __init__(self, n):
        self.n = n

    def __index__(self):
        log.append(('index', self.n))
        return self.n


def gen(items):
    for x in items:
        log.append(('item', x))
        yield x


class It:
    def __init__(self, items):
        self.items = items

    def __iter__(self):
        log.append('iter')
        return iter(self.items)


class Seq:
    def __getitem__(self, i):
        log.append(('getitem', i))
        if i > 1:
            raise IndexError(i)
        return 70 + i


def run(label, f):
    log.clear()
    try:
        print(label, 'ok', f(), log)
    except Exception as e:
        print(label, 'error', type(e).__name__, e, log)


def store(target, key, value):
    target[key] = value
    return target


class L(list):
    pass


class BA(bytearray):
    pass


for make in [list, L]:
    run('list', lambda: store(make([1, 2, 3]), slice(I(0), I(2)), gen('ab')))
    run('list step', lambda: store(make([1, 2, 3]), slice(I(0), I(3), I(2)), gen('ab')))
    run('list iterable', lambda: store(make([1, 2, 3]), slice(I(1), None), It('xy')))
    run('list by index', lambda: store(make([1, 2, 3]), slice(I(1), None), Seq()))
    run('list short', lambda: store(make([1, 2, 3]), slice(None, None, I(2)), It('x')))
    run('list not iterable', lambda: store(make([1, 2, 3]), slice(I(1), None), 5))
    run('list bad bound', lambda: store(make([1, 2, 3]), slice(I(0), 'x'), It('ab')))
for make in [bytearray, BA]:
    run('bytearray', lambda: store(make(b'abc'), slice(I(0), I(2)), gen([65, 66])))
    run('bytearray step', lambda: store(make(b'abc'), slice(I(0), I(3), I(2)), gen([65, 66])))
    run('bytearray list', lambda: store(make(b'abc'), slice(I(0), I(2)), [65]))
    run('bytearray bytes', lambda: store(make(b'abc'), slice(I(0), I(2)), b'Z'))
    run('bytearray other', lambda: store(make(b'abc'), slice(I(0), I(2)), bytearray(b'Z')))
    run('bytearray iterable', lambda: store(make(b'abc'), slice(I(1), None), It([88])))
    run('bytearray by index', lambda: store(make(b'abc'), slice(I(1), None), Seq()))
    run('bytearray int', lambda: store(make(b'abc'), slice(I(0), I(2)), 5))
    run('bytearray text', lambda: store(make(b'abc'), slice(I(0), I(2)), 'x'))
    run('bytearray float', lambda: store(make(b'abc'), slice(I(0), I(2)), 1.5))
    run('bytearray big', lambda: store(make(b'abc'), slice(I(0), I(2)), [300]))
ba = bytearray(b'abc')
run('bytearray itself', lambda: store(ba, slice(I(1), None), ba))
run('array', lambda: store(array.array('b', [1, 2]), slice(I(0), I(1)), gen([5])))
run('array array', lambda: store(array.array('b', [1, 2]), slice(I(0), I(1)), array.array('b', [7])))


def direct():
    xs = [1, 2, 3]
    xs[I(0):I(2)] = It('ab')
    return xs


def direct_bytearray():
    xs = bytearray(b'abc')
    xs[I(0):I(2)] = gen([65])
    return xs


def augmented():
    xs = [1, 2, 3]
    xs[I(0):I(2)] += gen('ab')
    return xs


run('direct', direct)
run('direct bytearray', direct_bytearray)
run('augmented', augmented)
for v, x in [([1, 2, 3], 2), ((1, 2, 3), 2), (collections.deque([1, 2, 3]), 2),
             (array.array('b', [1, 2, 3]), 2), ('abc', 'b'), (b'abc', b'b')]:
    run(type(v).__name__ + '.index', lambda: v.index(x, I(0), I(3)))
    run(type(v).__name__ + '.index None', lambda: v.index(x, None))
    run(type(v).__name__ + '.index text', lambda: v.index(x, 'a'))
