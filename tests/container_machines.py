"""State machines that keep one container alive through a long history of operations, each step
run in one sandbox Interpreter (its variables carry over) and in a namespace of the host
CPython, whose own containers are the model: the two must print the same at every step.

A step is a piece of code; exceptions are caught on both sides and printed as their type (with
the message for RuntimeError, whose texts of changes during iteration every CPython from 3.11 on
shares).
Sets are printed in their order only when every key that has been in them has the same hash in
every process (ints, floats, tuples of them, keys of their own __hash__); once a str or a NaN,
whose hashes depend on the process, has been in one, it is printed sorted and never popped from
until it is cleared.

Used by tests/test_container_models.py (a fixed-seed slice) and scripts/fuzz_containers.py (the
long runs of `make fuzz FUZZ_SOURCE=containers`).
"""

import contextlib
import io
import sys
import textwrap

from hypothesis import strategies as st
from hypothesis.stateful import RuleBasedStateMachine, initialize, invariant, precondition, rule

import quorvane

# Code both sides run first: the user keys and the printing helpers.
PRELUDE = '''
from collections import ChainMap, Counter, OrderedDict, defaultdict, deque
from array import array

class K:
    def __init__(self, v, h):
        self.v = v
        self.h = h
    def __hash__(self):
        return self.h
    def __eq__(self, other):
        return isinstance(other, K) and self.v == other.v
    def __repr__(self):
        return f"K({self.v}, {self.h})"

eq_log = []
victim = {}
armed = False

class M:
    """A key whose comparisons are logged and, while `armed`, change the container named
    `victim`."""
    def __init__(self, v, mode):
        self.v = v
        self.mode = mode
    def __hash__(self):
        return 5
    def __eq__(self, other):
        eq_log.append(self.v)
        if not armed:
            pass
        elif self.mode == 1:
            victim[("m", self.v)] = 0
        elif self.mode == 2 and len(victim) > 0:
            del victim[next(iter(victim))]
        return isinstance(other, M) and self.v == other.v
    def __repr__(self):
        return f"M({self.v})"

nan = float("nan")

def fixed(x):
    """Whether the hash of `x` is the same in every process."""
    if isinstance(x, str):
        return False
    if isinstance(x, float):
        return x == x
    if isinstance(x, tuple):
        return all(fixed(y) for y in x)
    return True

# False once a key of the process's own hash has been in the set under test: where it sat
# changed where later keys went.
exact = True

def shown(s, layout=True):
    if layout and exact and all(fixed(x) for x in s):
        return repr(s)
    return type(s).__name__ + repr(sorted(map(repr, s)))
'''

STABLE_MESSAGES = ("RuntimeError",)


def wrapped(code):
    return ("try:\n" + textwrap.indent(code, "    ") + "\nexcept Exception as e:\n"
            f"    print('raised', type(e).__name__, str(e) if type(e).__name__ in "
            f"{STABLE_MESSAGES!r} else '')\n")


class Differs(AssertionError):
    pass


# Python 3.12 writes an OrderedDict as OrderedDict({...}): on such a host the model's
# OrderedDict is written as 3.11 writes it, the language the sandbox runs.
OLD_ORDERED_DICT_TEXT = '''
import collections, reprlib
class OrderedDict(collections.OrderedDict):
    @reprlib.recursive_repr()
    def __repr__(self):
        if not self:
            return f"{type(self).__name__}()"
        return f"{type(self).__name__}({list(self.items())!r})"
'''


class SandboxModel(RuleBasedStateMachine):
    """Runs each step in the sandbox and in the host; their outputs must agree."""

    # The code both sides run first.
    prelude = PRELUDE

    def __init__(self):
        super().__init__()
        self.config = quorvane.Config(max_execution_time=20)
        self.interp = quorvane.Interpreter(config=self.config)
        self.host = {"__name__": "__main__"}
        self.history = []
        self.step(self.prelude)
        if sys.version_info >= (3, 12):
            exec(OLD_ORDERED_DICT_TEXT, self.host)

    def step(self, code):
        self.history.append(code)
        program = wrapped(code)
        result = self.interp.execute(program)
        if result.error is not None:
            raise Differs(f"the sandbox failed: {result.error!r}\n" + self.shown_history())
        out = io.StringIO()
        with contextlib.redirect_stdout(out):
            exec(program, self.host)
        if result.stdout != out.getvalue():
            raise Differs(f"sandbox printed {result.stdout!r}, CPython {out.getvalue()!r}\n"
                          + self.shown_history())
        return out.getvalue()

    def shown_history(self):
        return "history:\n" + "\n# --\n".join(self.history[1:])

    def teardown(self):
        self.interp = None


# Keys: small and large ints, ints whose hashes collide (multiples of 2**61 - 1 hash to 0, those
# of large powers of two share their low bits, -1 and -2 share a hash), floats and bools equal
# to ints, tuples, strs, NaN and keys of their own hash.
INT_KEYS = ["0", "1", "2", "3", "5", "8", "11", "16", "19", "35", "43", "-1", "-2", "2**32",
            "2**40", "2**64", "3 * 2**64", "2**61 - 1", "(2**61 - 1) * 2", "-(2**61 - 1)",
            "10**20", "139264", "22144", "874496"]
OTHER_KEYS = ["1.0", "True", "False", "0.5", "-0.0", "2.0**64", "(1, 2)", "(1, (2, 3))", "()",
              "(0,)", "'a'", "'bb'", "''", "'43'", "nan", "float('nan')", "K(1, 0)", "K(2, 0)",
              "K(1, 8)", "K(3, -1)", "K(4, 2**61 - 1)"]
KEYS = st.one_of(st.sampled_from(INT_KEYS), st.sampled_from(OTHER_KEYS),
                 st.integers(-40, 300).map(str))
MUTATING_KEYS = st.builds(lambda v, mode: f"M({v}, {mode})", st.integers(0, 3), st.integers(0, 2))
VALUES = st.one_of(st.integers(-3, 20).map(str), st.sampled_from(["None", "'v'", "[1]", "2.5"]))
KEY_LISTS = st.lists(KEYS, max_size=6).map(lambda ks: "[" + ", ".join(ks) + "]")


def pairs_text(pairs):
    return "{" + ", ".join(f"{k}: {v}" for k, v in pairs) + "}"


PAIRS = st.lists(st.tuples(KEYS, VALUES), max_size=5).map(pairs_text)

# How each dict kind is made, and the dict it is compared with by ==.
DICT_MAKERS = {
    "dict": ["{{}}", "dict()", "dict.fromkeys({keys}, 0)", "{{k: 1 for k in {keys}}}",
             "dict({pairs})", "{pairs}"],
    "OrderedDict": ["OrderedDict()", "OrderedDict.fromkeys({keys})"],
    "defaultdict": ["defaultdict(int)", "defaultdict(list, {pairs})"],
    "Counter": ["Counter()", "Counter({keys})"],
}


class DictMachine(SandboxModel):
    """dict, OrderedDict, defaultdict and Counter through inserts, deletes, pops, popitems,
    setdefaults, updates, copies, iteration and clears."""

    def counts(self, text):
        """The values of a Counter are numbers: its arithmetic compares them."""
        if self.kind != "Counter":
            return text
        for value, number in (("None", "3"), ("'v'", "4"), ("[1]", "5")):
            text = text.replace(value, number)
        return text

    def step(self, code):
        # A NaN hashes by its identity, which the sandbox numbers its own way: once one has been
        # in the dict, its keys sit elsewhere than the host's.
        if "nan" in code:
            self.nan_seen = True
        return super().step(code)

    @initialize(kind=st.sampled_from(sorted(DICT_MAKERS)), data=st.data())
    def make(self, kind, data):
        self.kind = kind
        self.nan_seen = False
        # The strs of the history hash as the sandbox's when the host runs under
        # PYTHONHASHSEED=0.
        self.same_str_hashes = self.interp.execute("print(hash('a'))").stdout == f"{hash('a')}\n"
        maker = data.draw(st.sampled_from(DICT_MAKERS[kind]))
        made = maker.format(keys=data.draw(KEY_LISTS), pairs=self.counts(data.draw(PAIRS)))
        self.step(f"d = {made}\nvictim = d\nprint(repr(d), len(d))")

    @rule(key=KEYS, value=VALUES)
    def store(self, key, value):
        value = self.counts(value)
        self.step(f"d[{key}] = {value}")

    @rule(key=KEYS)
    def delete(self, key):
        self.step(f"del d[{key}]")

    @rule(key=KEYS, default=st.booleans())
    def pop(self, key, default):
        self.step(f"print(d.pop({key}{', -7' if default else ''}))")

    @rule()
    def popitem(self):
        self.step("print(d.popitem())")

    @rule(key=KEYS, value=VALUES)
    def setdefault(self, key, value):
        value = self.counts(value)
        self.step(f"print(d.setdefault({key}, {value}))")

    @rule(key=KEYS)
    def read(self, key):
        self.step(f"print({key} in d, d.get({key}), d.get({key}, 'absent'))\n"
                  f"print(d[{key}])")

    # The comparisons of dict and defaultdict only: CPython's OrderedDict searches a stored key
    # twice, and a Counter's repr and arithmetic build dicts of its keys, which compare them
    # again. Which key such a comparison meets first depends on where the keys sit, and so on
    # their hashes being the same on both sides.
    @precondition(lambda self: self.kind in ("dict", "defaultdict") and self.same_str_hashes
                  and not self.nan_seen)
    @rule(key=MUTATING_KEYS, value=VALUES, store=st.booleans())
    def mutating_key(self, key, value, store):
        value = self.counts(value)
        # The key's comparisons insert or delete entries while the dict is searched, in this step
        # only: copies and merges compare keys where CPython's own layouts make them meet. Whether
        # an insertion grows the table there, and so makes CPython search again, depends on its
        # growth policy: the comparisons are not counted, and an insertion repeated adds nothing.
        op = f"d[{key}] = {value}" if store else f"print({key} in d)"
        self.step(f"eq_log.clear()\narmed = True\ntry:\n    {op}\nfinally:\n    armed = False\n"
                  "print(len(eq_log) > 0, len(d))")

    # Merges whose comparisons change the dict they read or the one they fill: d merged into a
    # copy or read by fromkeys, or a dict of such keys merged into d.
    @precondition(lambda self: self.kind in ("dict", "defaultdict") and self.same_str_hashes
                  and not self.nan_seen)
    @rule(keys=st.lists(MUTATING_KEYS, max_size=5), victim=st.sampled_from(["d", "src"]),
          how=st.sampled_from(["src.update(d); out = src", "out = dict.fromkeys(d, 0)",
                               "out = {**src, **d}", "d.update(src); out = d", "d |= src; out = d",
                               "out = dict.fromkeys(src)", "out = src | d"]))
    def mutating_merge(self, keys, victim, how):
        src = "{" + ", ".join(f"{k}: {i}" for i, k in enumerate(keys)) + "}"
        self.step(f"src = {src}\nvictim = {victim}\narmed = True\ntry:\n    {how}\n"
                  "finally:\n    armed = False\nvictim = d\nprint(repr(out), len(d), len(src))")

    @rule(pairs=PAIRS, how=st.sampled_from(["update", "|=", "update_kw", "update_list"]))
    def update(self, pairs, how):
        pairs = self.counts(pairs)
        code = {"update": f"d.update({pairs})", "|=": f"d |= {pairs}",
                "update_kw": "d.update(x=1, y=2)",
                "update_list": f"d.update(list({pairs}.items()))"}[how]
        self.step(code)

    @rule(pairs=PAIRS)
    def merged(self, pairs):
        pairs = self.counts(pairs)
        self.step(f"print(repr(d | {pairs}), repr({pairs} | d))")

    @rule(swap=st.booleans())
    def copy(self, swap):
        self.step("e = d.copy()\nprint(e == d, repr(e) == repr(d), type(e) is type(d))"
                  + ("\nd = e\nvictim = d" if swap else ""))

    @rule(key=KEYS)
    def grow_while_iterating(self, key):
        # (An OrderedDict of one key: see delete_while_iterating.)
        self.step(f"if type(d) is not OrderedDict or len(d) != 1:\n    for k in d:\n"
                  f"        d[{key}] = 0\n        d[('it', len(d))] = 0")

    @rule()
    def delete_while_iterating(self):
        # The walk of an OrderedDict whose last key was handed out ends in CPython whatever
        # changed after; this sandbox reports the change there, so that walk is left out.
        self.step("if type(d) is not OrderedDict or len(d) != 1:\n    for k in d:\n"
                  "        del d[k]")

    @rule()
    def store_existing_while_iterating(self):
        # Replacing a value keeps the size: no error.
        self.step("n = 0\nfor k in d:\n    d[k] = n\n    n += 1\nprint(n)")

    @rule()
    def views(self):
        self.step("print(list(d), list(d.values())[-3:], list(d.items())[:3], "
                  "list(reversed(d))[:3])")

    @rule(n=st.integers(0, 30))
    def delete_down(self, n):
        self.step(f"for _ in range({n}):\n    if not d:\n        break\n    d.popitem()\n"
                  "print(len(d))")

    @rule(start=st.integers(0, 2000), n=st.integers(1, 40))
    def fill(self, start, n):
        self.step(f"for i in range({start}, {start + n}):\n    d[i * 8] = i")

    @rule(n=st.integers(0, 50))
    def delete_keys(self, n):
        self.step(f"for k in list(d)[:{n}]:\n    del d[k]")

    @rule()
    def clear(self):
        self.step("d.clear()")

    @rule(pairs=PAIRS)
    def equality(self, pairs):
        pairs = self.counts(pairs)
        self.step(f"print(d == {pairs}, d != dict(d), d == dict(reversed(list(d.items()))))")

    # OrderedDict
    @precondition(lambda self: self.kind == "OrderedDict")
    @rule(key=KEYS, last=st.booleans())
    def move_to_end(self, key, last):
        self.step(f"d.move_to_end({key}, last={last})")

    @precondition(lambda self: self.kind == "OrderedDict")
    @rule(last=st.booleans())
    def popitem_end(self, last):
        self.step(f"print(d.popitem(last={last}))")

    # defaultdict
    @precondition(lambda self: self.kind == "defaultdict")
    @rule(key=KEYS)
    def missing(self, key):
        self.step(f"print(d[{key}])")

    # Counter
    @precondition(lambda self: self.kind == "Counter")
    @rule(keys=KEY_LISTS, op=st.sampled_from(["+", "-", "&", "|"]))
    def counter_arithmetic(self, keys, op):
        self.step(f"print(repr(d {op} Counter({keys})), repr(+d), repr(-d))")

    @precondition(lambda self: self.kind == "Counter")
    @rule(keys=KEY_LISTS, op=st.sampled_from(["+=", "-=", "&=", "|="]))
    def counter_inplace(self, keys, op):
        self.step(f"d {op} Counter({keys})\nvictim = d")

    @precondition(lambda self: self.kind == "Counter")
    @rule(keys=KEY_LISTS, n=st.one_of(st.none(), st.integers(0, 5)))
    def counter_counts(self, keys, n):
        self.step(f"d.subtract({keys})\nd.update({keys})\nd.subtract(Counter({keys}))\n"
                  f"print(d.most_common({n}), d.total(), sorted(d.elements(), key=repr)[:5])")

    @invariant()
    def agree(self):
        if hasattr(self, "kind"):
            self.step("print(repr(d), len(d), bool(d))")


class ChainMapMachine(SandboxModel):
    """A ChainMap over dicts: writes and deletes go to the first map, reads search them all."""

    @initialize(first=PAIRS, second=PAIRS)
    def make(self, first, second):
        self.step(f"a = {first}\nb = {second}\ncm = ChainMap(a, b)")

    @rule(key=KEYS, value=VALUES)
    def store(self, key, value):
        self.step(f"cm[{key}] = {value}")

    @rule(key=KEYS, value=VALUES, which=st.sampled_from(["a", "b", "cm.maps[-1]"]))
    def store_below(self, key, value, which):
        self.step(f"{which}[{key}] = {value}")

    @rule(key=KEYS)
    def delete(self, key):
        self.step(f"del cm[{key}]")

    @rule(key=KEYS)
    def read(self, key):
        self.step(f"print({key} in cm, cm.get({key}))\nprint(cm[{key}])")

    @rule(key=KEYS)
    def pop(self, key):
        self.step(f"print(cm.pop({key}, 'absent'))\nprint(cm.pop({key}))")

    @rule()
    def popitem(self):
        self.step("print(cm.popitem())")

    @rule(child=st.booleans())
    def new_child(self, child):
        self.step("cm = cm.new_child()" if child else
                  "cm = cm.parents if len(cm.maps) > 1 else cm")

    @rule(pairs=PAIRS)
    def update(self, pairs):
        self.step(f"cm.update({pairs})\ncm |= {pairs}\nprint(repr(cm | {pairs}))")

    @rule()
    def copy(self):
        self.step("c = cm.copy()\nprint(c == cm, repr(c) == repr(cm))\nc.clear()")

    @rule()
    def clear(self):
        self.step("cm.clear()")

    @invariant()
    def agree(self):
        if "cm" in self.host:
            self.step("print(repr(cm), list(cm), len(cm), dict(cm) == cm)")


# Keys whose hashes are the same in every process, and so print, pop and iterate in one order.
FIXED_KEYS = st.one_of(st.sampled_from([k for k in INT_KEYS + OTHER_KEYS
                                        if "'" not in k and "nan" not in k]),
                       st.integers(-40, 300).map(str))
SET_KEYS = st.one_of(FIXED_KEYS, FIXED_KEYS, KEYS)
SET_KEY_LISTS = st.lists(SET_KEYS, max_size=8).map(lambda ks: "[" + ", ".join(ks) + "]")
# What a set operation takes: sets, frozensets, the keys of a dict, or any iterable.
OPERANDS = st.builds(lambda form, keys: form.format(keys), st.sampled_from(
    ["set({})", "frozenset({})", "dict.fromkeys({})", "{}", "iter({})", "s", "f"]),
    SET_KEY_LISTS)
NAMED_METHODS = ["union", "intersection", "difference", "symmetric_difference", "issubset",
                 "issuperset", "isdisjoint"]
OPERATORS = ["|", "&", "-", "^", "<=", "<", ">=", ">", "==", "!="]
UPDATES = ["update", "intersection_update", "difference_update", "symmetric_difference_update"]


def process_hashed(*texts):
    """Whether any of the texts may hold a key whose hash differs from process to process."""
    return any("'" in t or "nan" in t for t in texts)


class SetMachine(SandboxModel):
    """A set `s` and a frozenset `f` through every method and operator, in place ones too."""

    def change(self, code, *texts):
        self.step(("exact = False\n" if process_hashed(*texts) else "") + code)

    @initialize(keys=SET_KEY_LISTS, form=st.sampled_from(["set({})", "{{*{}}}", "{{k for k in {}}}"]))
    def make(self, keys, form):
        self.change(f"s = {form.format(keys)}\nf = frozenset(s)\nprint(shown(s), shown(f))", keys)

    @rule(key=SET_KEYS)
    def add(self, key):
        self.change(f"s.add({key})", key)

    @rule(key=SET_KEYS, strict=st.booleans())
    def discard(self, key, strict):
        self.step(f"s.{'remove' if strict else 'discard'}({key})")

    @rule()
    def pop(self):
        self.step("if exact and all(fixed(x) for x in s):\n    print(s.pop())")

    @rule(key=SET_KEYS)
    def contains(self, key):
        self.step(f"print({key} in s, {key} in f, {key} not in s)")

    @rule(method=st.sampled_from(NAMED_METHODS), operand=OPERANDS, on_f=st.booleans())
    def named(self, method, operand, on_f):
        self.step(f"r = {'f' if on_f else 's'}.{method}({operand})\n"
                  f"print(shown(r, {not process_hashed(operand)}) "
                  "if isinstance(r, (set, frozenset)) else r)")

    @rule(method=st.sampled_from(["union", "intersection", "difference",
                                  "symmetric_difference", "update"]),
          operands=st.lists(OPERANDS, max_size=3))
    def several(self, method, operands):
        if method == "symmetric_difference":
            operands = operands[:1] or ["()"]
        self.change(f"r = s.{method}({', '.join(operands)})\n"
                    f"print(shown(r, {not process_hashed(*operands)}) if r is not None else r)",
                    *(operands if method == "update" else ()))

    @rule(op=st.sampled_from(OPERATORS), left=st.sampled_from(["s", "f"]), operand=OPERANDS)
    def operator(self, op, left, operand):
        # The operators take sets only: a list or dict operand is turned into one, or raises.
        self.step(f"r = {left} {op} {operand}\nprint(shown(r, {not process_hashed(operand)}) "
                  "if isinstance(r, (set, frozenset)) else r)")

    @rule(op=st.sampled_from(["|=", "&=", "-=", "^="]), name=st.sampled_from(["s", "f"]),
          operand=OPERANDS)
    def inplace(self, op, name, operand):
        self.change(f"{name} {op} {operand}", operand)

    @rule(method=st.sampled_from(UPDATES), operand=OPERANDS)
    def update(self, method, operand):
        self.change(f"s.{method}({operand})", operand)

    @rule(swap=st.booleans())
    def copy(self, swap):
        self.step("c = s.copy()\nprint(c == s, shown(c) == shown(s), f.copy() is f)"
                  + ("\ns = c" if swap else ""))

    @rule(key=SET_KEYS)
    def change_while_iterating(self, key):
        # Where the walk meets the added key depends on the hashes: fixed ones only.
        self.step(f"if exact and all(fixed(x) for x in s | {{{key}}}):\n    for x in s:\n"
                  f"        s.add({key})\n        s.discard(x)")

    @rule(n=st.integers(0, 40), start=st.integers(0, 500))
    def grow_and_shrink(self, n, start):
        self.step(f"for i in range({start}, {start + n}):\n    s.add(i * 8)\n"
                  f"for i in range({start}, {start + n // 2}):\n    s.discard(i * 8)")

    @rule()
    def clear(self):
        # A cleared set starts over with a table of its own: its layout is known again.
        self.step("s.clear()\nf = frozenset()\nexact = True")

    @rule()
    def hashes(self):
        self.step("if all(fixed(x) for x in s | f):\n    print(hash(f), hash(frozenset(s)))\n"
                  "print(f == frozenset(s), {f: 1}.get(frozenset(f)))")

    @invariant()
    def agree(self):
        if "s" in self.host:
            self.step("print(shown(s), shown(f), len(s), len(f), s == f, s.isdisjoint(f))")


ITEMS = st.one_of(st.integers(-5, 30).map(str), st.sampled_from(["1.0", "True", "2.5", "10**20"]))
ITEM_LISTS = st.lists(ITEMS, max_size=6).map(lambda xs: "[" + ", ".join(xs) + "]")
INDEXES = st.integers(-12, 12)
SLICES = st.builds(lambda a, b, c: f"{a}:{b}:{c}", st.sampled_from(["", "0", "1", "-3", "5"]),
                   st.sampled_from(["", "2", "-1", "8", "-9"]),
                   st.sampled_from(["", "1", "2", "-1", "-2", "3"]))


class ListMachine(SandboxModel):
    """A list through insert, pop, remove, slice assignment and deletion, sort, reverse and
    extend."""

    @initialize(items=ITEM_LISTS)
    def make(self, items):
        self.step(f"x = {items}")

    @rule(i=INDEXES, item=ITEMS)
    def insert(self, i, item):
        self.step(f"x.insert({i}, {item})")

    @rule(item=ITEMS, many=ITEM_LISTS, how=st.sampled_from(["append", "extend", "+=", "gen"]))
    def add(self, item, many, how):
        self.step({"append": f"x.append({item})", "extend": f"x.extend({many})",
                   "+=": f"x += {many}", "gen": f"x.extend(v for v in {many})"}[how])

    @rule(i=st.one_of(st.none(), INDEXES))
    def pop(self, i):
        self.step(f"print(x.pop({'' if i is None else i}))")

    @rule(item=ITEMS)
    def remove(self, item):
        self.step(f"x.remove({item})\nprint(x.count({item}), x.index({item}))")

    @rule(where=SLICES, items=ITEM_LISTS)
    def assign_slice(self, where, items):
        self.step(f"x[{where}] = {items}")

    @rule(where=SLICES)
    def delete_slice(self, where):
        self.step(f"del x[{where}]\nprint(x[{where}])")

    @rule(i=INDEXES, item=ITEMS)
    def assign_item(self, i, item):
        self.step(f"x[{i}] = {item}\ndel x[{-i - 1}]")

    @rule(key=st.sampled_from(["", "key=abs", "key=str", "reverse=True", "key=lambda v: -v"]))
    def sort(self, key):
        self.step(f"x.sort({key})\nprint(sorted(x) == x)")

    @rule()
    def reverse(self):
        self.step("x.reverse()\nprint(x[::-1][:3])")

    @rule(n=st.integers(-1, 3))
    def repeat(self, n):
        self.step(f"x = x[:8] * {n}\nx *= {n}" if n < 3 else "x = x[:4] * 3")

    @rule()
    def copy(self):
        self.step("y = x.copy()\ny.append(0)\nprint(y[:-1] == x, y > x, x.copy() == x)")

    @invariant()
    def agree(self):
        if "x" in self.host:
            self.step("print(x, len(x))")


class DequeMachine(SandboxModel):
    """A deque, bounded or not, through rotate, appendleft, insert, remove and the rest."""

    @initialize(items=ITEM_LISTS, maxlen=st.one_of(st.none(), st.integers(0, 6)))
    def make(self, items, maxlen):
        self.step(f"q = deque({items}, maxlen={maxlen})")

    @rule(item=ITEMS, left=st.booleans())
    def append(self, item, left):
        self.step(f"q.append{'left' if left else ''}({item})")

    @rule(items=ITEM_LISTS, left=st.booleans())
    def extend(self, items, left):
        self.step(f"q.extend{'left' if left else ''}({items})")

    @rule(left=st.booleans())
    def pop(self, left):
        self.step(f"print(q.pop{'left' if left else ''}())")

    @rule(n=st.integers(-9, 9))
    def rotate(self, n):
        self.step(f"q.rotate({n})")

    @rule(i=INDEXES, item=ITEMS)
    def insert(self, i, item):
        self.step(f"q.insert({i}, {item})")

    @rule(item=ITEMS)
    def remove(self, item):
        self.step(f"q.remove({item})\nprint(q.count({item}), q.index({item}))")

    @rule(i=INDEXES, item=ITEMS)
    def items(self, i, item):
        self.step(f"print(q[{i}])\nq[{i}] = {item}\ndel q[{-i - 1}]")

    @rule()
    def reverse(self):
        self.step("q.reverse()")

    @rule(item=ITEMS)
    def change_while_iterating(self, item):
        # Appending to an unbounded deque changes its size; a full bounded one keeps its size,
        # which this sandbox's walk does not tell from no change, so it is left out.
        self.step(f"if q.maxlen is None:\n    for v in q:\n        q.append({item})")

    @rule()
    def copy(self):
        self.step("c = q.copy()\nprint(c == q, c.maxlen == q.maxlen, list(reversed(c)))\n"
                  "q = c if len(c) % 2 else q")

    @rule()
    def clear(self):
        self.step("q.clear()")

    @invariant()
    def agree(self):
        if "q" in self.host:
            self.step("print(repr(q), len(q))")


BYTES = st.binary(max_size=6).map(repr)
BYTE_VALUES = st.integers(-1, 256)


class BytearrayMachine(SandboxModel):
    """A bytearray through its in-place changes."""

    @initialize(data=BYTES)
    def make(self, data):
        self.step(f"b = bytearray({data})")

    @rule(v=BYTE_VALUES, i=INDEXES, how=st.sampled_from(["append", "insert", "item"]))
    def one(self, v, i, how):
        self.step({"append": f"b.append({v})", "insert": f"b.insert({i}, {v})",
                   "item": f"b[{i}] = {v}"}[how])

    @rule(data=BYTES, how=st.sampled_from(["extend", "+=", "ints", "self"]))
    def extend(self, data, how):
        self.step({"extend": f"b.extend({data})", "+=": f"b += {data}",
                   "ints": f"b.extend(list({data}))", "self": "b.extend(b[:40])"}[how])

    @rule(i=st.one_of(st.none(), INDEXES))
    def pop(self, i):
        self.step(f"print(b.pop({'' if i is None else i}))")

    @rule(v=BYTE_VALUES)
    def remove(self, v):
        self.step(f"b.remove({v})")

    @rule(where=SLICES, data=BYTES)
    def slices(self, where, data):
        self.step(f"b[{where}] = {data}\nprint(b[{where}])\ndel b[{where}]")

    @rule(n=st.integers(-1, 3))
    def repeat(self, n):
        self.step(f"b = b[:6]\nb *= {n}")

    @rule()
    def reverse(self):
        self.step("b.reverse()\nprint(b.find(b'a'), b.count(b'\\x00'))")

    @rule()
    def clear(self):
        self.step("b.clear()")

    @invariant()
    def agree(self):
        if "b" in self.host:
            self.step("print(b, len(b), bytes(b).hex())")


class ArrayMachine(SandboxModel):
    """An array of ints or floats through its in-place changes."""

    @initialize(code=st.sampled_from(["b", "i", "q", "d"]), items=ITEM_LISTS)
    def make(self, code, items):
        self.code = code
        self.step(f"a = array({code!r}, [int(v) for v in {items}])")

    @rule(v=ITEMS, i=INDEXES, how=st.sampled_from(["append", "insert", "item"]))
    def one(self, v, i, how):
        self.step({"append": f"a.append({v})", "insert": f"a.insert({i}, {v})",
                   "item": f"a[{i}] = {v}"}[how])

    @rule(items=ITEM_LISTS, how=st.sampled_from(["extend", "array", "+=", "fromlist"]))
    def extend(self, items, how):
        self.step({"extend": f"a.extend({items})",
                   "array": f"a.extend(array(a.typecode, [int(v) for v in {items}]))",
                   "+=": f"a += array(a.typecode, [int(v) for v in {items}])",
                   "fromlist": f"a.fromlist({items})"}[how])

    @rule(i=st.one_of(st.none(), INDEXES))
    def pop(self, i):
        self.step(f"print(a.pop({'' if i is None else i}))")

    @rule(v=ITEMS)
    def remove(self, v):
        self.step(f"a.remove({v})\nprint(a.count({v}))")

    @rule(where=SLICES, items=ITEM_LISTS)
    def slices(self, where, items):
        self.step(f"a[{where}] = array(a.typecode, [int(v) for v in {items}])\n"
                  f"print(a[{where}])\ndel a[{where}]")

    @rule()
    def reverse(self):
        self.step("a.reverse()\nprint(a.tobytes()[:8], a.buffer_info()[1] == len(a))")

    @rule(n=st.integers(-1, 3))
    def repeat(self, n):
        self.step(f"a = a[:6]\na *= {n}")

    @invariant()
    def agree(self):
        if "a" in self.host:
            self.step("print(a, len(a), a.tolist()[:4])")


NAMES = st.one_of(st.sampled_from(["x", "y", "value", "items"]),
                  st.integers(0, 60).map(lambda i: f"a{i}"))


class AttributeMachine(SandboxModel):
    """The attribute maps of an instance and of its class through setattr and delattr, past the
    sizes where a map keeps an index."""

    @initialize()
    def make(self):
        self.step("class C:\n    pass\no = C()")

    @rule(name=NAMES, value=VALUES, on_class=st.booleans())
    def store(self, name, value, on_class):
        self.step(f"setattr({'C' if on_class else 'o'}, {name!r}, {value})")

    @rule(name=NAMES, on_class=st.booleans())
    def delete(self, name, on_class):
        self.step(f"delattr({'C' if on_class else 'o'}, {name!r})")

    @rule(name=NAMES)
    def read(self, name):
        self.step(f"print(getattr(o, {name!r}, 'absent'), hasattr(C, {name!r}), "
                  f"{name!r} in vars(o))")

    @rule(start=st.integers(0, 60), n=st.integers(1, 30), step=st.integers(1, 3))
    def many(self, start, n, step):
        self.step(f"for i in range({start}, {start + n}):\n    setattr(o, f'a{{i}}', i)\n"
                  f"for i in range({start}, {start + n}, {step}):\n    delattr(o, f'a{{i}}')")

    @rule(name=NAMES, value=VALUES)
    def through_dict(self, name, value):
        self.step(f"vars(o)[{name!r}] = {value}\nprint(vars(o).pop('a0', None))")

    @rule()
    def copy(self):
        self.step("p = C()\nvars(p).update(vars(o))\nprint(vars(p) == vars(o))\no = p")

    @invariant()
    def agree(self):
        if "o" in self.host:
            self.step("print(vars(o))\n"
                      "print([k for k in vars(C) if not k.startswith('__')], "
                      "[getattr(C, k) for k in vars(C) if k.startswith('a')])")


MACHINES = [DictMachine, ChainMapMachine, SetMachine, ListMachine, DequeMachine,
            BytearrayMachine, ArrayMachine, AttributeMachine]
