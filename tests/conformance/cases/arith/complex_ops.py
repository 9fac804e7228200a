# Complex arithmetic: scaled division, integer and general powers, zero to negative powers.
print(1 + 2j, (1 + 1j) ** 2, (1e200 + 1e200j) / (1e200 + 1e200j), 2 ** 0.5j, 0j ** 0, 0j ** 0j)
print((3 + 4j) * (1 - 2j), (3 + 4j) / (1 - 2j), (1 + 2j) ** -2, (2 + 0j) ** 0.5)
cases = [
    ("0j ** -1", lambda: 0j ** -1),
    ("0j ** 1j", lambda: 0j ** 1j),
    ("0j ** -1.5", lambda: 0j ** -1.5),
    ("(1+2j) / 0", lambda: (1 + 2j) / 0),
    ("(1+2j) // 1", lambda: (1 + 2j) // 1),
    ("(1+2j) % 1", lambda: (1 + 2j) % 1),
]
for text, operation in cases:
    try:
        operation()
    except (ZeroDivisionError, TypeError) as exc:
        print(text, type(exc).__name__, exc)
