# dict() of a zip: pairs as the zip steps them, whatever its iterables, lengths and state.
def gen(n, fail_at=None):
    for i in range(n):
        if i == fail_at:
            raise ValueError(f"step {i}")
        print("gen", i)
        yield i


header = "region,product,quantity".split(",")
print(dict(zip(header, "north,widget,5".split(","))))
print(dict(zip(header, "north,widget".split(","))), dict(zip(header[:1], "a,b,c".split(","))))
print(dict(zip("abcb", range(10))), dict(zip([], gen(3))), dict(zip(gen(2), [])))
print(dict(zip(gen(5), "xyz")), dict(zip("xyz", gen(5))))
z = zip("abcd", range(4))
print(next(z), dict(z), dict(z), list(z))
for args in ([[1], [2]], [[[1]], [2]], ["ab", gen(5, fail_at=1)]):
    try:
        print(dict(zip(*args)))
    except Exception as e:
        print(type(e).__name__, e)
for z in (zip("ab", "cd", strict=True), zip("ab", "c", strict=True), zip("a"), zip("ab", "cd", "ef")):
    try:
        print(dict(z))
    except Exception as e:
        print(type(e).__name__, e)
keys = [1, 1.0, True, "1"]
print(dict(zip(keys, range(4))), dict(zip(map(str.upper, "ab"), enumerate("xy"))))
