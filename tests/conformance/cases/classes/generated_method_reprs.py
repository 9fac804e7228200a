# The reprs of the methods a named tuple and a dataclass generate: functions with their
# class's qualified name and an address, and bound methods named the same way.
import re
from collections import namedtuple
from dataclasses import dataclass


def show(v):
    print(re.sub(r"0x[0-9a-f]+", "0x...", repr(v)))


P = namedtuple("P", "x y")
p = P(1, 2)


class Sub(P):
    pass


@dataclass(order=True, frozen=True)
class D:
    a: int = 0


def local():
    @dataclass
    class Inner:
        b: int = 1
    return Inner


Inner = local()
for v in [P._make, p._replace, p._asdict, P._replace, p.__getnewargs__, P.__repr__, p.__repr__,
          p._make, P.__new__, Sub._make, Sub(1, 2)._replace, D.__init__, D().__init__,
          D().__lt__, D.__repr__, D().__eq__, D.__hash__, Inner.__init__, Inner().__repr__]:
    show(v)
