# Walks into deeply nested values stop with RecursionError as CPython's do.
import copy
import json

deep = []
for _ in range(3000):
    deep = [deep]
shallow = []
for _ in range(300):
    shallow = [shallow]
nested = {}
for _ in range(3000):
    nested = {"a": nested}

for name, f, arg in [
    ("deepcopy", copy.deepcopy, deep),
    ("deepcopy dict", copy.deepcopy, nested),
    ("deepcopy shallow", copy.deepcopy, shallow),
    ("dumps", json.dumps, deep),
    ("dumps dict", json.dumps, nested),
    ("dumps shallow", json.dumps, shallow),
    ("loads array", json.loads, "[" * 3000 + "]" * 3000),
    ("loads object", json.loads, '{"a":' * 3000 + "1" + "}" * 3000),
    ("loads shallow", json.loads, "[" * 300 + "]" * 300),
    ("copy", copy.copy, deep),
]:
    try:
        r = f(arg)
        print(name, "ok", len(r) if isinstance(r, str) else type(r).__name__)
    except RecursionError as e:
        print(name, "RecursionError", e)
