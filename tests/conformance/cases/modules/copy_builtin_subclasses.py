# copy.copy() and copy.deepcopy() of instances of classes deriving from the builtin containers, as
# CPython's reductions and __copy__ methods rebuild them: which of the class's own methods they
# call (__init__, append, __setitem__, __iter__, items) and whether the instance's attributes
# come along.
import copy
from collections import OrderedDict, Counter, defaultdict, deque
TRACE = []
def log(*a): TRACE.append(":".join(map(str, a)))
def init(self, *a, **k):
    log("init", len(a))
    super(type(self), self).__init__(*a, **k)
OV = {
    "init": {"__init__": init},
    "append": {"append": lambda self, x: (log("append", x), super(type(self), self).append(x))[1]},
    "setitem": {"__setitem__": lambda self, k, v: (log("setitem", k), super(type(self), self).__setitem__(k, v))[1]},
    "iter": {"__iter__": lambda self: (log("iter"), super(type(self), self).__iter__())[1]},
    "items": {"items": lambda self: (log("items"), list(super(type(self), self).items()))[1]},
    "plain": {},
}
BASES = [(list, [1, 2]), (dict, {1: 2}), (set, {1, 2}), (deque, [1, 2]), (OrderedDict, {1: 2}), (Counter, {1: 2}), (defaultdict, None)]
for base, val in BASES:
    for name, body in OV.items():
        try:
            cls = type(f"{base.__name__}_{name}", (base,), dict(body))
        except Exception as e:
            print(base.__name__, name, "!", e); continue
        x = cls(int, {1: 2}) if base is defaultdict else cls(val)
        x.attr = 5
        for op in (copy.copy, copy.deepcopy):
            TRACE.clear()
            try:
                y = op(x)
                calls = " ".join(TRACE)
                r = f"{type(y).__name__} {y!r} attr={getattr(y, 'attr', None)} same={y is x}"
            except Exception as e:
                calls = " ".join(TRACE)
                r = f"! {type(e).__name__} {e}"
            print(cls.__name__, op.__name__, r, "|", calls)
