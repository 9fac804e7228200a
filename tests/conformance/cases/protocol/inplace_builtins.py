# Augmented assignment changes mutable builtin containers in place: aliases see it.
from collections import Counter, OrderedDict, deque, defaultdict

def alias_after(value, op, other):
    alias = value
    try:
        if op == "+=":
            value += other
        elif op == "*=":
            value *= other
        elif op == "|=":
            value |= other
        elif op == "&=":
            value &= other
        elif op == "-=":
            value -= other
        elif op == "^=":
            value ^= other
    except Exception as e:
        print(type(e).__name__, e)
        return
    print(op, value is alias, alias)


alias_after([1, 2], "+=", (3,))
alias_after([1, 2], "+=", "ab")
alias_after([1, 2], "*=", 2)
alias_after([1, 2], "*=", 0)
alias_after([1], "+=", 5)
alias_after({1, 2}, "|=", {3})
alias_after({1, 2}, "&=", frozenset({2, 5}))
alias_after({1, 2}, "-=", {1})
alias_after({1, 2}, "^=", {2, 3})
alias_after({1, 2}, "|=", [3])
alias_after(frozenset({1}), "|=", {2})
alias_after({"a": 1}, "|=", {"b": 2})
alias_after({"a": 1}, "|=", [("c", 3)])
alias_after(bytearray(b"ab"), "+=", b"cd")
alias_after(bytearray(b"ab"), "*=", 3)
alias_after(bytearray(b"ab"), "+=", "cd")
alias_after((1,), "+=", (2,))
alias_after("ab", "+=", "c")
alias_after(5, "+=", 1)

xs = [1]
xs += xs
print(xs)


def grow(target):
    target += [99]


ys = [1]
grow(ys)
print(ys)


class Holder:
    def __init__(self):
        self.items = []
        self.counts = {"a": 1}


h = Holder()
h.items += [1, 2]
h.counts["a"] += 1
h.counts |= {"b": 5}
print(h.items, h.counts)
alias_after(OrderedDict(a=1), "|=", {"b": 2})
alias_after(defaultdict(int, a=1), "|=", {"b": 2})
alias_after(Counter("aab"), "+=", Counter("bc"))
alias_after(Counter("aab"), "-=", Counter("ab"))
alias_after(Counter("aab"), "|=", Counter("bbb"))
alias_after(Counter("aab"), "&=", Counter("ab"))
alias_after(deque([1]), "+=", [2, 3])
