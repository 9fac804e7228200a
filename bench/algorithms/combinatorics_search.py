# Combinatoric search with itertools: a cryptarithm (TWO + TWO = FOUR) by permutations, subsets by combinations,
# a magic-square search over products, and the number of derangements counted directly.
import itertools


def cryptarithm():
    letters = "twofur"
    found = []
    for digits in itertools.permutations(range(10), len(letters)):
        v = dict(zip(letters, digits))
        if v["t"] == 0 or v["f"] == 0:
            continue
        two = v["t"] * 100 + v["w"] * 10 + v["o"]
        four = v["f"] * 1000 + v["o"] * 100 + v["u"] * 10 + v["r"]
        if two + two == four:
            found.append((two, four))
    return len(found), found[:3]


def subset_count(items, target):
    return sum(1 for r in range(len(items) + 1) for c in itertools.combinations(items, r)
               if sum(c) == target)


def magic_rows():
    count = 0
    for row in itertools.product(range(1, 10), repeat=3):
        if sum(row) == 15 and len(set(row)) == 3:
            count += 1
    return count


def derangements(n):
    return sum(1 for p in itertools.permutations(range(n)) if all(p[i] != i for i in range(n)))


print(cryptarithm())
print(subset_count([3, 5, 7, 11, 13, 17, 19, 23, 29, 31, 37, 41, 43, 47, 53, 59], 100))
print(magic_rows(), derangements(8))
print(sum(1 for _ in itertools.combinations_with_replacement(range(12), 5)))
