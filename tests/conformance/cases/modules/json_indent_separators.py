# dumps with an indent and separators that are not str: CPython's pure-Python encoder fails
# only where a non-empty container needs them, with its own texts.
import json
cases = [
    ({"a": 1}, dict(indent=2, separators=(1, 2))),
    ({}, dict(indent=2, separators=(1, 2))),
    ([], dict(indent=2, separators=(1, 2))),
    ([1, 2], dict(indent=2, separators=(1, 2))),
    ([1, 2], dict(indent=2, separators=(",", 2))),
    ({"a": 1}, dict(indent=2, separators=(",", 2))),
    ({"a": 1}, dict(indent=2, separators=(None, ":"))),
    ([1, [2]], dict(indent=2, separators=(b",", ":"))),
    ({"a": {}}, dict(indent=2, separators=(1, ":"))),
    ({"a": 1}, dict(indent=0, separators=(",", 1))),
    ({"a": 1}, dict(indent="", separators=(",", 1))),
    ({"a": 1, "b": 2}, dict(indent=2, separators=(",", None))),
    ({"a": 1}, dict(separators=(1, 2))),
    ([1], dict(separators=(1, 2))),
    ([1, 2], dict(indent=2, separators=(",",))),
    ([1, 2], dict(indent=2, separators="ab")),
    ([1, 2], dict(indent=2, separators="abc")),
    (1, dict(indent=2, separators=(1, 2))),
    ("s", dict(indent=2, separators=(1, 2))),
    ([{}], dict(indent=2, separators=(1, 2))),
    ([[]], dict(indent=2, separators=(1, 2))),
    ({"a": []}, dict(indent=2, separators=(",", 5))),
    ({1: 2}, dict(indent=1, separators=(",", 5), sort_keys=True)),
    ([1], dict(indent=1, separators=(1, ":"))),
    ([1, 2], dict(indent=1, separators=(1, ":"))),
]
for obj, kw in cases:
    try:
        print(repr(json.dumps(obj, **kw)))
    except Exception as e:
        print(type(e).__name__, e)
class S(str):
    pass
cases = [
    ([1, {"a": [2, {"b": 3}]}, "x"], dict(indent=2, separators=(",", 7))),
    ([[1], {"k": None}], dict(indent=2, separators=(",", b":"))),
    ({"a": object()}, dict(indent=2, separators=(",", 5))),
    ({"a": 1, 2: [3]}, dict(indent="\t", separators=(",", 1.5), sort_keys=False)),
    ({"a": 1, None: 2}, dict(indent=1, separators=(",", 0), skipkeys=True)),
    ({(1,): 1, "z": 2}, dict(indent=1, separators=(",", 0), skipkeys=True)),
    ([True, 1.5, None, S("s"), [], {}, [[]]], dict(indent=1, separators=(",", 0))),
    ([{}, {"q": 1}], dict(indent=1, separators=(",", 0))),
    (["a", {"q": 1}], dict(indent=1, separators=(S(","), 0))),
    ({"a": 1}, dict(indent=2, separators=(S(","), S(":")))),
    ({"a": {"b": 1}}, dict(indent=2, separators=(1, 2), default=str)),
    ([object()], dict(indent=2, separators=(",", 2), default=lambda o: {"o": 1})),
]
for obj, kw in cases:
    try:
        print(repr(json.dumps(obj, **kw)))
    except Exception as e:
        print(type(e).__name__, e)
