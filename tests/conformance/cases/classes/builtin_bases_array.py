import array

class Samples(array.array):
    def mean(self):
        return sum(self) / len(self)

s = Samples('d', [1.0, 2.0, 4.5])
print(s, repr(s), str(s), s.mean(), s.typecode, s.itemsize, len(s), s[1], list(s))
print(type(s).__name__, isinstance(s, array.array), issubclass(Samples, array.array))
s.append(0.5)
s[0] = 9.0
s.extend([1.0])
print(s, s.tolist(), s.index(4.5), s.count(1.0))
s += array.array('d', [7.0])
print(type(s).__name__, s)
print(type(s[1:3]).__name__, s[1:3], type(s + s).__name__)
print(s == array.array('d', s.tolist()), s.tobytes()[:8])
try:
    hash(s)
except TypeError as e:
    print('TypeError', e)
try:
    Samples('z')
except ValueError as e:
    print('ValueError', e)

class Tagged(array.array):
    def __new__(cls, tag, values):
        self = super().__new__(cls, 'i', values)
        self.tag = tag
        return self
    def __init__(self, tag, values):
        self.size = len(values)
    def __repr__(self):
        return f'Tagged({self.tag!r}, {self.tolist()})'

t = Tagged('x', [1, 2, 3])
print(t, t.tag, t.size, t.buffer_info()[1], sum(t), 2 in t, t * 2)
t.reverse()
print(t, sorted(t))
