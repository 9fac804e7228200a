# A range holds a Decimal, Fraction or complex number that equals one of its ints, as
# CPython finds it by comparing with each element.
from decimal import Decimal as D
from fractions import Fraction as F
r = range(-3, 9, 2)
print([x in r for x in [D(7), D('7.0'), D('7.5'), D('nan'), D('inf'), D(-3), D(2), F(7), F(7, 2), 7+0j, 7.5+0j, 7+1j, D('1e1'), D('5E0')]])
print([x in range(10**20, 10**20 + 5) for x in [D(10**20), F(10**20 + 1), complex(10**20)]])
print(D(7) in range(0), F(0) in range(1))
