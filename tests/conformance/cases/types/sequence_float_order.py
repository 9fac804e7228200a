# Tuples and lists of floats ordered item by item: equal items (0.0 and -0.0, a NaN against itself) pass, a NaN orders false.
nan = float("nan")
cases = [((1.0, 2), (1.0, 3)), ((0.0,), (-0.0,)), ((nan, 1), (nan, 2)), ((1.5,), (nan,)), ((nan,), (1.5,)),
         ((2.0, "a"), (1.0, "b")), ((1.0, 2.0), (1, 2)), ((float("inf"),), (1e308,)), ((-0.0, 1), (0.0, 0))]
for a, b in cases:
    print([a < b, a <= b, a > b, a >= b, a == b])
x = (nan,)
print(x < x, x <= x, x == x, [nan] < [nan], [nan] <= [nan])
n2 = float("nan")
print((nan, 1) < (n2, 2), (nan, 1) <= (nan, 1))
