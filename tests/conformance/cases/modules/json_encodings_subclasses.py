# json: decode errors with their places, bytes in the encodings CPython detects, subclasses of the
# builtin kinds and enums written as their values, default hooks and circular references.
import json
from decimal import Decimal
from enum import IntEnum, Enum, StrEnum
try: json.loads('[1, 2')
except json.JSONDecodeError as e: print(e.msg, e.pos, e.lineno, e.colno, repr(e.doc), e)
try: json.loads('{\n"a":\n}')
except json.JSONDecodeError as e: print(e.msg, e.pos, e.lineno, e.colno, e)
print(json.dumps(Decimal('1.5'), default=str))
class D(dict): pass
class L(list): pass
print(json.dumps(D(a=1)), json.dumps(L([1])), json.dumps({'a': D()}, indent=1))
class S(str): pass
class I(int): pass
class F(float):
    def __repr__(self): return 'F!'
print(json.dumps([S('x'), I(3), F(1.5)]), json.dumps({S('k'): 1, I(2): 3, F(2.5): 1}))
class E(Enum):
    A = 1
class SE(StrEnum):
    B = 'b'
print(json.dumps([SE.B, {SE.B: 1}]))
try: print(json.dumps(E.A))
except TypeError as e: print(e)
for bad in ['{"a":1,}', '[1 2]', '"abc', '{"a":1', 'tru', '01', '1.', '-', '"\\x"', '"\\u12"', '[]]', '\ufeff[]', '{1:2}', '  ', 'nul', '[1,2,3', '"\x01"']:
    try: json.loads(bad)
    except json.JSONDecodeError as e: print(repr(bad), e)
print(json.loads(b'\xef\xbb\xbf[1]'), json.loads('[1]'.encode('utf-16')), json.loads('"x"'.encode('utf-32-le')))
try: json.loads(b'\xff')
except Exception as e: print(type(e).__name__, e)
print(json.dumps({"a": [1, {"b": None}]}, indent=3, sort_keys=True, ensure_ascii=False))
print(json.dumps([[]], indent=2), json.dumps([{}], indent=2), json.dumps({'a': []}, indent=2))
class Custom:
    def __init__(self, v): self.v = v
print(json.dumps({'x': Custom(1)}, default=lambda o: {'v': o.v}))
try: json.dumps({'x': Custom(1)})
except TypeError as e: print(e)
try: json.dumps({'x': [Custom(1)]}, default=lambda o: o)
except ValueError as e: print(e)
print(repr(json.dumps({(1,): 1}, indent=0, skipkeys=True)), repr(json.dumps({(1,): 1}, indent=2, skipkeys=True)),
      repr(json.dumps({(1,): 1, "a": 2}, indent=2, skipkeys=True)), repr(json.dumps({"a": {(1,): 1}}, indent="-", skipkeys=True)))
