# Integer arithmetic across the 64-bit boundary, division signs, shifts and bitwise ops.
big = 2**63
values = [0, 1, -1, 7, -7, 2, -2, big - 1, -big, big, -big - 1, 10**20, -(10**20)]
for a in values:
    for b in values:
        row = [a + b, a - b, a * b, a & b, a | b, a ^ b]
        if b != 0:
            row += [a // b, a % b, divmod(a, b)]
        if 0 <= b < 70:
            row += [a << b, a >> b]
        print(a, b, row)
print(-(2**63) // -1, -(2**63) % -1, 3**40, (-2) ** 63, 2**-1, 0**0, ~(2**64), -(2**63))
cases = [
    ('1 // 0', lambda: 1 // 0),
    ('1 % 0', lambda: 1 % 0),
    ('1 / 0', lambda: 1 / 0),
    ('0 ** -1', lambda: 0 ** -1),
    ('1 << -1', lambda: 1 << -1),
]
for e, operation in cases:
    try:
        operation()
    except (ZeroDivisionError, ValueError) as exc:
        print(e, type(exc).__name__, exc)
