# Backtracking on a board: Warnsdorff's knight's tour, the count of n-queens placements with
# lists as the board, and a sudoku-style Latin square filled by recursion.


def knights_tour(n, start):
    board = [[0] * n for _ in range(n)]
    moves = [(1, 2), (2, 1), (2, -1), (1, -2), (-1, -2), (-2, -1), (-2, 1), (-1, 2)]
    r, c = start
    board[r][c] = 1
    for step in range(2, n * n + 1):
        options = []
        for dr, dc in moves:
            nr, nc = r + dr, c + dc
            if 0 <= nr < n and 0 <= nc < n and board[nr][nc] == 0:
                degree = sum(1 for er, ec in moves
                             if 0 <= nr + er < n and 0 <= nc + ec < n and board[nr + er][nc + ec] == 0)
                options.append((degree, nr, nc))
        if not options:
            return None
        _, r, c = min(options)
        board[r][c] = step
    return board


def queens(n):
    cols = [0] * n

    def safe(row, col):
        for r in range(row):
            c = cols[r]
            if c == col or abs(c - col) == row - r:
                return False
        return True

    def place(row):
        if row == n:
            return 1
        total = 0
        for col in range(n):
            if safe(row, col):
                cols[row] = col
                total += place(row + 1)
        return total

    return place(0)


def latin(n):
    grid = [[0] * n for _ in range(n)]

    def fill(k):
        if k == n * n:
            return True
        r, c = divmod(k, n)
        used = set(grid[r][:c]) | {grid[i][c] for i in range(r)}
        for v in range(1, n + 1):
            if v not in used:
                grid[r][c] = v
                if fill(k + 1):
                    return True
        grid[r][c] = 0
        return False

    fill(0)
    return grid


tour = knights_tour(30, (0, 0))
print(tour is not None and sum(map(sum, tour)))
print(queens(8), queens(9))
print(latin(9)[4])
