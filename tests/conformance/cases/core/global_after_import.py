# An import binds a name without assigning it for the declaration check: `global` may follow.
import json
global json
print(json.dumps([1]))


def load():
    import math
    global math
    return math.floor(2.5)


print(load(), math.floor(3.5))


def outer():
    import collections.abc as p
    global p
    from string import digits as d
    global d
    return d


print(outer(), d, p.Mapping.__name__)
