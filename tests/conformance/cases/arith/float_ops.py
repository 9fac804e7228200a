# Float arithmetic: floor division and modulo signs, pow special cases, mixed int and float.
inf = float("inf")
print(1.0 // 0.1, 1.0 % 0.1, 1.0 % inf, -1.0 % inf, -7.5 // 2, 7.5 % -2, -0.0 % 1)
print((-2.0) ** inf, (-0.5) ** inf, (-1.0) ** inf, (-2.0) ** 3, (-8.0) ** (1 / 3))
print(10**400 / 10**399, (2**53 + 1) / 3, 7 / 2, 1 / 10**320, True * 1.5)
for a in [0.5, -0.5, 3.0, -3.0, 1e300]:
    for b in [0.25, -0.25, 2, -2, 7.0]:
        print(a, b, a + b, a - b, a * b, a / b, a // b, a % b, divmod(a, b))
cases = [
    ('1.0 / 0', lambda: 1.0 / 0),
    ('1.0 // 0.0', lambda: 1.0 // 0.0),
    ('1.0 % 0.0', lambda: 1.0 % 0.0),
    ('0.0 ** -1', lambda: 0.0 ** -1),
    ('10.0 ** 400', lambda: 10.0 ** 400),
    ('10**400 + 1.0', lambda: 10**400 + 1.0),
    ('10**400 / 3', lambda: 10**400 / 3),
    ('10**400 / 1.0', lambda: 10**400 / 1.0),
]
for e, operation in cases:
    try:
        operation()
    except (ZeroDivisionError, OverflowError) as exc:
        print(e, type(exc).__name__, exc)
