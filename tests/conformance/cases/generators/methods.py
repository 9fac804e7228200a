# Generator functions as methods, static and class methods, and generators in class protocols.
class Tree:
    def __init__(self, value, children=()):
        self.value = value
        self.children = list(children)

    def walk(self, depth=0):
        yield depth, self.value
        for child in self.children:
            yield from child.walk(depth + 1)

    @staticmethod
    def countdown(n):
        while n > 0:
            yield n
            n -= 1

    @classmethod
    def names(cls):
        yield cls.__name__
        yield "done"


t = Tree("root", [Tree("a", [Tree("a1")]), Tree("b")])
print(list(t.walk()))
print(list(Tree.countdown(3)), list(t.countdown(2)), list(Tree.names()))
w = t.walk()
print(w.__next__(), w.__next__())


class Counter:
    def __init__(self):
        self.count = 0

    def ticks(self):
        while True:
            self.count += 1
            yield self.count


c = Counter()
ticks = c.ticks()
print(ticks.__next__(), ticks.__next__(), c.count)


def fib():
    a, b = 0, 1
    while True:
        yield a
        a, b = b, a + b


f = fib()
print([f.__next__() for _ in range(10)])
for n in fib():
    if n > 50:
        break
    print(n, end=" ")
print()
