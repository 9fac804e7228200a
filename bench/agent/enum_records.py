# Order processing with Enum states, namedtuples and total_ordering.
from collections import namedtuple
from enum import Enum, IntEnum, auto
from functools import total_ordering


class State(Enum):
    NEW = auto()
    PAID = auto()
    SHIPPED = auto()
    CANCELLED = auto()


class Priority(IntEnum):
    LOW = 1
    NORMAL = 2
    HIGH = 3


Order = namedtuple("Order", "id customer amount priority")


@total_ordering
class Version:
    def __init__(self, major, minor):
        self.major = major
        self.minor = minor

    def __eq__(self, other):
        return (self.major, self.minor) == (other.major, other.minor)

    def __lt__(self, other):
        return (self.major, self.minor) < (other.major, other.minor)


TRANSITIONS = {State.NEW: State.PAID, State.PAID: State.SHIPPED, State.SHIPPED: State.SHIPPED}
orders = [Order(i, f"c{i % 50}", (i * 13) % 400 + 1, Priority((i % 3) + 1)) for i in range(16000)]
states = {o.id: State.NEW for o in orders}
for step in range(10):
    for o in orders:
        s = states[o.id]
        if s is State.CANCELLED:
            continue
        if o.amount < 20 and s is State.NEW:
            states[o.id] = State.CANCELLED
        else:
            states[o.id] = TRANSITIONS[s]
by_state = {}
for s in states.values():
    by_state[s.name] = by_state.get(s.name, 0) + 1
urgent = sorted((o for o in orders if o.priority >= Priority.HIGH), key=lambda o: (-o.amount, o.id))
renamed = [o._replace(customer=o.customer.upper()) for o in orders[:2000]]
versions = [Version(i % 7, i % 11) for i in range(3000)]
newest = max(versions)
count_ge = sum(1 for v in versions if v >= Version(3, 5))
print(sorted(by_state.items()), urgent[0], renamed[1], newest.major, newest.minor, count_ge,
      State(2), Priority.HIGH + 1, orders[5]._asdict())
