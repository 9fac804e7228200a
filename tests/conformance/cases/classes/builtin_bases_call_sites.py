# One plain call site `o.append(x)` meeting instances of classes extending different builtin
# types, then the same classes after their namespaces change: a method of the name added to a
# base or to the class itself, an instance attribute shadowing it, and the method removed again.
import collections


class Items(list):
    pass


class Deeper(Items):
    pass


class Queue(collections.deque):
    pass


class Plain:
    def append(self, x):
        return "plain " + str(x)


def push(o, x):
    return o.append(x)


def size(o):
    return o.count(1), len(o)


targets = [Items(), Deeper(), Queue(), Plain(), [], collections.deque()]
for round_ in range(3):
    print([push(o, round_) for o in targets], [size(o) for o in targets[:3]])
print([list(o) for o in targets[:3]])

Items.append = lambda self, x: "items " + str(x)
print([push(o, 7) for o in targets])
del Items.append
print([push(o, 8) for o in targets], [list(o) for o in targets[:3]])

Deeper.append = lambda self, x: "deeper " + str(x)
print([push(o, 9) for o in targets[:3]])
del Deeper.append

queue = targets[2]
queue.append = lambda x: "own " + str(x)
print(push(queue, 10), push(targets[0], 10), list(queue))
del queue.append
print(push(queue, 11), list(queue))

Queue.count = lambda self, x: "counted " + str(x)
print(size(queue), size(targets[0]))
del Queue.count
print(size(queue), size(targets[0]))


# len() at one site on instances extending sized builtin values, then with __len__ defined on a
# class of the MRO, and on an instance extending none.
class Table(dict):
    pass


class Word(str):
    pass


sized = [targets[0], targets[1], Table(a=1), Word("abc"), frozenset({1, 2})]
print([len(o) for o in sized])
Items.__len__ = lambda self: 99
print([len(o) for o in sized])
del Items.__len__
print([len(o) for o in sized])
try:
    len(targets[3])
except TypeError as e:
    print("TypeError", e)
