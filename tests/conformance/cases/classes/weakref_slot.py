# "__weakref__" among the __slots__ gives the getset descriptor of weak references: no slot,
# None on every instance, never written; instances of classes without __slots__ read None too.
class E:
    __slots__ = ('a', '__weakref__')


class G(E):
    pass


class D:
    pass


class H(D):
    pass


class P:
    __slots__ = ('a',)


w = vars(E)['__weakref__']
print(list(vars(E)), type(w).__name__, w, w.__name__, w.__qualname__, w.__objclass__)
print(w.__doc__, E.__weakref__ is w, w.__get__(None, E) is w, E().__weakref__, G().__weakref__)
e = E()
e.a = 1
print(e.__reduce_ex__(2)[2], D().__weakref__, H().__weakref__, hasattr(P(), '__weakref__'))
h = H()
vars(h)['__weakref__'] = 5
print(h.__weakref__, vars(h))


def attempt(label, thunk):
    try:
        print(label, 'OK', thunk())
    except Exception as ex:
        print(label, 'ERR', type(ex).__name__ + ':', ex)


attempt('set', lambda: setattr(e, '__weakref__', 1))
attempt('del', lambda: delattr(e, '__weakref__'))
attempt('set plain', lambda: setattr(D(), '__weakref__', 1))
attempt('del plain', lambda: delattr(H(), '__weakref__'))
attempt('set sub', lambda: setattr(G(), '__weakref__', 1))
attempt('slot', lambda: P().__weakref__)
attempt('apply', lambda: w.__get__(1))
attempt('__set__', lambda: w.__set__(e, 1))
attempt('rename', lambda: setattr(w, '__name__', 'q'))
attempt('doc', lambda: setattr(w, '__doc__', 'q'))
attempt('other', lambda: w.other)
for bases in [(D,), (E,)]:
    try:
        class Again(*bases):
            __slots__ = ('__weakref__',)
        print('made', list(vars(Again)))
    except TypeError as ex:
        print('TypeError:', ex)
try:
    class Twice:
        __slots__ = ('__weakref__', '__weakref__')
except TypeError as ex:
    print('TypeError:', ex)
