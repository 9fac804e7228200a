# next_plus and next_minus at the edges of the default context: zeros, the smallest steps, powers
# of ten, values with more digits than the precision, the largest finite value, infinities and NaN.
import decimal
from decimal import Decimal as D

values = ['0', '-0', '1', '-1', '10', '-10', '1000', '-1000', '0.1', '9.999', '123456789', '-123456789', '1E-1000026', '-1E-1000026',
          '1E-2000000', '-1E-2000000', '9.999999999999999999999999999E+999999', '-9.999999999999999999999999999E+999999', '1E+1000000',
          '1E+99999999', 'Infinity', '-Infinity', 'NaN', '1.2345678901234567890123456789012345', '0E+5', '-0E-3', '5E-1000030']
for v in values:
    x = D(v)
    print(v, x.next_plus(), x.next_minus())
