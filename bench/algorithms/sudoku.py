# Sudoku by backtracking with candidate sets, and the N-queens count by recursion over columns.

PUZZLES = [
    "530070000600195000098000060800060003400803001700020006060000280000419005000080079",
    "000000907000420180000705026100904000050000040000507009920108000034059000507000000",
    "030050040008010500460000012070502080000603000040109030250000098001020600080060020",
    "100920000524010000000000070050008102000000000402700090060000000000030945000071006",
]


def solve(grid):
    try:
        i = grid.index(0)
    except ValueError:
        return True
    row, col = divmod(i, 9)
    box = (row // 3) * 27 + (col // 3) * 3
    used = set(grid[row * 9:row * 9 + 9])
    used.update(grid[col::9])
    for r in range(3):
        used.update(grid[box + r * 9:box + r * 9 + 3])
    for digit in range(1, 10):
        if digit not in used:
            grid[i] = digit
            if solve(grid):
                return True
    grid[i] = 0
    return False


def queens(n, row=0, cols=0, diag1=0, diag2=0):
    if row == n:
        return 1
    count = 0
    for c in range(n):
        if not (cols >> c) & 1 and not (diag1 >> (row + c)) & 1 and not (diag2 >> (row - c + n)) & 1:
            count += queens(n, row + 1, cols | 1 << c, diag1 | 1 << (row + c), diag2 | 1 << (row - c + n))
    return count


checksum = 0
for text in PUZZLES:
    grid = [int(ch) for ch in text]
    assert solve(grid)
    checksum = (checksum * 131 + int("".join(map(str, grid[:18])))) % 1000000007
print(checksum, queens(9))
