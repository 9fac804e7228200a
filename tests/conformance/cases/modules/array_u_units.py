# 'u' arrays hold any 32-bit unit, as CPython's do: byteswap and frombytes make units that are no
# character, which fail where they are read as text and survive copies, slices and swaps back.
from array import array
def show(f, *a):
    try: print(repr(f(*a)))
    except Exception as e: print(type(e).__name__, e)
a = array('u', 'ab\U00010000\ud800'); a.byteswap()
print(a.tobytes(), len(a))
show(repr, a); show(lambda: a[0]); show(lambda: a[2]); show(lambda: a[-1]); show(a.tolist); show(a.tounicode); show(list, a); show(lambda: [x for x in a]); show(sorted, a)
show(lambda: list(reversed(a))); show(lambda: a[0:2].tobytes()); show(lambda: 'a' in a)
b = array('u', a); print(b.tobytes() == a.tobytes())
c = a[:]; c.byteswap(); print(c, c == array('u', 'ab\U00010000\ud800'))
a.byteswap(); print(a)
d = array('u'); d.frombytes(b'\xff\xff\xff\xff\x41\x00\x00\x00\x00\xd8\x00\x00'); print(len(d)); show(d.pop, 0); print(len(d)); show(lambda: d[1]); d.pop(); print(d.tobytes())
e = array('u', 'x'); e.byteswap(); e.append('y'); print(e.tobytes()); show(e.pop); print(e.tobytes())
e.extend(array('u', 'z')); print(len(e)); e.byteswap(); show(repr, e)
f = array('u', 'hi'); f.byteswap(); g = array('u'); g.extend(f); g.byteswap(); print(g)
h = array('u', 'q'); h.byteswap(); h[0:1] = array('u', 'r'); print(h); h.byteswap(); h += h; print(h.tobytes()); h.insert(0, 's'); print(h.tobytes())
import copy; k = array('u', 'k'); k.byteswap(); print(copy.copy(k).tobytes(), copy.deepcopy(k).tobytes(), (k * 2).tobytes(), (k + k).tobytes())
# Whatever reads the units of such an array as text fails; what copies them does not.
a = array('u', 'ab'); a.byteswap()
for name, f in [('join', lambda: ''.join(a)), ('min', lambda: min(a)), ('max', lambda: max(a)), ('sorted', lambda: sorted(a)), ('set', lambda: set(a)), ('fromkeys', lambda: dict.fromkeys(a)), ('tuple', lambda: tuple(a)), ('list', lambda: list(a)), ('print', lambda: print(*a)), ('str', lambda: str(a)), ('format', lambda: format(a)), ('fstring', lambda: f'{a!r}'), ('zip', lambda: list(zip(a, a))), ('enumerate', lambda: list(enumerate(a))), ('map', lambda: list(map(str, a))), ('any', lambda: any(a)), ('all', lambda: all(a)), ('sum', lambda: sum(a, '')), ('reversed', lambda: list(reversed(a))), ('count', lambda: a.count('a')), ('index', lambda: a.index('a')), ('remove', lambda: a.remove('a')), ('eq', lambda: a == a), ('mul', lambda: (a * 2).tobytes()), ('iter', lambda: next(iter(a))), ('unpack', lambda: (lambda x, y: x)(*a)), ('star', lambda: [*a]), ('in', lambda: 'b' in a), ('slice', lambda: a[::-1].tobytes()), ('hash', lambda: hash(a)), ('bool', lambda: bool(a)), ('len', lambda: len(a)), ('bytes', lambda: bytes(a)), ('frozenset', lambda: frozenset(a)), ('deque', lambda: __import__('collections').deque(a)), ('Counter', lambda: __import__('collections').Counter(a)), ('copy', lambda: __import__('copy').deepcopy(a).tobytes()), ('pickle-ish repr list', lambda: repr([a]))]:
    try:
        r = f()
        print(name, 'ok', type(r).__name__)
    except Exception as e:
        print(name, type(e).__name__, e)
