"""States that must come back from export and import behaving as they did: functions under
other names, sources whose text the import may not change, shared cells, special floats,
private names and exception chains; and the blobs and values the snapshot refuses."""

import json
import struct

import pytest

from quorvane import Interpreter, SandboxRuntimeError, SecurityError


def run(interp, code):
    result = interp.execute(code)
    assert result.error is None, result.error
    return result.stdout


def frame(doc):
    return struct.pack("<I", 16) + json.dumps(doc, separators=(",", ":")).encode()


def round_trip(code, use):
    """`use` prints the same in the exporting interpreter and in a fresh one importing it."""
    source = Interpreter()
    run(source, code)
    blob = source.export_state()
    target = Interpreter()
    target.import_state(blob)
    expected = run(source, use)
    assert run(target, use) == expected
    # What came back exports again to a blob that restores the same behaviour.
    again = Interpreter()
    again.import_state(target.export_state())
    return expected


DECORATED = """
import functools
def deco(f):
    def wrapper(*a):
        return f(*a) + 1
    return wrapper
@deco
def g(x):
    return x
def logged(f):
    @functools.wraps(f)
    def inner(*a, **k):
        return ('log', f(*a, **k))
    return inner
@logged
def h(x, y=2):
    '''doc of h'''
    return x * y
def f(x):
    return -x
alias = f
def make_adder(n):
    def add(x):
        return x + n
    return add
add5 = make_adder(5)
add6 = make_adder(6)
@functools.lru_cache(maxsize=8)
def cached(n):
    return n * 3
part = functools.partial(h, y=10)
"""


def test_decorated_aliased_and_made_functions():
    out = round_trip(DECORATED, """
print(g(1), g.__name__, h(3), h.__name__, h.__doc__, h.__wrapped__(3))
print(alias(2), alias is f, alias.__name__, add5(1), add6(1), add5.__name__)
print(cached(2), cached(2), part(1), part.func is h)
""")
    assert out == ("2 wrapper ('log', 6) h doc of h 6\n-2 True f 6 7 add\n"
                   "6 6 ('log', 10) True\n")


@pytest.mark.parametrize("body, expected", [
    ('return """a\nb""" + str(n)', "'a\\nb1'"),
    ("return f'''x{n}\n{n + 1}y'''", "'x1\\n2y'"),
    ("return (n +\\\n        1)", "2"),
    ("return b'''\n\tq''' * n", "b'\\n\\tq'"),
    ('s = """\n\tkeep\n"""\n        return s', "'\\n\\tkeep\\n'"),
])
def test_closure_sources_keep_their_text(body, expected):
    code = f"def mk(n):\n    def h():\n        {body}\n    return h\nh = mk(1)\n"
    assert round_trip(code, "print(repr(h()))") == expected + "\n"


def test_crlf_and_tab_indented_sources():
    code = "def mk(n):\r\n\tdef h():\r\n\t\treturn '''a\r\nb''', n\r\n\treturn h\r\nh = mk(3)\r\n"
    assert round_trip(code, "print(repr(h()))") == "('a\\nb', 3)\n"


def test_source_with_a_byte_order_mark():
    source = Interpreter()
    run(source, "def mk(n):\n    def h():\n        return n\n    return h\nh = mk(4)\n")
    doc = json.loads(source.export_state()[4:])
    record = doc["variables"]["h"]["Function"]
    record["source"] = "\ufeff" + record["source"]
    target = Interpreter()
    target.import_state(frame(doc))
    assert run(target, "print(h())") == "4\n"


def test_cells_stay_shared_between_functions_and_classes():
    code = """
def mk():
    n = 0
    def inc():
        nonlocal n
        n += 1
    def get():
        return n
    class Box:
        def peek(self):
            return n
    def gen():
        yield n
    return inc, get, Box, gen
inc, get, Box, gen = mk()
inc()
"""
    assert round_trip(code, "inc(); print(get(), Box().peek(), next(gen()))") == "2 2 2\n"


def test_private_names_of_classes_and_their_closures():
    code = """
class Acct:
    __rate = 3
    def __init__(self):
        self.__x = 1
    def get(self):
        return self.__x + Acct.__rate
    def maker(self):
        __local = 5
        def inner():
            return __local + self.__x
        return inner
a = Acct()
inner = a.maker()
"""
    assert round_trip(code, "print(a.get(), inner(), a._Acct__x, sorted(vars(a)))") == (
        "4 6 1 ['_Acct__x']\n")


def test_exception_chains_and_notes():
    code = """
try:
    try:
        1 / 0
    except ZeroDivisionError as inner:
        raise ValueError('v') from inner
except ValueError as outer:
    outer.add_note('first')
    err = outer
try:
    try:
        {}['k']
    except KeyError:
        raise TypeError('t')
except TypeError as t:
    implicit = t
try:
    try:
        raise OSError('o')
    except OSError:
        raise RuntimeError('r') from None
except RuntimeError as r:
    hidden = r
"""
    out = round_trip(code, """
print(repr(err.__cause__), err.__context__ is err.__cause__, err.__notes__)
print(repr(implicit.__context__), implicit.__cause__, implicit.__suppress_context__)
print(repr(hidden.__context__), hidden.__suppress_context__)
""")
    assert out == ("ZeroDivisionError('division by zero') True ['first']\n"
                   "KeyError('k') None False\nOSError('o') True\n")


def test_instances_keep_their_hashes_and_identity_as_keys_and_set_items():
    code = """
class P:
    def __init__(self, v):
        self.v = v
    def __hash__(self):
        return hash(self.v)
    def __eq__(self, o):
        return isinstance(o, P) and o.v == self.v
p = P(1)
s = {p, (P(2), 1), frozenset({P(3)})}
d = {(P(4),): 1, p: 2}
"""
    out = round_trip(code, """
print(P(1) in s, (P(2), 1) in s, frozenset({P(3)}) in s, d[(P(4),)], d[P(1)])
print(any(x is p for x in s), any(k is p for k in d))
""")
    assert out == "True True True 1 2\nTrue True\n"


def test_bodies_shared_between_classes_and_variables_stay_shared():
    code = """
class Registry:
    items = []
    default = None
    def add(self, x, into=items):
        into.append(x)
Registry.default = Registry()
alias = Registry.items
cfg = Registry.default
"""
    out = round_trip(code, """
alias.append(1)
cfg.add(2)
print(Registry.items, cfg is Registry.default, Registry.add.__defaults__[0] is alias)
""")
    assert out == "[1, 2] True True\n"


def test_lists_dicts_and_instances_that_hold_themselves():
    code = """
class Node:
    def __init__(self, parent):
        self.parent = parent
        self.kids = []
root = Node(None)
for _ in range(3):
    root.kids.append(Node(root))
xs = [1]
xs.append(xs)
d = {}
d['me'] = (d, xs)
"""
    out = round_trip(code, """
print(all(k.parent is root for k in root.kids), xs, xs[1] is xs, d['me'][0] is d)
""")
    assert out == "True [1, [...]] True True\n"


@pytest.mark.parametrize("doc, text", [
    ({"variables": {"s": {"Shared": [0, {"Set": [{"Ref": 0}]}]}}}, "reference to no value"),
    ({"variables": {"x": {"Shared": [0, {"List": [{"Shared": [0, {"List": []}]}]}]}}},
     "id given twice"),
])
def test_references_to_bodies_not_made_yet_are_refused(doc, text):
    with pytest.raises(SandboxRuntimeError, match=text):
        Interpreter().import_state(frame(doc))


def test_sets_written_as_values_still_read():
    interp = Interpreter()
    interp.import_state(frame({"variables": {"s": {"Set": [{"Int": 1}, {"Tuple": [{"Int": 2}]}]}}}))
    assert run(interp, "print(sorted(s, key=str))") == "[(2,), 1]\n"


def test_special_floats_everywhere_a_float_stands():
    code = """
import decimal, math
nan, inf = float('nan'), float('inf')
vals = [nan, inf, -inf, -0.0, complex(nan, -inf), complex(-0.0, inf)]
keys = {inf: 1, -inf: 2, -0.0: 3, (inf, -0.0): 4}
items = {inf, -inf, -0.0}
dec = [decimal.Decimal('NaN'), decimal.Decimal('-Infinity'), decimal.Decimal('-0')]
"""
    out = round_trip(code, """
print(vals, keys, sorted(items), dec)
print([math.copysign(1, v) for v in (vals[3], vals[5].real, -nan)])
""")
    assert out.startswith("[nan, inf, -inf, -0.0, (nan-infj), (-0+infj)]")


def test_coroutines_that_never_ran_run_after_import():
    code = """
import asyncio
async def co(x, *, k=2):
    return x + k
fresh = co(3, k=5)
plain = co(1)
done = co(0)
try:
    done.send(None)
except StopIteration:
    pass
"""
    out = round_trip(code, """
print(asyncio.run(fresh), asyncio.run(plain))
try:
    done.send(None)
except RuntimeError as e:
    print(e)
""")
    assert out == "8 3\ncannot reuse already awaited coroutine\n"


def test_nesting_rule_is_the_same_for_writer_and_reader():
    source = Interpreter()
    run(source, "deep = []\nfor _ in range(61): deep = [deep]\n")
    target = Interpreter()
    target.import_state(source.export_state())
    assert run(target, "print(str(deep).count('['))") == "62\n"
    run(source, "deep = [deep]")
    with pytest.raises(SandboxRuntimeError, match="variable 'deep' nests deeper"):
        source.export_state()


def test_doubling_shared_lists_export_in_proportion_to_their_objects():
    code = "x = [1]\nfor _ in range(30): x = [x, x]\n"
    assert round_trip(code, "print(x[0] is x[1], x[0][0][1] is x[1][1][0])") == "True True\n"


@pytest.mark.parametrize("doc, text", [
    ({"variables": {"d": {"Dict": [[{"Instance": {"hash": 5, "value": {"List": []}}}, "None"]]}}},
     "instance key of no instance"),
    ({"variables": {"s": {"Set": [{"Tuple": [{"List": []}]}]}}}, "unhashable type: 'list'"),
    ({"variables": {"m": {"ReMatch": {"groups": [{"text": "abc", "start": 5, "end": 8}],
                                      "named": {}, "string": {"String": "abc"}}}}},
     "beyond its string"),
    ({"variables": {"m": {"ReMatch": {"groups": [{"text": "abc", "start": 0, "end": 3}],
                                      "named": {}, "string": {"String": "xyz"}}}}},
     "not its string's text"),
    ({"variables": {"m": {"ReMatch": {"groups": [{"text": "abc", "start": 5, "end": 1}],
                                      "named": {}}}}},
     "does not hold its text"),
])
def test_values_that_describe_no_python_value_are_refused(doc, text):
    interp = Interpreter()
    with pytest.raises(SandboxRuntimeError, match="failed to deserialize state: .*" + text):
        interp.import_state(frame(doc))


def test_instances_of_unhashable_classes_are_no_keys():
    source = Interpreter()
    run(source, "class K:\n    def __eq__(self, o):\n        return True\nclass H:\n    pass\n"
                "d = {H(): 1}\n")
    doc = json.loads(source.export_state()[4:])
    key = doc["variables"]["d"]["Dict"][0][0]["Instance"]["value"]
    key["Instance"]["class_name"] = "K"
    with pytest.raises(SandboxRuntimeError, match="unhashable type: 'K'"):
        Interpreter().import_state(frame(doc))


def test_old_format_match_reads_with_its_whole_match_as_string():
    doc = {"variables": {"m": {"ReMatch": {"groups": [{"text": "bc", "start": 1, "end": 3}],
                                           "named": {}}}}}
    interp = Interpreter()
    interp.import_state(frame(doc))
    assert run(interp, "print(m.group(), m.span())") == "bc (1, 3)\n"


def test_blob_defining_another_function_than_its_record_names_is_refused():
    source = Interpreter()
    run(source, DECORATED)
    doc = json.loads(source.export_state()[4:])
    record = doc["variables"]["g"]["Function"]
    record["source"] = record["source"].replace("def wrapper", "def other")
    with pytest.raises(SecurityError, match="declares 'other' but key is 'wrapper'"):
        Interpreter().import_state(frame(doc))


def test_import_state_names_its_parameter():
    with pytest.raises(TypeError, match=r"^import_state\(\) argument 'data' must be bytes, "
                                        r"not bytearray$"):
        Interpreter().import_state(bytearray(b"\x10\x00\x00\x00{}"))


def test_blobs_whose_sharing_stands_for_huge_graphs_are_refused_in_time():
    from isolated import run_host_program

    program = r'''
import json, struct
from quorvane import Interpreter, SandboxRuntimeError

def frame(doc):
    return struct.pack("<I", 16) + json.dumps(doc, separators=(",", ":")).encode()

def graph(kind, levels):
    node = {"Shared": [0, {kind: [{"Int": 1}]}]}
    for i in range(1, levels):
        node = {"Shared": [i, {kind: [node, {"Ref": i - 1}]}]}
    return node

for kind in ("Tuple", "Frozenset", "List"):
    try:
        Interpreter().import_state(frame({"variables": {"s": {"Set": [graph(kind, 28)]}}}))
        print(kind, "accepted")
    except SandboxRuntimeError as e:
        print(kind, "refused", "written out" in str(e) or "unhashable" in str(e))
# A list graph as a value imports (its repr is another matter), and exports again.
target = Interpreter()
target.import_state(frame({"variables": {"x": graph("List", 28)}}))
target.export_state()
print("done")
'''
    result = run_host_program(program, timeout=60)
    # A frozenset holding one member twice holds it once: its graph is a chain, and imports.
    assert result.stdout == ("Tuple refused True\nFrozenset accepted\n"
                             "List refused True\ndone\n"), result.stderr
