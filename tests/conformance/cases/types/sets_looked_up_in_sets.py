# A set looked up in a set stands for the frozenset of its elements, as CPython's membership
# test, remove and discard retry it once its hash failed with TypeError: a plain set, an
# instance of a set subclass, one whose own __hash__ raises TypeError. A hash that succeeds or
# fails otherwise is used as it is, and remove names the set it was given.
class St(set):
    pass


class Hashed(set):
    def __hash__(self):
        return hash(frozenset(self))


class RefusesHash(set):
    def __hash__(self):
        raise TypeError('no hash')


class BrokenHash(set):
    def __hash__(self):
        raise ValueError('broken hash')


class Fz(frozenset):
    pass


def show(label, run):
    try:
        print(label, run())
    except Exception as e:
        print(label, 'error', type(e).__name__, e)


for make in [set, St, Hashed, RefusesHash, BrokenHash, Fz]:
    name = make.__name__
    s = {frozenset({1}), frozenset(), 2}
    show(f'{name} in', lambda: (make({1}) in s, make({3}) in s, make() in s))
    show(f'{name} contains', lambda: (s.__contains__(make({1})), set.__contains__(s, make({3}))))
    show(f'{name} frozenset contains',
         lambda: frozenset.__contains__(frozenset(s), make({1})))
    show(f'{name} discard', lambda: (s.discard(make({5})), s.discard(make({1})), sorted(map(len, s))))
    show(f'{name} remove', lambda: (s.remove(make()), sorted(map(len, s))))
    try:
        s.remove(make({9}))
    except KeyError as e:
        print(name, 'remove missing', repr(e), type(e.args[0]).__name__)
    except Exception as e:
        print(name, 'remove missing', type(e).__name__, e)

# Dicts and other containers do not stand a set for a frozenset.
show('dict', lambda: St({1}) in {frozenset({1}): 0})
show('keys', lambda: St({1}) in {frozenset({1}): 0}.keys())
show('add', lambda: {1}.add(St()))
show('list', lambda: St({1}) in [frozenset({1})])
