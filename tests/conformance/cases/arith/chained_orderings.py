# Chains of two comparisons of local names, module variables and literals, in each direction of
# ordering and mixed, over ints, big ints, floats, NaN, bools, strs, None and containers: the
# value of each chain, or the TypeError of the link that cannot order its operands (each text
# numbered once, in the order met).
LO, HI = 0, 5
ERRORS = {}


def chains(a, b, c):
    row = []
    for k in range(13):
        try:
            if k == 0:
                row.append(a < b < c)
            elif k == 1:
                row.append(a <= b < c)
            elif k == 2:
                row.append(a < b <= c)
            elif k == 3:
                row.append(a <= b <= c)
            elif k == 4:
                row.append(a > b > c)
            elif k == 5:
                row.append(a >= b > c)
            elif k == 6:
                row.append(a > b >= c)
            elif k == 7:
                row.append(a >= b >= c)
            elif k == 8:
                row.append(a < b > c)
            elif k == 9:
                row.append(a == b < c)
            elif k == 10:
                row.append(0 <= b < c)
            elif k == 11:
                row.append(a < b < 3)
            else:
                row.append(LO <= b < HI)
        except TypeError as e:
            row.append(ERRORS.setdefault(str(e), len(ERRORS)))
    return "".join("T" if x is True else "F" if x is False else f"<{x}>" for x in row)


values = [0, 1, -1, 2**70, -(2**70), 1.5, float("nan"), True, "a", None, (1, 2)]
for a in values:
    for b in values:
        print(repr(a), repr(b), *(chains(a, b, c) for c in (0, 3, "z", 2**65, 2.5)))
for text, number in ERRORS.items():
    print(number, text)
