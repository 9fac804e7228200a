# A ChainMap walks its maps list live while the maps' own methods change it, and stops a
# chain that reaches itself through a user mapping with RecursionError.
from collections import ChainMap
from collections.abc import Mapping
# A map whose methods change the chain they sit in.
class Evil(Mapping):
    def __init__(self, chain=None):
        self.chain = chain
    def __getitem__(self, k):
        self.chain.maps.clear()
        raise KeyError(k)
    def __iter__(self):
        self.chain.maps.append({"late": 1})
        self.chain.maps.pop(0)
        return iter(["x"])
    def __len__(self):
        return 1
c = ChainMap()
e = Evil(c)
c.maps[:] = [e, {"a": 1}, Evil(c)]
try:
    print(c["a"])
except KeyError as ex:
    print("KeyError", ex)
c.maps[:] = [e, {"a": 1}]
print(list(c), c.maps)
c.maps[:] = [{"a": 1}, e]
print(sorted(c), len(c))
# A chain that holds itself through a user map.
class Back(Mapping):
    def __init__(self, chain):
        self.chain = chain
    def __getitem__(self, k):
        return self.chain[k]
    def __iter__(self):
        return iter(self.chain)
    def __len__(self):
        return len(self.chain)
s = ChainMap()
s.maps.append(Back(s))
for f in (lambda: s["q"], lambda: list(s), lambda: "q" in s, lambda: len(s)):
    try:
        f()
    except RecursionError as ex:
        print("RecursionError")
