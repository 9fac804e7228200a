# asdict and astuple with their factories, and what they copy: dataclass instances, named
# tuples, lists, tuples, dicts and their subclasses are rebuilt, anything else deep-copied; a
# dataclass that contains itself shows as "...".
import collections
import dataclasses
from dataclasses import asdict, astuple, dataclass, field


def show(label, f):
    try:
        print(label, "->", repr(f()))
    except Exception as e:
        print(label, "!!", type(e).__name__, e)


@dataclass
class P:
    x: int
    y: list = field(default_factory=list)


@dataclass
class Q:
    p: P
    ps: list
    d: dict
    t: tuple


Pair = collections.namedtuple('Pair', 'a b')


class MyList(list):
    pass


p = P(1, [2])
q = Q(p, [P(3)], {'a': P(4)}, (P(5),))
show('asdict', lambda: asdict(q))
show('asdict OrderedDict', lambda: asdict(q, dict_factory=collections.OrderedDict))
show('asdict list', lambda: asdict(p, dict_factory=list))
show('asdict sorted', lambda: asdict(p, dict_factory=lambda kv: sorted(kv, reverse=True)))
show('astuple', lambda: astuple(q))
show('astuple list', lambda: astuple(q, tuple_factory=list))
show('asdict unknown keyword', lambda: asdict(p, foo=1))
show('astuple dict_factory', lambda: astuple(p, dict_factory=dict))
show('asdict positional factory', lambda: asdict(p, dict))
show('asdict()', lambda: asdict())
show('asdict(1)', lambda: asdict(1))
show('asdict(P)', lambda: asdict(P))
show('astuple(P)', lambda: astuple(P))
show('factory fails', lambda: asdict(p, dict_factory=len))

s = {1}
holder = P(s, [s, Pair(1, [2]), MyList([3])])
out = asdict(holder)
print(out, out['x'] is s, out['y'][0] is s, type(out['y'][1]).__name__, type(out['y'][2]).__name__)
print(astuple(holder))
counts = P(collections.Counter('ab'), collections.OrderedDict(a=P(1)))
show('Counter and OrderedDict', lambda: asdict(counts))
show('defaultdict', lambda: asdict(P(collections.defaultdict(list, {1: [2]}))))
show('deque', lambda: asdict(P(collections.deque([P(1)]))))


@dataclass
class Node:
    value: int
    next: object = None


n = Node(1)
n.next = n
show('self repr', lambda: repr(n))
m = Node(2, [n])
show('nested self repr', lambda: repr(m))
chain = Node(0, Node(1, Node(2)))
show('chain asdict', lambda: asdict(chain))
show('chain astuple', lambda: astuple(chain))
