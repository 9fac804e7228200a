# `yield from` an object whose __iter__ is a generator function delegates to that generator:
# sent values, thrown exceptions, close and the return value reach it. Other iterables are
# walked, and __iter__ runs once.


class Tree:
    def __init__(self, left, value, right):
        self.left, self.value, self.right = left, value, right

    def __iter__(self):
        if self.left:
            yield from self.left
        got = yield self.value
        if got is not None:
            print("node", self.value, "got", got)
        if self.right:
            yield from self.right
        return self.value


def outer(source):
    result = yield from source
    print("returned", result)


tree = Tree(Tree(None, 1, None), 2, Tree(None, 3, None))
print(list(outer(tree)))
g = outer(tree)
print(next(g), g.send("a"), g.send("b"))
try:
    g.send("c")
except StopIteration:
    print("stopped")


class Catches:
    def __iter__(self):
        try:
            yield 1
        except KeyError as e:
            print("caught", e)
            yield "after"
        finally:
            print("finally")


g = outer(Catches())
print(next(g), g.throw(KeyError("k")))
g.close()


class Counted:
    calls = 0

    def __iter__(self):
        Counted.calls += 1
        return iter([1, 2])


print(list(outer(Counted())), Counted.calls)
