# Operator dunders of containers exist where CPython defines them.
print([1].__mul__(2), "%d".__mod__(1), {1}.__sub__({1}), {1}.__or__({2}), {"a": 1}.__or__({"b": 2}), (1).__radd__(2.5), (2.5).__radd__(1))
for f in [lambda: "a".__radd__("b"), lambda: [1].__sub__([1]), lambda: (1.5).__lshift__(1), lambda: {"a": 1}.__and__({})]:
    try:
        f()
    except AttributeError as e:
        print(e)
