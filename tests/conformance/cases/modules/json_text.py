# json.dumps and json.loads: the text CPython writes, the values it reads and its errors.
import json

data = {"name": "caf\u00e9 \U0001f600", "n": [1, 2.5, -0.0, 10**20, True, None], "nested": {"a": [], "b": {}}, 3: "int key", None: 1}
print(json.dumps(data))
print(json.dumps(data, ensure_ascii=False, sort_keys=False))
print(json.dumps({"b": 1, "a": [1, {"c": 2}]}, indent=2, sort_keys=True))
print(json.dumps([1, [2, []]], indent="\t"), json.dumps({"x": 1}, separators=(",", ":")))
print(json.dumps(float("nan")), json.dumps([float("inf"), -float("inf")]), json.dumps("tab\tquote\"\\\x01"))
print(json.dumps({1.5: 2, True: 3}), json.dumps((1, 2)), json.dumps({"s": {1, 2}}, default=sorted))
text = '{"a": [1, 2.5, 1e3, -0, true, false, null], "b": "x\\u00e9\\ud83d\\ude00\\n", "c": {"d": {}}, "a": 7}'
obj = json.loads(text)
print(obj, json.loads("  12345678901234567890 "), json.loads(b'[NaN, Infinity]'), json.loads('"\\/"'))
print(json.loads(json.dumps(data)) == {"name": data["name"], "n": data["n"], "nested": data["nested"], "3": "int key", "null": 1})
bad = ['', '[1,]', '{"a" 1}', '{a: 1}', '[1 2]', '"abc', '"\\x"', '[1] x', '{"a": }', '"\x01"', '01']
for b in bad:
    try:
        json.loads(b)
    except json.JSONDecodeError as e:
        print(repr(b), e)
for f in [lambda: json.dumps({(1,): 2}), lambda: json.dumps(object()), lambda: json.dumps(float("nan"), allow_nan=False)]:
    try:
        f()
    except (TypeError, ValueError) as e:
        print(type(e).__name__, e)
cyclic = []
cyclic.append(cyclic)
try:
    json.dumps(cyclic)
except ValueError as e:
    print(e)
print(json.dumps({(1,): 2, "k": 1}, skipkeys=True))
