import copy
class Node:
    pass
x = Node()
for v in [(x,), (x, 1), ((x,), [x]), (x, x)]:
    r = copy.deepcopy(v)
    print(type(r).__name__, [type(i).__name__ for i in r], r is v, r[0] is not x)
