# Lazy pipelines of generators, yield from and itertools.
import itertools


def read_numbers(n):
    for i in range(n):
        yield (i * 7919) % 10007


def chunks(it, size):
    it = iter(it)
    while True:
        block = list(itertools.islice(it, size))
        if not block:
            return
        yield block


def flatten(blocks):
    for block in blocks:
        yield from block


def running_max(it):
    best = None
    for x in it:
        if best is None or x > best:
            best = x
        yield best


total = 0
for round_ in range(3):
    evens = (x for x in read_numbers(60000) if x % 2 == 0)
    squared = map(lambda x: x * x % 1000, evens)
    blocks = chunks(squared, 64)
    flat = flatten(blocks)
    total += sum(itertools.takewhile(lambda x: x < 10**9, running_max(flat)))
    pairs = itertools.pairwise(read_numbers(20000))
    total += sum(1 for a, b in pairs if a < b)
    grouped = itertools.groupby(sorted(read_numbers(20000), key=lambda x: x % 10), key=lambda x: x % 10)
    total += sum(len(list(g)) * k for k, g in grouped)
    acc = list(itertools.accumulate(itertools.chain(range(5000), range(5000))))
    total += acc[-1] + sum(itertools.starmap(pow, zip(range(2000), itertools.repeat(2))))
    total += len(list(zip(*[iter(range(9000))] * 3)))
print(total)
