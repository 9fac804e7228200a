# A big int and a machine-word int in every order of +, -, *, // and % and compared: word
# operands at the 64-bit edges and of either sign, big ones of one, two and many limbs.
words = [1, -1, 2, -2, 3, -7, 10**18, -(10**18) - 3, 2**63 - 1, -(2**63)]
bigs = [2**63, -(2**63) - 1, 2**64 + 1, -(2**64), 3**60 + 7, -(3**60) - 7, 2**127 - 1, -(2**200) + 3]
for x in bigs:
    for y in words:
        print(x + y, y + x, x - y, y - x, x * y, y * x)
        print(x // y, x % y, y // x, y % x, divmod(x, y), divmod(y, x))
    for name, operation in [("//", lambda: x // 0), ("%", lambda: x % 0), ("divmod", lambda: divmod(x, 0))]:
        try:
            operation()
        except ZeroDivisionError as e:
            print(name, e)
for x in bigs:
    print([(x < y, x <= y, x == y, x != y, x > y, x >= y, y < x, y == x) for y in words + bigs])
# A Collatz run crosses back and forth between big and word-sized values.
x, steps = 3**60 + 1, 0
while x != 1:
    x = x // 2 if x % 2 == 0 else 3 * x + 1
    steps += 1
print(steps, type(x).__name__, x * 0, type(2**64 * 0).__name__, (2**64 - 2**64) == 0)
