a, b = 1, 2
(c, d), e = (3, 4), 5
first, *middle, last = range(6)
*head, tail = "abc"
x = y = [0]
print(a, b, c, d, e, first, middle, last, head, tail, x is y)

for value in [[1, 2, 3], [1], "ab", (1, 2, 3, 4)]:
    try:
        p, q, r = value
        print("three", p, q, r)
    except ValueError as err:
        print("ValueError:", err)
    try:
        p, *q, r = value
        print("star", p, q, r)
    except ValueError as err:
        print("ValueError:", err)

try:
    m, n = 5
except TypeError as err:
    print("TypeError:", err)

for i, (k, v) in [(0, "ab"), (1, "cd")]:
    print(i, k, v)

# Swaps evaluate the right side first.
a, b = b, a
print(a, b)
