# f-string fields of constant specs formatted again and again, over values of changing kinds.
values = [3, -7, 2.5, 1e20, float("nan"), "ab", "", True, None, 10**30, 1 + 2j]
for v in values:
    try:
        print(f"[{v:>8}|{v!s:<6}|{v!r:^9}|{v:}]")
    except TypeError as e:
        print("TypeError", e)
    for spec in ["08.2f", "+,", "x^7", "d", ".3s"]:
        try:
            print(spec, f"{v:{spec}}", end=" ")
        except (ValueError, TypeError) as e:
            print(spec, type(e).__name__, e, end=" ")
    print()
for v in [1, "a", 2.0, "b"]:
    try:
        print(f"{v:d}", f"{v:>4}")
    except ValueError as e:
        print("ValueError", e)
rows = [(f"item{i}", i * 3, i / 7) for i in range(5)]
for name, qty, price in rows:
    print(f"{name:<10}|{qty:>5d}|{price:>9.2f}|{qty:05}")
