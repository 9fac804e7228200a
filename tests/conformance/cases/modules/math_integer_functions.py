# gamma and lgamma over a grid, fsum's exact rounding, prod, the norms, and the exact integer
# functions with their errors.
import math
from fractions import Fraction
from decimal import Decimal
inf = float('inf'); nan = float('nan')


def show(f):
    try:
        r = f()
    except Exception as e:
        return f'{type(e).__name__}: {e}'
    return repr(r)


for f in [math.gamma, math.lgamma]:
    print([show(lambda: f(x / 7)) for x in range(-1500, 2000, 13)])
    print([show(lambda: f(x)) for x in [1e-25, -1e-25, 0.0, -0.0, -1.0, inf, -inf, nan, 170.5, 171.7, -200.5, 1e308, 23.0, 24.0, -2.5]])
print(math.fsum([0.1] * 10), math.fsum([1e100, 1.0, -1e100]), math.fsum([1e-16, 1, 1e16]), math.fsum([]), math.fsum([inf, 1]), math.fsum(x / 3 for x in range(100)), math.fsum([2**53, 1, 1e-10]))
for f in [lambda: math.fsum([1e308, 1e308]), lambda: math.fsum([inf, -inf]), lambda: math.fsum([1, 'a']), lambda: math.fsum([nan, 1]), lambda: math.fsum([10**400])]:
    print(show(f))
print(math.prod([2, 3, 4]), math.prod([]), math.prod([2, 3], start=10), math.prod([2, 'ab']), math.prod([Fraction(1, 3), 3]), math.prod(range(1, 20)), show(lambda: math.prod([2, None])))
print(math.hypot(), math.hypot(3, 4, 12), math.hypot(-3), math.hypot(1e-310, 1e-310), math.hypot(inf, nan), math.hypot(1, nan), math.hypot(*range(50)), math.dist([1, 2, 3], [4, 5, 6]), math.dist((), ()))
for f in [lambda: math.dist([1], [1, 2]), lambda: math.dist([1], ['a']), lambda: math.dist(1, 2), lambda: math.dist([1])]:
    print(show(f))
print(math.gcd(), math.gcd(-12, 18), math.gcd(0, 0), math.gcd(2**100, 6**50), math.lcm(), math.lcm(4, 6), math.lcm(-4, 6), math.lcm(0, 5), math.lcm(2**64, 3**40), math.gcd(True, 4))
print(math.isqrt(10), math.isqrt(True), math.isqrt(10**100 + 1), math.isqrt(0), math.factorial(0), math.factorial(False), math.factorial(21), math.factorial(30))
print(math.comb(5, 2), math.comb(2, 5), math.comb(10**20, 2), math.comb(10**20, 10**20 - 1), math.comb(100, 50), math.perm(5), math.perm(5, None), math.perm(5, 2), math.perm(2, 5), math.perm(10**20, 2), math.perm(0), math.comb(0, 0))
for f in [lambda: math.gcd(2.0, 4), lambda: math.isqrt(-1), lambda: math.isqrt(4.0), lambda: math.factorial(-1), lambda: math.factorial(5.0), lambda: math.factorial(10**30), lambda: math.comb(5), lambda: math.comb(-1, 2), lambda: math.comb(1, -2), lambda: math.perm(5, -1), lambda: math.perm(), lambda: math.perm(1, 2, 3), lambda: math.comb(5, None), lambda: math.lcm(1.5), lambda: math.ldexp(1.0, 2.5), lambda: math.log(), lambda: math.sqrt(), lambda: math.sqrt(1, 2), lambda: math.sqrt(x=1), lambda: math.atan2(1), lambda: math.isclose(1), lambda: math.isclose(1, 2, 3), lambda: math.isclose(1, 2, rel_tol=-1), lambda: math.floor('a'), lambda: math.trunc('a'), lambda: math.sqrt('4'), lambda: math.sqrt(1j), lambda: math.log(0, 'a'), lambda: math.log(5, 1), lambda: math.foo]:
    print(show(f))
print(math.isclose(1.0, 1.0 + 1e-10), math.isclose(0.0, 1e-10), math.isclose(0.0, 1e-10, abs_tol=1e-9), math.isclose(inf, inf), math.isclose(nan, nan), math.floor(Fraction(7, 2)), math.ceil(Decimal('-2.5')), math.trunc(Decimal('1E+30')), math.floor(Decimal('1E+40')), math.ceil(10**400) == 10**400)
print(math.log(10**400), math.log(10**400, 10), math.log2(2**2000), math.log10(10**500), math.log(2**1024 - 1), math.log(3**1000), math.log10(7**999), math.log2(True), math.log(Fraction(1, 3)))
