# Augmented assignment on the collections types changes them in place.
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


alias_after(OrderedDict(a=1), "|=", {"b": 2})
alias_after(defaultdict(int, a=1), "|=", {"b": 2})
alias_after(Counter("aab"), "+=", Counter("bc"))
alias_after(Counter("aab"), "-=", Counter("ab"))
alias_after(Counter("aab"), "|=", Counter("bbb"))
alias_after(Counter("aab"), "&=", Counter("ab"))
alias_after(deque([1]), "+=", [2, 3])
