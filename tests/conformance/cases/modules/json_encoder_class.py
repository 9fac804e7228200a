# json.JSONEncoder subclasses serve the values dumps cannot write, through dumps(cls=...) and
# their own encode().
import json
from datetime import date, datetime
from decimal import Decimal
class Enc(json.JSONEncoder):
    def default(self, o):
        if isinstance(o, (date, datetime)): return o.isoformat()
        if isinstance(o, set): return sorted(o)
        if isinstance(o, Decimal): return float(o)
        return super().default(o)
data = {"when": date(2024, 1, 2), "tags": {"b", "a"}, "price": Decimal("1.50"), "n": [1, 2]}
print(json.dumps(data, cls=Enc))
print(json.dumps(data, cls=Enc, indent=2, sort_keys=True))
print(Enc().encode([date(2020, 5, 1)]), Enc(indent=1).encode({"a": 1}), Enc(separators=(",", ":")).encode({"a": [1, 2]}))
try: json.dumps({"x": object()}, cls=Enc)
except TypeError as e: print("TE", e)
try: json.dumps({1, 2})
except TypeError as e: print("TE", e)
print(json.JSONEncoder().encode({"a": None}), json.dumps([1], cls=json.JSONEncoder), isinstance(Enc(), json.JSONEncoder))
print("".join(json.JSONEncoder().iterencode([1, 2])), json.JSONEncoder.item_separator, json.JSONEncoder(indent=2).item_separator)
class Enc2(json.JSONEncoder):
    def __init__(self, *args, **kwargs):
        self.extra = kwargs.pop("extra", None)
        super().__init__(*args, **kwargs)
    def default(self, o):
        return f"{self.extra}:{o!r}"
print(json.dumps({"v": object}, cls=Enc2, extra="X"))
