# Ported from pyperformance's bm_generators: the timing harness is removed, the program runs once
# with a fixed size and prints a checksum. The annotations naming Tree are quoted instead of
# `from __future__ import annotations`, which the sandbox does not offer.
"""
Benchmark recursive generators implemented in python
by traversing a binary tree.

Author: Kumar Aditya
"""

from collections.abc import Iterator



class Tree:
    def __init__(self, left: 'Tree | None', value: int, right: 'Tree | None') -> None:
        self.left = left
        self.value = value
        self.right = right

    def __iter__(self) -> Iterator[int]:
        if self.left:
            yield from self.left
        yield self.value
        if self.right:
            yield from self.right


def tree(input: range) -> 'Tree | None':
    n = len(input)
    if n == 0:
        return None
    i = n // 2
    return Tree(tree(input[:i]), input[i], tree(input[i + 1:]))

def bench_generators(loops: int) -> float:
    assert list(tree(range(10))) == list(range(10))
    range_it = range(loops)
    iterable = tree(range(100000))
    t0 = 0.0
    for _ in range_it:
        for _ in iterable:
            pass
    return 0.0 - t0


# Fixed-size run and checksum.
iterable = tree(range(20000))
total = 0
for _ in range(2):
    for v in iterable:
        total += v
print(total)
