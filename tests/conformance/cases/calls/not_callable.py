# Calling values that are not callable names their class.
class Color:
    pass


for v in [1, "a", [1], (1,), {1: 2}, None, ValueError("x"), 1.5, b"x", range(3), Color()]:
    try:
        v()
    except TypeError as e:
        print(e)
