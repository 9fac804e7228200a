# The argument errors of builtin functions and methods, one table per wording CPython's
# parsers use: the sandbox must raise the same type with the same text.
import bisect
import copy
import functools
import heapq
import io
import math
import operator


def attempt(label, f):
    try:
        f()
        print(label, "ok")
    except Exception as e:
        print(label, type(e).__name__, e)


# No arguments and exactly one (METH_NOARGS, METH_O).
for label, f in [
    ("len()", lambda: len()),
    ("len(1, 2)", lambda: len(1, 2)),
    ("len(x=1)", lambda: len(x=1)),
    ("[].copy(1)", lambda: [].copy(1)),
    ("str.join", lambda: "".join()),
    ("heapq.heapify()", lambda: heapq.heapify()),
    ("math.sqrt(x=1)", lambda: math.sqrt(x=1)),
]:
    attempt(label, f)

# Positional-only counts.
for label, f in [
    ("[].pop(1, 2)", lambda: [].pop(1, 2)),
    ("[].pop(index=1)", lambda: [].pop(index=1)),
    ("{}.get()", lambda: {}.get()),
    ("math.pow(1)", lambda: math.pow(1)),
    ("heapq.heappush(x=1)", lambda: heapq.heappush(x=1)),
    ("operator.add(1)", lambda: operator.add(1)),
    ("format(1, 2, 3)", lambda: format(1, 2, 3)),
    ("format(1, 2)", lambda: format(1, 2)),
    ("range(x=1)", lambda: range(x=1)),
    ("super(1, 2, 3)", lambda: super(1, 2, 3)),
    ("(3).__pow__()", lambda: (3).__pow__()),
    ("{}.update(1, 2)", lambda: {}.update(1, 2)),
    ("group.split(x=1)", lambda: ExceptionGroup("g", [ValueError()]).split(x=1)),
    ("group.subgroup(1, 2)", lambda: ExceptionGroup("g", [ValueError()]).subgroup(1, 2)),
]:
    attempt(label, f)

# The older tuple parser.
for label, f in [
    ("''.find()", lambda: "".find()),
    ("''.find(1, 2, 3, 4)", lambda: "".find(1, 2, 3, 4)),
    ("''.find(x=1)", lambda: "".find(x=1)),
]:
    attempt(label, f)

# Parameters that may be keywords: too many, positional-only, keyword-only, invalid,
# duplicated and missing, in CPython's order of checks.
for label, f in [
    ("''.split(1, 2, 3)", lambda: "".split(1, 2, 3)),
    ("''.split(sep=1, x=2)", lambda: "".split(sep=1, x=2)),
    ("''.split('a', sep='b')", lambda: "".split("a", sep="b")),
    ("[].sort(1)", lambda: [].sort(1)),
    ("[].sort(key=1, reverse=1, x=2)", lambda: [].sort(key=1, reverse=1, x=2)),
    ("sorted([], key=None, reverse=False, x=1)", lambda: sorted([], key=None, reverse=False, x=1)),
    ("max(x=1)", lambda: max(x=1)),
    ("max([], default=1, key=None, x=1)", lambda: max([], default=1, key=None, x=1)),
    ("sum(x=1)", lambda: sum(x=1)),
    ("sum([], 1, 2)", lambda: sum([], 1, 2)),
    ("math.prod()", lambda: math.prod()),
    ("math.isclose(1, 2, 3)", lambda: math.isclose(1, 2, 3)),
    ("memoryview(x=1)", lambda: memoryview(x=1)),
    ("memoryview(object=1, x=2)", lambda: memoryview(object=1, x=2)),
    ("int(1, base=2, x=3)", lambda: int(1, base=2, x=3)),
    ("int(x=1)", lambda: int(x=1)),
    ("(1).to_bytes(2, 'big', True)", lambda: (1).to_bytes(2, "big", True)),
    ("int.from_bytes(b'', 'big', True)", lambda: int.from_bytes(b"", "big", True)),
    ("bisect.bisect([], 1, x=1)", lambda: bisect.bisect([], 1, x=1)),
    ("io.StringIO(x=1)", lambda: io.StringIO(x=1)),
    ("print(sep=1, x=2)", lambda: print(sep=1, x=2)),
    ("pow(base=1)", lambda: pow(base=1)),
]:
    attempt(label, f)

# Functions written in Python in CPython.
for label, f in [
    ("copy.copy()", lambda: copy.copy()),
    ("copy.copy(1, 2)", lambda: copy.copy(1, 2)),
    ("copy.deepcopy()", lambda: copy.deepcopy()),
    ("heapq.nlargest(1)", lambda: heapq.nlargest(1)),
    ("heapq.nsmallest()", lambda: heapq.nsmallest()),
    ("functools.update_wrapper()", lambda: functools.update_wrapper()),
    ("functools.cache(1, 2)", lambda: functools.cache(1, 2)),
    ("functools.lru_cache(x=1)", lambda: functools.lru_cache(x=1)),
    ("functools.wraps(1, x=2)", lambda: functools.wraps(1, x=2)),
    ("functools.total_ordering(1, 2)", lambda: functools.total_ordering(1, 2)),
]:
    attempt(label, f)

# Readers of argument kinds.
for label, f in [
    ("[].pop('a')", lambda: [].pop("a")),
    ("[].pop(2**70)", lambda: [].pop(2**70)),
    ("math.sqrt('a')", lambda: math.sqrt("a")),
    ("int('1', None)", lambda: int("1", None)),
    ("round(1.5, 2**70)", lambda: round(1.5, 2**70)),
    ("enumerate([], 2**70)", lambda: next(enumerate([1], 2**70))),
]:
    attempt(label, f)
