# The operator functions reach user dunder methods as the operators do.
import operator
class V:
    def __init__(self, v):
        self.v = v
    def __neg__(self):
        return V(-self.v)
    def __add__(self, o):
        return V(self.v + o.v)
    def __repr__(self):
        return f"V({self.v})"
print(operator.neg(V(2)), operator.add(V(1), V(2)))
