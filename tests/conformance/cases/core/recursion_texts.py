# The texts of RecursionError for recursion through functions, user dunders and nested
# data at the top level of a script: CPython names the check that was reached.
class F:
    def __format__(self, s): return format(self, s)
try: f"{F()}"
except RecursionError as e: print("format:", e)
class Ad:
    def __add__(self, o): return self + o
try: Ad() + 1
except RecursionError as e: print("add:", e)
class R2:
    def __repr__(self): return f"{self!r}"
try: repr(R2())
except RecursionError as e: print("repr2:", e)
class R3:
    def __repr__(self): return "<" + repr(self) + ">"
try: print(R3())
except RecursionError as e: print("repr3:", e)
class S2:
    def __str__(self): return f"{self}"
try: print(S2())
except RecursionError as e: print("str2:", e)
class L2:
    def __len__(self): return len(self)
try: len(L2())
except RecursionError as e: print("len:", e)
class It:
    def __iter__(self): return iter(self)
try: iter(It())
except RecursionError as e: print("iter:", e)
class Gi:
    def __getitem__(self, k): return self[k]
try: Gi()[0]
except RecursionError as e: print("getitem:", e)
def m(x): return map(m, [x])
class Bo:
    def __bool__(self): return bool(self)
try: bool(Bo())
except RecursionError as e: print("bool:", e)
def deep(n): return deep(n + 1) if n < 10**6 else n
try: deep(0)
except RecursionError as e: print("deep:", e)
import functools
@functools.lru_cache
def fc(n): return fc(n + 1)
try: fc(0)
except RecursionError as e: print("lru:", e)
def srt(x): return sorted([1, 2], key=srt)
try: srt(1)
except RecursionError as e: print("sorted key:", e)
def f(n): return f(n+1)
try: f(0)
except RecursionError as e: print("func:", e)
class R:
    def __repr__(self): return repr(self)
try: repr(R())
except RecursionError as e: print("repr:", e)
class S:
    def __str__(self): return str(self)
try: str(S())
except RecursionError as e: print("str:", e)
class Q:
    def __eq__(self, o): return self == o
try: Q() == Q()
except RecursionError as e: print("eq:", e)
class L:
    def __lt__(self, o): return self < o
try: L() < L()
except RecursionError as e: print("lt:", e)
l = []; l.append(l); print(repr(l))
d = {}; d[1] = d; print(d)
class G:
    def __getattr__(self, n): return self.x
try: G().y
except RecursionError as e: print("getattr:", e)
class I:
    def __init__(self): I()
try: I()
except RecursionError as e: print("init:", e)
class Hh:
    def __hash__(self): return hash(self)
try: hash(Hh())
except RecursionError as e: print("hash:", e)
a = []
for i in range(100000): a = [a]
try: print(len(repr(a)))
except RecursionError as e: print("nested repr:", e)
b = []
for i in range(100000): b = [b]
try: print(a == b)
except RecursionError as e: print("nested eq:", e)
class P:
    @property
    def p(self): return self.p
try: P().p
except RecursionError as e: print("prop:", e)
class C:
    def __call__(self): return self()
try: C()()
except RecursionError as e: print("call:", e)
g = lambda: g()
try: g()
except RecursionError as e: print("lambda:", e)
