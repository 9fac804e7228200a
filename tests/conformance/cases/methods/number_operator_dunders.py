# Explicit operator and conversion dunders of the numbers and timedelta: which exist, which
# answer NotImplemented for operands outside their own arithmetic, and their results.
from fractions import Fraction as F
from decimal import Decimal as D
import datetime
def show(label, f):
    try:
        print(label, repr(f()))
    except Exception as e:
        print(label, type(e).__name__, e)
vals = {"int": 7, "bool": True, "float": 2.5, "complex": 1 + 2j, "F": F(7, 2), "D": D("2.5"), "td": datetime.timedelta(3)}
for name, v in vals.items():
    for dunder in ["__floor__", "__ceil__", "__trunc__", "__round__", "__int__", "__float__", "__index__", "__bool__", "__hash__", "__len__"]:
        show(f"{name}.{dunder}", lambda: getattr(v, dunder)())
    for dunder, arg in [("__add__", 1), ("__radd__", 1), ("__mul__", 2), ("__rmul__", 2), ("__truediv__", 2), ("__floordiv__", 2), ("__mod__", 2), ("__divmod__", 2), ("__rdivmod__", 7), ("__pow__", 2), ("__rpow__", 2), ("__and__", 1), ("__or__", 1), ("__xor__", 1), ("__lshift__", 1), ("__rshift__", 1), ("__matmul__", 1), ("__rsub__", 1), ("__sub__", 0.5), ("__contains__", 1), ("__getitem__", 0), ("__format__", ""), ("__round__", 1)]:
        show(f"{name}.{dunder}", lambda: getattr(v, dunder)(arg))
