from decimal import Decimal, localcontext, getcontext

def digits():
    with localcontext(prec=4):
        yield Decimal(1) / 3
        yield Decimal(1) / 3
    yield Decimal(1) / 3

g = digits()
print(next(g), getcontext().prec, Decimal(2) / 3)
print(next(g), next(g), getcontext().prec)

with localcontext() as a:
    a.prec = 6
    with localcontext() as b:
        print(b.prec, b is a)
        b.prec = 2
        print(Decimal(1) / 7)
    print(Decimal(1) / 7)
print(Decimal(1) / 7)
print(getcontext().prec)

# copy() does not depend on the script binding the name Context.
class Context:
    pass
twin = getcontext().copy()
print(type(twin).__module__, type(twin).__name__, twin.prec)
