# Methods and library functions that take an int, given an int subclass, an object with
# __index__, big ints past 64 bits and values of other kinds in its place.
import collections
import decimal
import fractions
import itertools
import random


class Two:
    def __index__(self):
        return 2


class Huge:
    def __index__(self):
        return 2**100


class Text:
    def __index__(self):
        return "x"


class Failing:
    def __index__(self):
        return 1 / 0


class Sub(int):
    pass


def each(name, call, values):
    for v in values:
        try:
            print(name, type(v).__name__, call(v))
        except (TypeError, ValueError, OverflowError, IndexError) as e:
            print(name, type(v).__name__, type(e).__name__, e)


kinds = (Two(), Huge(), Text(), Sub(2), True, 2**100, -2**100, 1.0, "2", None, -1, -3, 0)
each("islice stop", lambda v: list(itertools.islice("abcdef", v)), kinds + (Failing(),))
each("islice start", lambda v: list(itertools.islice("abcdef", v, 4)), kinds + (Failing(),))
each("islice step", lambda v: list(itertools.islice("abcdef", 0, 5, v)), kinds)
each("islice stop of three", lambda v: list(itertools.islice("abcdef", 1, v)), kinds)
each("slice.indices", lambda v: slice(v).indices(5), kinds)
each("slice.indices step", lambda v: slice(None, None, v).indices(5), (Two(), Sub(-1), Huge(), 2**100, -2**100, True))
each("list.insert", lambda v: (lambda l: (l.insert(v, 9), l)[1])([1, 2]), kinds)
each("deque.insert", lambda v: (lambda d: (d.insert(v, 0), d)[1])(collections.deque([1])), kinds)
each("Decimal.scaleb", lambda v: decimal.Decimal(1).scaleb(v), (Sub(2), True, 2, 1.5))
each("Fraction.limit_denominator", lambda v: fractions.Fraction(1, 3).limit_denominator(v),
     (Sub(2), 2, True, 0.5, Two()))


def sample(k):
    random.seed(1)
    return random.sample([1, 2, 3], k)


each("random.sample", sample, kinds)
