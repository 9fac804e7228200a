# Backtracking: subset sums, permutations built by swapping, combinations by recursion with
# slices, and the word search of a letter grid.


def subset_sums(items, target):
    found = []

    def go(i, chosen, total):
        if total == target:
            found.append(tuple(chosen))
            return
        if i == len(items) or total > target:
            return
        chosen.append(items[i])
        go(i + 1, chosen, total + items[i])
        chosen.pop()
        go(i + 1, chosen, total)

    go(0, [], 0)
    return found


def permute(items):
    out = []

    def go(k):
        if k == len(items):
            out.append(items[:])
            return
        for i in range(k, len(items)):
            items[k], items[i] = items[i], items[k]
            go(k + 1)
            items[k], items[i] = items[i], items[k]

    go(0)
    return out


def combine(items, r):
    if r == 0:
        return [[]]
    if len(items) < r:
        return []
    head, rest = items[0], items[1:]
    return [[head] + c for c in combine(rest, r - 1)] + combine(rest, r)


def word_search(grid, word):
    rows, cols = len(grid), len(grid[0])

    def at(r, c, k, seen):
        if k == len(word):
            return True
        if not (0 <= r < rows and 0 <= c < cols) or (r, c) in seen or grid[r][c] != word[k]:
            return False
        seen.add((r, c))
        ok = any(at(r + dr, c + dc, k + 1, seen) for dr, dc in ((1, 0), (-1, 0), (0, 1), (0, -1)))
        seen.discard((r, c))
        return ok

    return sum(1 for r in range(rows) for c in range(cols) if at(r, c, 0, set()))


items = [3, 34, 4, 12, 5, 2, 7, 19, 23, 8, 11, 6, 15, 9, 1, 14, 17]
print(len(subset_sums(items, 40)))
perms = permute(list(range(8)))
print(len(perms), perms[100], perms[-1])
combos = combine(list(range(16)), 5)
print(len(combos), combos[1000])
letters = "abcdefghij"
grid = ["".join(letters[(r * 7 + c * 3) % 10] for c in range(12)) for r in range(12)]
print(sum(word_search(grid, w) for w in ["adgj", "dhbf", "aei", "jcfi", "bbbb", "gjcf"]))
