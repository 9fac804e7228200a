# `yield from` over iterator objects that are no generators: their StopIteration value, send,
# throw and close reach them, and gi_yieldfrom names them.
# yield from over an iterator that is not a generator
class It:
    def __init__(self):
        self.n = 0
        self.log = []
    def __iter__(self):
        return self
    def __next__(self):
        self.n += 1
        if self.n > 2:
            raise StopIteration(42)
        return self.n
    def send(self, v):
        self.log.append(('send', v))
        return self.__next__()
    def throw(self, *a):
        self.log.append(('throw', a[0].__name__ if isinstance(a[0], type) else type(a[0]).__name__))
        return 'thrown'
    def close(self):
        self.log.append('close')

def g(it):
    r = yield from it
    print('result', r)
    return r

it = It()
print(list(g(It())))
gen = g(it)
print(next(gen), gen.gi_yieldfrom is it)
print(gen.send('a'))
print(gen.throw(ValueError))
gen.close()
print(it.log, gen.gi_yieldfrom)

class Plain:
    def __init__(self): self.i = iter([1, 2])
    def __iter__(self): return self
    def __next__(self): return next(self.i)
def h():
    r = yield from Plain()
    yield r
x = h()
print(next(x))
try:
    x.send(5)
except AttributeError as e:
    print('AttributeError', e)
x = h(); next(x)
try:
    x.throw(KeyError('k'))
except KeyError as e:
    print('KeyError', e)
x = h(); next(x); x.close(); print('closed', x.gi_yieldfrom)
def k():
    r = yield from iter([1, 2])
    yield ('end', r)
print(list(k()))

def nested(it):
    # `yield from` inside an expression, not a statement of its own
    return [(yield from it), len((yield from It()) and 'ab')]
n = nested(It())
print(next(n), n.gi_yieldfrom is not None, n.send(None), next(n))
try:
    next(n); next(n); next(n)
except StopIteration as e:
    print('stop', e.value)
