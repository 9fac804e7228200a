# Conway's Game of Life twice: on a set of live cells with neighbour counts in a dict, and on a
# wrapped grid of lists rebuilt by comprehension each generation.


def step_set(live):
    counts = {}
    for x, y in live:
        for dx in (-1, 0, 1):
            for dy in (-1, 0, 1):
                if dx or dy:
                    key = (x + dx, y + dy)
                    counts[key] = counts.get(key, 0) + 1
    return {cell for cell, n in counts.items() if n == 3 or (n == 2 and cell in live)}


def step_grid(grid):
    h, w = len(grid), len(grid[0])
    return [
        [
            1 if (n := sum(grid[(y + dy) % h][(x + dx) % w] for dy in (-1, 0, 1) for dx in (-1, 0, 1)) - grid[y][x]) == 3
            or (n == 2 and grid[y][x]) else 0
            for x in range(w)
        ]
        for y in range(h)
    ]


live = {(x, y) for x in range(40) for y in range(40) if (x * x * 7 + y * 11 + x * y) % 5 < 2}
for _ in range(120):
    live = step_set(live)
grid = [[1 if (x * x + y * 5 + x * y) % 7 < 3 else 0 for x in range(48)] for y in range(48)]
for _ in range(50):
    grid = step_grid(grid)
print(len(live), min(live, default=None), sum(map(sum, grid)))
