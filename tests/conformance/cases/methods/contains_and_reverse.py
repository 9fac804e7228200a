# `in` over lists and tuples compares item by item, reading a list live (an __eq__ may change
# it); list.reverse and str.join on a few shapes.


class Shrinks:
    def __init__(self, target):
        self.target = target

    def __eq__(self, other):
        self.target.clear()
        return False


class Grows:
    def __init__(self, target):
        self.target = target

    def __eq__(self, other):
        if len(self.target) < 5:
            self.target.append(other)
        return other == "found"


items = [1, 2]
items.insert(0, Shrinks(items))
print("x" in items, len(items))
items = ["a"]
items.insert(0, Grows(items))
print("found" in items, len(items))
print(1 in [1.0], True in [1], 1 in [True], 2 ** 70 in [2 ** 70], -0.0 in (0,), "a" in ("b", "a"))
nan = float("nan")
print(nan in [nan], None in [0, None], [] in [[], 1])
for n in range(6):
    xs = list(range(n))
    xs.reverse()
    print(xs, ",".join(map(str, xs)), "".join(["ab"] * n), "--".join(("é", "b")[: n % 3]))
