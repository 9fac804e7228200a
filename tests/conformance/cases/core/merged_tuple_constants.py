# Tuple constants of one source are one object, as CPython merges them by type and value.
def f():
    return (1, 2)
def g():
    return (1, 2)
print((1, 2) is (1, 2), f() is g(), (1, 2) + (3,) is (1, 2, 3), (1,) is (True,), (0.0,) is (-0.0,))
print((1, (2, 'a')) is (1, (2, 'a')), ('a b', b'x') is ('a b', b'x'), (1, 2.0) is (1, 2), (None, ...) is (None, ...))
x = (1, 2)
y = (1, 2)
print(x is y, -1 is -1, (1, -1) is (1, -1), ((),) is ((),), (2**70,) is (2**70,))
