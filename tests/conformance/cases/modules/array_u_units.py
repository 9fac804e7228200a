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
