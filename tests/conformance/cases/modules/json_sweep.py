# json against CPython: dumps options, hooks, enum members, loads errors with their positions.
import json, enum
def show(label, f):
    try:
        print(label, repr(f()))
    except json.JSONDecodeError as e:
        print(label, "JSONDecodeError", e, "|", e.msg, e.pos, e.lineno, e.colno)
    except Exception as e:
        print(label, type(e).__name__, e)
class C(enum.IntEnum):
    A = 1
class S(str, enum.Enum):
    X = "x"
d = {"b": [1, 2.5, None, True], "a": {"z": "é", "y": []}, "c": {}}
for label, f in [
    ("plain", lambda: json.dumps(d)),
    ("indent2", lambda: json.dumps(d, indent=2)),
    ("indent0", lambda: json.dumps(d, indent=0)),
    ("indent str", lambda: json.dumps(d, indent="\t")),
    ("indent neg", lambda: json.dumps([1], indent=-1)),
    ("sep", lambda: json.dumps(d, separators=(",", ":"))),
    ("sep indent", lambda: json.dumps([1, 2], indent=1, separators=(", ", ": "))),
    ("sort", lambda: json.dumps(d, sort_keys=True)),
    ("sort mixed", lambda: json.dumps({1: 1, "a": 2}, sort_keys=True)),
    ("ensure_ascii", lambda: json.dumps("é\u2028😀", ensure_ascii=False)),
    ("ascii", lambda: json.dumps("é\u2028😀\x00\x1f")),
    ("default", lambda: json.dumps({"s": {1, 2}}, default=sorted)),
    ("default none", lambda: json.dumps({"s": {1, 2}})),
    ("nan", lambda: json.dumps([float("nan"), float("inf"), -float("inf")])),
    ("nan strict", lambda: json.dumps([float("nan")], allow_nan=False)),
    ("keys", lambda: json.dumps({1: 1, 2.5: 2, True: 3, None: 4})),
    ("bad key", lambda: json.dumps({(1,): 1})),
    ("skipkeys", lambda: json.dumps({(1,): 1, "a": 2}, skipkeys=True)),
    ("intenum", lambda: json.dumps([C.A, {C.A: 2}])),
    ("strenum", lambda: json.dumps([S.X, {S.X: 1}])),
    ("floats", lambda: json.dumps([1e16, 1.0, 0.1, -0.0, 1e-7, 123456789012345678901234567890])),
    ("tuple", lambda: json.dumps((1, (2,)))),
    ("circular", lambda: (lambda l: (l.append(l), json.dumps(l)))([])),
    ("loads", lambda: json.loads('{"a": [1, 2.5, "x", null, true, false, {}]}')),
    ("loads big", lambda: json.loads('[1e400, -1e400, 12345678901234567890, 1.5e3]')),
    ("loads nan", lambda: json.loads('[NaN, Infinity, -Infinity]')),
    ("loads dup", lambda: json.loads('{"a": 1, "a": 2}')),
    ("loads unicode", lambda: json.loads('"\\u00e9\\ud83d\\ude00"')),
    ("loads bytes", lambda: json.loads(b'[1]')),
    ("err empty", lambda: json.loads('')),
    ("err trailing", lambda: json.loads('[1] x')),
    ("err comma", lambda: json.loads('[1,]')),
    ("err obj", lambda: json.loads('{"a" 1}')),
    ("err key", lambda: json.loads('{1: 2}')),
    ("err str", lambda: json.loads('"abc')),
    ("err ctrl", lambda: json.loads('"a\nb"')),
    ("err esc", lambda: json.loads('"\\q"')),
    ("err line", lambda: json.loads('[\n1,\n  x]')),
    ("err obj trailing", lambda: json.loads('{"a": 1,}')),
    ("strict false", lambda: json.loads('"a\nb"', strict=False)),
    ("object_hook", lambda: json.loads('{"a": {"b": 1}}', object_hook=lambda o: sorted(o))),
    ("pairs_hook", lambda: json.loads('{"a": 1, "b": 2}', object_pairs_hook=list)),
    ("parse_float", lambda: json.loads('[1.5, 2]', parse_float=str)),
    ("parse_int", lambda: json.loads('[1.5, 2]', parse_int=float)),
    ("parse_constant", lambda: json.loads('[NaN]', parse_constant=str)),
    ("err type", lambda: json.loads(5)),
    ("isinstance", lambda: issubclass(json.JSONDecodeError, ValueError)),
    ("dumps str subclass", lambda: json.dumps({"a": "b"}, indent=None, separators=None)),
    ("nested indent empty", lambda: json.dumps({"a": [], "b": {}, "c": [[]]}, indent=2)),
    ("deep", lambda: len(json.dumps([[[[[[1]]]]]]))),
    ("ws loads", lambda: json.loads(' \t\n[ 1 , 2 ]\n ')),
    ("bool key sort", lambda: json.dumps({"b": 1, "a": 2}, sort_keys=True, indent=1)),
]:
    show(label, f)
