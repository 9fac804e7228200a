# Control flow inside function bodies: return, break and continue from nested blocks, loop
# else clauses, and the values locals hold after each.


def first_square_over(limit):
    for i in range(100):
        if i * i > limit:
            return i
    return -1


def nested_break(rows):
    found = []
    for r in range(rows):
        for c in range(rows):
            if c > r:
                break
            if (r + c) % 2:
                continue
            found.append((r, c))
        else:
            found.append("never")
    return found


def while_else(n):
    i = 0
    while i < n:
        i += 1
        if i == 7:
            break
    else:
        return "ran out", i
    return "broke", i


def for_else(items):
    for x in items:
        if x < 0:
            break
    else:
        x = "none negative"
    return x


def return_in_while():
    total = 0
    while True:
        total += 3
        if total > 20:
            return total


def mixed(a, b):
    x = a + b
    y = a - b
    z = a * b
    w = a / b if b else None
    t = x < y or y <= z and not z == w
    u = -a, +b, ~a if isinstance(a, int) else 0
    return x, y, z, w, t, u, 1 < a < 10, a >= b != 0


def overflow(n):
    x = n
    for _ in range(3):
        x = x * x
        x = x + x
    return x, x - 1, -x


def in_try(n):
    out = []
    for i in range(n):
        try:
            if i == 2:
                continue
            if i == 4:
                break
            out.append(10 // (5 - i))
        finally:
            out.append("f%d" % i)
    return out


def early(flag):
    if flag:
        return
    return "late"


class Point:
    def __init__(self, x, y):
        self.x = x
        self.y = y

    def norm1(self):
        return abs(self.x) + abs(self.y)


def attributes(points):
    total = 0
    for p in points:
        total += p.x * p.y
        total += p.norm1()
    return total


print(first_square_over(50), first_square_over(10**6))
print(nested_break(5))
print(while_else(3), while_else(10))
print(for_else([1, 2, -3, 4]), for_else([1, 2]))
print(return_in_while())
print(mixed(7, 2), mixed(2.5, 0.5), mixed(3, 0))
print(overflow(3), overflow(2**40), overflow(1.5))
print(in_try(6))
print(early(True), early(False))
print(attributes([Point(1, 2), Point(-3, 4), Point(5.5, -1)]))
print([n for n in range(5) if while_else(n)[0] == "ran out"])


def try_flows(n):
    out = []
    for i in range(n):
        try:
            try:
                if i == 1:
                    continue
                if i == 3:
                    return out, "returned"
                out.append(1 // (i - 2))
            finally:
                out.append("inner %d" % i)
        except ZeroDivisionError:
            out.append("zero")
        else:
            out.append("else")
    return out, "ran out"


def finally_return():
    for i in range(3):
        try:
            if i == 1:
                break
        finally:
            if i == 1:
                return "finally"
    return "after"


print(try_flows(5), try_flows(2), finally_return())
