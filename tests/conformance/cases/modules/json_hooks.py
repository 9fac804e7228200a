# json: the decoding hooks, JSONDecodeError's attributes, and enum members written as values.
import enum
import json
from decimal import Decimal

doc = '{"a": 1.5, "b": [1, 2e3, NaN, -Infinity], "c": {"d": null}, "a": 7}'
print(json.loads(doc, object_hook=lambda d: sorted(d.items())))
print(json.loads(doc, object_pairs_hook=lambda pairs: pairs))
print(json.loads(doc, object_pairs_hook=list, object_hook=dict))
print(json.loads(doc, parse_float=Decimal, parse_int=lambda s: "int:" + s, parse_constant=lambda s: s.lower()))
print(json.loads("[1, 2.0, 3e1]", parse_int=float, parse_float=str), json.loads(b'{"x": "\xc3\xa9"}'))
for bad in ['{"a": 1,}', "[1, 2", '{"a" 1}', "\n\n  [1, @]", '"abc', "", '["é", x]', '{"a": 1} 2']:
    try:
        json.loads(bad)
    except json.JSONDecodeError as e:
        print(repr(e.msg), e.pos, e.lineno, e.colno, e.doc == bad, str(e))
try:
    json.loads("[1, 2]", object_hook=1, parse_int=lambda s: 1 / 0)
except ZeroDivisionError as e:
    print("ZeroDivisionError", e)
try:
    json.loads("{}", object_hook=1)
except TypeError as e:
    print("TypeError", e)


class Color(enum.IntEnum):
    RED = 1


class Name(str, enum.Enum):
    ADA = "ada"


print(json.dumps({"c": Color.RED, "n": Name.ADA, "l": [Color.RED]}), json.dumps(Color.RED), json.dumps({Color.RED: 2, Name.ADA: 3}))
