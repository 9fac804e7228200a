# The facts sys gives about the language and its numbers, and the integer-text limit.
import sys

print(sys.version_info, sys.version_info[:2], sys.version_info >= (3, 11))
print(sys.version_info.major, sys.version_info.releaselevel, type(sys.version_info))
print(isinstance(sys.version_info, tuple), len(sys.version_info), sys.version_info.n_fields)
print(sys.version.split()[0], hex(sys.hexversion), sys.maxunicode, chr(sys.maxunicode) == '\U0010ffff')
print(sys.float_info)
print(sys.float_info.max + 1 == sys.float_info.max, sys.float_info.epsilon == 2 ** -52)
print(sys.int_info)
print(sys.hash_info)
print(hash(float('inf')) == sys.hash_info.inf, hash(2 ** 61) == 1 == 2 ** 61 % sys.hash_info.modulus)
print(sys.byteorder, sys.maxsize, sys.getrecursionlimit())

print(sys.get_int_max_str_digits())
big = 10 ** 5000
for digits in (0, 640, 5001, 100, 639, -1, True):
    try:
        sys.set_int_max_str_digits(digits)
        print(digits, 'set', sys.get_int_max_str_digits())
    except ValueError as e:
        print(digits, 'ValueError', e)
for call in (lambda: sys.set_int_max_str_digits(2 ** 70), lambda: sys.set_int_max_str_digits(1.5),
             lambda: sys.set_int_max_str_digits(), lambda: sys.get_int_max_str_digits(1)):
    try:
        call()
    except (TypeError, OverflowError) as e:
        print(type(e).__name__, e)
sys.set_int_max_str_digits(maxdigits=5001)
print(len(str(big)), int('9' * 5001) > 0)
sys.set_int_max_str_digits(640)
for convert in (lambda: str(10 ** 640), lambda: int('1' * 641), lambda: f'{10 ** 700:d}'):
    try:
        convert()
    except ValueError as e:
        print('ValueError', e)
print(len(str(10 ** 639)), len(hex(10 ** 5000)) > 0)
sys.set_int_max_str_digits(0)
print(len(str(big)), len(str(10 ** 20000)))

