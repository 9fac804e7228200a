import json
import re

# A pattern compiled again with the same source and flags is the cached object.
p = re.compile(r"(\w+)-(\d+)")
print(p is re.compile(r"(\w+)-(\d+)"), p is re.compile(r"(\w+)-(\d+)", re.I))
print(re.compile(b"ab") is re.compile(b"ab"), re.compile("ab") is re.compile(b"ab"))
print(re.compile(p) is p, re.compile("x", re.M) is re.compile("x", re.M))
print(p.findall("a-1 b-22"), re.compile(r"(\w+)-(\d+)").sub(r"\2", "a-1"))

# Classes of modules name their module.
for cls in (json.JSONDecodeError, re.error, ValueError):
    print(cls.__name__, cls.__module__, cls.__qualname__, [c.__name__ for c in cls.mro()])
print(issubclass(json.JSONDecodeError, ValueError), repr(json.JSONDecodeError))
