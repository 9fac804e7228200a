# Members of builtin types: StringIO.__init__ called again, deque's iterator types called,
# Ellipsis.__reduce__ and NotImplemented.__reduce__.
import io
from collections import deque
s = io.StringIO('hello')
print(s.read())
s.__init__('again')
print(s.read(), s.getvalue(), s.tell())
s.__init__()
print(repr(s.getvalue()), s.tell())
s.write('xy'); s.__init__('q', newline='')
print(s.getvalue(), s.tell())

T=type(iter(deque())); R=type(reversed(deque()))
for a in [(), (1,), (deque([1,2]), 'x'), (deque([1,2]), 5), (deque([1,2]), -1), (deque([1,2]),1,2)]:
    try:
        print(a, list(T(*a)), list(R(*a)))
    except Exception as e:
        print(a, type(e).__name__, e)
from collections import deque
di = iter(deque([1, 2, 3]))
T = type(di)
print(T.__name__, T)
print(list(T(deque([4, 5]))), list(T(deque([4, 5, 6]), 1)))
ri = reversed(deque([1, 2, 3]))
print(type(ri).__name__, list(type(ri)(deque([1, 2]))))
print(Ellipsis.__reduce__(), ... .__reduce__(), NotImplemented.__reduce__())
for f in (lambda: Ellipsis.__reduce__(1), lambda: NotImplemented.__reduce__(1)):
    try:
        f()
    except TypeError as e:
        print('TypeError', e)
import copy
print(copy.copy(...), copy.deepcopy(NotImplemented), [...] == [Ellipsis])
