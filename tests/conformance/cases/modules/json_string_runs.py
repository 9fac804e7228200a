# Strings of JSON documents read as runs of plain text around escapes; equal object keys
# are one str.
import json
docs = json.loads('[{"k": 1, "s": "a\\"b", "t": "x\\u00e9y"}, {"k": 2, "s": "plain", "t": "é\\n"}, {"k\\u0041": 3}]')
print(docs, docs[0]["s"], docs[1]["t"])
a, b = (list(d)[0] for d in docs[:2])
print(a is b, a == b)
print(json.loads('{"a": "x\\ty", "b": "\\\\"}'), json.loads('"\\ud83d\\ude00 ok"'))
print(json.loads('{"x": "a\tb"}', strict=False))
for bad in ('{"a": "x\tb"}', '"abc', '"ab\\', '{"a" 1}', '["\\q"]'):
    try:
        json.loads(bad)
    except json.JSONDecodeError as e:
        print(type(e).__name__, e)
print(json.loads('{"a": 1, "a": 2, "b": [{"a": 3}]}', object_pairs_hook=list))
