# A bounded deque takes a long iterable one item at a time and keeps its last items; a
# generator feeding it sees it as it is filled.
import collections
x = collections.deque((i for i in range(10**6)), maxlen=0)
print(x, collections.deque(range(10**6), maxlen=2))
x = collections.deque(range(10**6), maxlen=2)
x.extend("abc")
print(x)
x.extendleft(iter("xyz"))
print(x)
x.extend(x)
print(x)
y = collections.deque([1, 2, 3], maxlen=5)
y.extend(y)
print(y)
y.extendleft(y)
print(y)
try:
    collections.deque(5, maxlen=2)
except TypeError as e:
    print(e)
z = collections.deque(maxlen=3)
def g():
    for i in range(5):
        yield i
        print(list(z))
z.extend(g())
print(z)
