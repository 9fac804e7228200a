# Floats are inline values: two NaNs with the same bits count as one object, so a NaN made
# twice is found in a container by identity (CPython makes two objects and finds none).
x = float("nan")
print([x] == [x], x is x, x in [x], [x].count(x), x in {x}, {x: 1}.get(x))
print([float("nan")] == [float("nan")], (x,) == (float("nan"),))
