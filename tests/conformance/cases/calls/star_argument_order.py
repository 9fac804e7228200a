# A call whose one positional argument is a `*` takes its items after its keywords and `**`
# mappings are evaluated; a key that is no str is refused by the call, after the items.
def gen(tag):
    print('items of', tag)
    yield 1


class M:
    def keys(self):
        print('keys')
        return ['a']

    def __getitem__(self, key):
        print('getitem', key)
        return 2


def kw(tag):
    print('keyword', tag)
    return 3


def f(*a, **k):
    return a, k


class O:
    def m(self, *a, **k):
        return a, k


def calls():
    print(f(*gen('one'), **M()))
    print(f(*gen('two'), b=kw('two')))
    print(f(*gen('three'), b=kw('three'), **M()))
    print(f(1, *gen('four'), b=kw('four')))
    print(O().m(*gen('five'), b=kw('five')))
    items = [1]
    print(f(*items, b=items.append(2)))
    print(O().m(*items, b=items.append(3)))
    print(f(*(x for x in items), c=items.append(4)))
    for call in [lambda: f(*5, b=kw('six')), lambda: f(*5, **6), lambda: f(*gen('seven'), **{1: 2}),
                 lambda: f(**{1: 2}, b=kw('eight')), lambda: f(1, *gen('nine'), **{1: 2}, c=kw('nine')),
                 lambda: f(*5, **{1: 2}), lambda: f(*gen('ten'), **{1: 2, 'a': 1}, a=kw('ten')),
                 lambda: O().m(*gen('eleven'), **{2: 3}), lambda: f(**{1: 2}, **{'x': 1}, x=kw('twelve'))]:
        try:
            call()
        except TypeError as e:
            print('TypeError:', e)


calls()
print(f(*gen('module'), b=kw('module')))
items = [1]
print(f(*items, b=items.append(2)))
try:
    f(*gen('module'), **{1: 2})
except TypeError as e:
    print('TypeError:', e)
