# Errors raised inside a comprehension propagate with CPython's types and texts.
cases = [
    lambda: [a for a, b in [(1,)]],
    lambda: [a for a, b in [(1, 2, 3)]],
    lambda: [a for a, b in [5]],
    lambda: [x for x in 5],
    lambda: [y for x in [1] for y in None],
    lambda: {[]: 1 for _ in range(1)},
    lambda: {[x] for x in range(1)},
    lambda: [x for x in range(3) if x / 0],
    lambda: [undefined_name for _ in range(1)],
]
for case in cases:
    try:
        case()
    except Exception as e:
        print(type(e).__name__, e)
