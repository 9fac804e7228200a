class A:
    pass


class B(A):
    pass


class C:
    pass


class E(KeyError):
    pass


cases = [
    (B, A), (A, B), (B, B), (B, (C, A)), (C, A),
    (E, KeyError), (E, LookupError), (E, Exception), (E, ValueError), (E, E),
    (KeyError, E), (bool, int), (A, int), (int, A),
    (KeyError, LookupError), (ValueError, KeyError),
]
for a, b in cases:
    print(a.__name__, issubclass(a, b))
for a, b in [(1, int), (int, 1), (A, (A, 1))]:
    try:
        print(issubclass(a, b))
    except TypeError as e:
        print("TypeError:", e)
print(isinstance(B(), A), isinstance(B(), (C, int)), isinstance(E(), LookupError))
