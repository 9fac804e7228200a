"""State machines that keep classes, their instances, deques with their iterators and sets alive
through long histories, as a program changes them: namespaces of an inheritance graph changed
after instances exist, slots shadowed by class attributes, special methods assigned after a
class is made, iterators of deques walked while the deque changes, sets built by every display
and operation. Each step runs in one sandbox Interpreter and in a namespace of the host CPython,
whose own objects are the model; the two must print the same after every step, `is` relations
included. Any step may be followed by a resumption: the sandbox's state exported and imported
into a fresh Interpreter, which must go on as the one uninterrupted CPython process does.

Used by tests/test_class_models.py (a fixed-seed slice) and scripts/fuzz_containers.py (the long
runs of `make fuzz FUZZ_SOURCE=classes`).
"""

from hypothesis import strategies as st
from hypothesis.stateful import initialize, invariant, rule

import quorvane
from container_machines import Differs, SandboxModel

# What every machine's steps print with: `show` gives a value's text without addresses (a
# callable is called, a class named), `rel` the `is` relations of mutable values among
# several (each the position of the first one it is, or None for values whose identity
# CPython leaves to the implementation).
PRELUDE = '''
from collections import deque

def show(v, depth=0):
    if isinstance(v, (property, classmethod, staticmethod)):
        return type(v).__name__
    if isinstance(v, type):
        return ("class", v.__name__)
    if callable(v) and depth < 3:
        try:
            return ("called", show(v(), depth + 1))
        except Exception as e:
            return ("raised", type(e).__name__)
    if callable(v):
        return "callable"
    return v

def dict_of(o):
    try:
        return vars(o)
    except TypeError:
        return "no dict"

def rel(*vs):
    out = []
    for v in vs:
        if isinstance(v, (int, float, str, bytes, tuple, type(None), bool)):
            out.append(None)
        else:
            out.append(next(i for i, w in enumerate(vs) if w is v))
    return out

L = [1]
DICT = {"k": L}
'''


# Refusals of the snapshot reader that its own change removes: a history that meets one goes on
# in the interpreter it has, unresumed, and counts it in `snapshot_faults`.
SNAPSHOT_FAULTS = ("whose walk does not fit it",)


class ResumedModel(SandboxModel):
    """Runs each step in the sandbox and in the host, which must print the same; a step may
    resume the sandbox from its exported state."""

    prelude = PRELUDE

    def __init__(self):
        super().__init__()
        self.snapshot_faults = 0
        self.same_str_hashes = self.interp.execute("print(hash('a'))").stdout == f"{hash('a')}\n"

    @rule()
    def resume(self):
        self.history.append("# export_state, import_state into a fresh Interpreter")
        try:
            blob = self.interp.export_state()
            fresh = quorvane.Interpreter(config=self.config)
            fresh.import_state(blob)
        except Exception as e:
            if any(fault in str(e) for fault in SNAPSHOT_FAULTS):
                self.snapshot_faults += 1
                return
            raise Differs(f"the state did not resume: {e!r}\n" + self.shown_history()) from e
        self.interp = fresh
        self.resumed()

    def resumed(self):
        """What a machine knows no more once its state has gone through a snapshot."""


# ---- class namespaces along an inheritance graph ----

CLASSES = ["A", "B", "C", "D", "E"]
OBJECTS = ["a", "b", "c", "d", "e"]
# Names of the bodies' own members, names new to every class, and a few of each size of map.
ATTR_NAMES = st.one_of(st.sampled_from(["who", "val", "prop", "cm", "sm", "x", "y", "z", "L"]),
                       st.integers(0, 14).map(lambda i: f"a{i}"))
# What a class or an instance is given: plain values (shared ones among them), functions that
# become methods, and the method kinds the class body makes.
MEMBERS = st.sampled_from([
    "1", "'s'", "None", "L", "[2]", "DICT", "(1, 2)",
    "lambda self: ('fn', type(self).__name__)",
    "lambda self, *a: ('va', len(a))",
    "property(lambda self: ('prop', type(self).__name__))",
    "property(lambda self: self.val)",
    "classmethod(lambda cls: ('cm', cls.__name__))",
    "staticmethod(lambda: 'st')",
    "sup_B", "sup_D",
])

CLASS_PRELUDE = '''
class A:
    val = 'A.val'
    def who(self):
        return 'A'
    @property
    def prop(self):
        return ('A.prop', self.who())
    @classmethod
    def cm(cls):
        return ('A.cm', cls.__name__)
    @staticmethod
    def sm():
        return 'A.sm'

class B(A):
    def who(self):
        return 'B' + super().who()

class C(A):
    val = 'C.val'
    def who(self):
        return 'C' + super().who()

class D(B, C):
    def who(self):
        return 'D' + super().who()
    @classmethod
    def cm(cls):
        return ('D.cm', super().cm())

class E(C):
    __slots__ = ()

def sup_B(self):
    return ('sup_B', super(B, self).who())

def sup_D(self):
    return ('sup_D', super(D, self).who())

a, b, c, d, e = A(), B(), C(), D(), E()
'''


class ClassNamespaceMachine(ResumedModel):
    """Attributes and methods set, replaced and deleted on the classes of a diamond and on
    their instances, read through instances, subclasses, super(), vars(), hasattr and getattr.

    A snapshot does not keep the order of a class's namespace yet (its writer's change does):
    once resumed, the names are compared sorted."""

    prelude = PRELUDE + CLASS_PRELUDE

    def __init__(self):
        super().__init__()
        self.names = {"who", "val", "prop", "cm", "sm"}
        self.ordered = True

    def resumed(self):
        self.ordered = False

    def listed(self, cls):
        names = f"[k for k in vars({cls}) if not k.startswith('__')]"
        return names if self.ordered else f"sorted({names})"

    @rule(cls=st.sampled_from(CLASSES), name=ATTR_NAMES, member=MEMBERS)
    def set_class(self, cls, name, member):
        self.names.add(name)
        self.step(f"setattr({cls}, {name!r}, {member})")

    @rule(cls=st.sampled_from(CLASSES), name=ATTR_NAMES, how=st.sampled_from(["del", "delattr"]))
    def delete_class(self, cls, name, how):
        self.step(f"del {cls}.{name}" if how == "del" else f"delattr({cls}, {name!r})")

    @rule(obj=st.sampled_from(OBJECTS), name=ATTR_NAMES, member=MEMBERS)
    def set_instance(self, obj, name, member):
        self.names.add(name)
        self.step(f"setattr({obj}, {name!r}, {member})")

    @rule(obj=st.sampled_from(OBJECTS), name=ATTR_NAMES)
    def delete_instance(self, obj, name):
        self.step(f"delattr({obj}, {name!r})")

    @rule(obj=st.sampled_from(OBJECTS + CLASSES), name=ATTR_NAMES)
    def read(self, obj, name):
        self.step(f"print(show(getattr({obj}, {name!r}, 'absent')), hasattr({obj}, {name!r}))\n"
                  f"print(show({obj}.{name}))")

    @rule(obj=st.sampled_from(OBJECTS), name=st.sampled_from(["who", "cm", "sm", "prop"]))
    def call(self, obj, name):
        self.step(f"print(show({obj}.{name}))\nprint({obj}.{name}())")

    @rule(cls=st.sampled_from(CLASSES), n=st.integers(1, 14), start=st.integers(0, 10),
          drop=st.integers(0, 6))
    def many(self, cls, n, start, drop):
        self.names.update(f"a{i}" for i in range(start, start + n))
        self.step(f"for i in range({start}, {start + n}):\n    setattr({cls}, 'a%d' % i, i)\n"
                  f"for i in range({start}, {start + drop}):\n"
                  f"    if 'a%d' % i in vars({cls}):\n        delattr({cls}, 'a%d' % i)")

    @rule(cls=st.sampled_from(CLASSES), obj=st.sampled_from(OBJECTS))
    def listed_between(self, cls, obj):
        # Reads on either side of a listing of the namespace.
        names = sorted(self.names)
        self.step(f"for i in range(2):\n"
                  f"    print([show(getattr({obj}, n, 'absent')) for n in {names!r}])\n"
                  f"    print({self.listed(cls)})")

    @rule(cls=st.sampled_from(CLASSES))
    def fresh_instance(self, cls):
        self.step(f"{cls.lower()} = {cls}()")

    @invariant()
    def agree(self):
        names = sorted(self.names)
        objects = ", ".join(OBJECTS + CLASSES)
        self.step(f"for o in ({objects}):\n"
                  f"    print([show(getattr(o, n, 'absent')) for n in {names!r}])\n"
                  "for o in (a, b, c, d):\n"
                  "    print({k: show(v) for k, v in vars(o).items()})\n"
                  f"print([{self.listed('k')} for k in ({', '.join(CLASSES)})])\n"
                  f"print(rel(L, DICT, *[getattr(o, n, None) for o in ({objects}) for n in {names!r}]))")


# ---- instance attribute maps, slots and the class attributes that shadow them ----

SLOT_PRELUDE = '''
class S:
    __slots__ = ('x', 'y')

class T(S):
    pass

class U(S):
    __slots__ = ('z',)

class V(T):
    __slots__ = ('w',)

class W(U):
    __slots__ = ('__dict__',)

s, t, u, v, w = S(), T(), U(), V(), W()
'''
SLOT_CLASSES = ["S", "T", "U", "V", "W"]
SLOT_OBJECTS = ["s", "t", "u", "v", "w"]
SLOT_NAMES = st.sampled_from(["x", "y", "z", "w", "q", "r"])
SLOT_VALUES = st.sampled_from(["1", "'v'", "L", "[3]", "None"])


class SlotsMachine(ResumedModel):
    """Instances with slots, with __dict__ beside slots, and subclasses whose class attributes
    shadow inherited slots: reads, stores and deletes through attributes, setattr, vars() and
    the slots' own descriptors.

    The sandbox keeps a slot's value and a __dict__ entry of the same name in one place, where
    CPython keeps two: the histories that would give one instance both are not made (a slot
    shadowed while it holds a value, uncovered while the __dict__ holds the name, reached
    through its member while shadowed, its member deleted, or its name written into vars())."""

    prelude = PRELUDE + SLOT_PRELUDE

    def objects(self, cls):
        return [o for o in (self.host[n] for n in SLOT_OBJECTS) if isinstance(o, self.host[cls])]

    @staticmethod
    def member_of(o, name):
        """The slot's member that the attribute `name` of `o` reaches, or None."""
        for k in type(o).__mro__:
            if name in k.__dict__:
                entry = k.__dict__[name]
                return entry if type(entry).__name__ == "member_descriptor" else None
        return None

    @staticmethod
    def holds_slot(o, name):
        for k in type(o).__mro__:
            entry = k.__dict__.get(name)
            if type(entry).__name__ == "member_descriptor":
                try:
                    entry.__get__(o)
                    return True
                except AttributeError:
                    pass
        return False

    @rule(obj=st.sampled_from(SLOT_OBJECTS), name=SLOT_NAMES, value=SLOT_VALUES)
    def store(self, obj, name, value):
        self.step(f"{obj}.{name} = {value}")

    @rule(obj=st.sampled_from(SLOT_OBJECTS), name=SLOT_NAMES)
    def delete(self, obj, name):
        self.step(f"del {obj}.{name}")

    @rule(cls=st.sampled_from(SLOT_CLASSES[1:]), name=SLOT_NAMES, value=SLOT_VALUES)
    def shadow(self, cls, name, value):
        if not any(self.holds_slot(o, name) for o in self.objects(cls)):
            self.step(f"setattr({cls}, {name!r}, {value})")

    @rule(cls=st.sampled_from(SLOT_CLASSES[1:]), name=SLOT_NAMES)
    def unshadow(self, cls, name):
        # (Deleting a slot's own member leaves its values where no attribute reaches them.)
        own = type(self.host[cls].__dict__.get(name)).__name__ == "member_descriptor"
        if not own and not any(name in getattr(o, "__dict__", ()) for o in self.objects(cls)):
            self.step(f"delattr({cls}, {name!r})")

    @rule(obj=st.sampled_from(SLOT_OBJECTS), member=st.sampled_from(["S.x", "S.y", "U.z", "V.w"]),
          value=SLOT_VALUES, how=st.sampled_from(["get", "set", "delete"]))
    def through_member(self, obj, member, value, how):
        o, name = self.host[obj], member[-1]
        if isinstance(o, self.host[member[0]]) and self.member_of(o, name) is None:
            return
        call = {"get": f"print(show({member}.__get__({obj})))",
                "set": f"{member}.__set__({obj}, {value})",
                "delete": f"{member}.__delete__({obj})"}[how]
        self.step(call)

    @rule(obj=st.sampled_from(["t", "v", "w"]), name=SLOT_NAMES, value=SLOT_VALUES)
    def through_vars(self, obj, name, value):
        if not any(name in getattr(k, "__slots__", ()) for k in type(self.host[obj]).__mro__):
            self.step(f"vars({obj})[{name!r}] = {value}\nprint(vars({obj}))")

    @rule(cls=st.sampled_from(SLOT_CLASSES))
    def fresh_instance(self, cls):
        self.step(f"{cls.lower()} = {cls}()")

    @invariant()
    def agree(self):
        self.step("for o in (s, t, u, v, w):\n"
                  "    print([show(getattr(o, n, 'absent')) for n in 'xyzwqr'], dict_of(o))\n"
                  "print([show(getattr(k, n, 'absent')) for k in (T, U, V, W) for n in 'xyzwqr' "
                  "if n in vars(k)])\n"
                  "print(rel(L, *[getattr(o, n, None) for o in (s, t, u, v, w) for n in 'xyzwqr']))")


# ---- special methods assigned after a class is made ----

SPECIAL_PRELUDE = '''
class Q:
    def __init__(self, v):
        self.v = v

class P(Q):
    pass

class H(Q):
    def __eq__(self, other):
        return isinstance(other, Q) and self.v == other.v

p, p2, h = P(1), P(2), H(1)
r = None
'''
# Each special method with what it may be set to: functions of the instance, None, and
# functions that return what the builtin refuses.
SPECIALS = {
    "__eq__": ["lambda s, o: isinstance(o, Q) and s.v == o.v", "lambda s, o: NotImplemented",
               "lambda s, o: 'yes'"],
    "__ne__": ["lambda s, o: True", "lambda s, o: NotImplemented"],
    "__hash__": ["lambda s: 1000 + s.v", "None", "lambda s: 'h'", "lambda s: 1005"],
    "__iter__": ["lambda s: iter([s.v, 7])", "lambda s: 5", "None"],
    "__len__": ["lambda s: s.v", "lambda s: -1", "lambda s: 'n'"],
    "__bool__": ["lambda s: s.v > 1", "lambda s: 1"],
    "__repr__": ["lambda s: f'R{s.v}'", "lambda s: 5"],
    "__str__": ["lambda s: f'S{s.v}'"],
    "__add__": ["lambda s, o: ('add', s.v, o)", "lambda s, o: NotImplemented"],
    "__radd__": ["lambda s, o: ('radd', s.v, o)"],
    "__lt__": ["lambda s, o: s.v < getattr(o, 'v', 0)", "lambda s, o: NotImplemented"],
    "__contains__": ["lambda s, x: x == s.v"],
    # (One that never raises IndexError would make iteration by items endless.)
    "__getitem__": ["lambda s, i: [s.v, 9][i]", "lambda s, i: (s.v, i)[i]"],
    "__call__": ["lambda s, *a: ('call', a)"],
    "__int__": ["lambda s: s.v * 10"],
    "__index__": ["lambda s: s.v"],
    "__neg__": ["lambda s: -s.v"],
}
SPECIAL_ASSIGNMENTS = st.sampled_from(sorted(SPECIALS)).flatmap(
    lambda n: st.tuples(st.just(n), st.sampled_from(SPECIALS[n])))
# Each builtin or operator that reads the special methods, printed as what it gives or raises.
PROBES = [
    "hash(x) if 1000 <= hash(x) <= 1010 else 'identity'", "x == p", "x != p", "x == 1", "x == x",
    "bool(x)", "len(x)", "list(x)", "repr(x)[:1] if repr(x).startswith('<') else repr(x)",
    "str(x)[:1] if str(x).startswith('<') else str(x)", "x + 1", "1 + x", "x < p", "p < x",
    "1 in x", "x[0]", "len({x: 1, p: 2})", "x in [p2, p]", "x()", "int(x)", "[5, 6, 7][x]",
    "-x", "sorted([x, p])[0] is x", "[v for v in x][:3]", "x in {p: 0}",
]


class SpecialMethodsMachine(ResumedModel):
    """Special methods assigned to classes and their bases after the classes are made, deleted
    again, and read by the builtins and operators, on instances of classes made before and
    after."""

    prelude = PRELUDE + SPECIAL_PRELUDE

    @rule(cls=st.sampled_from(["P", "Q", "H"]), special=SPECIAL_ASSIGNMENTS)
    def assign(self, cls, special):
        name, value = special
        self.step(f"{cls}.{name} = {value}")

    @rule(cls=st.sampled_from(["P", "Q", "H"]), name=st.sampled_from(sorted(SPECIALS)))
    def delete(self, cls, name):
        self.step(f"del {cls}.{name}")

    @rule(obj=st.sampled_from(["p", "p2", "h"]), special=SPECIAL_ASSIGNMENTS)
    def on_instance(self, obj, special):
        # An instance's own attribute is no special method: the builtins look at the class.
        name, value = special
        self.step(f"setattr({obj}, {name!r}, {value})")

    @rule(base=st.sampled_from(["P", "Q", "H"]), eq=st.booleans(), with_hash=st.booleans())
    def subclass(self, base, eq, with_hash):
        body = "    pass\n"
        if eq:
            body = "    def __eq__(self, other):\n        return self is other\n"
        if with_hash:
            body += "    def __hash__(self):\n        return 1009\n"
        self.step(f"class R({base}):\n{body}r = R(3)")

    @rule(obj=st.sampled_from(["p", "p2", "h", "r"]), probe=st.sampled_from(PROBES))
    def probe(self, obj, probe):
        self.step(f"x = {obj}\nif x is not None:\n    print({probe})")

    @invariant()
    def agree(self):
        self.step("for x in [p, p2, h] + ([r] if r is not None else []):\n"
                  + "".join(f"    try:\n        print({probe})\n    except Exception as e:\n"
                            f"        print(type(e).__name__)\n" for probe in PROBES[:14])
                  + "print(P.__hash__ is None, Q.__hash__ is None, H.__hash__ is None)")


# ---- deques and their iterators ----

DEQUE_ITEMS = st.lists(st.integers(0, 9).map(str), max_size=5).map(lambda xs: "[" + ", ".join(xs) + "]")
DEQUE_CHANGES = st.sampled_from([
    "q.append(7)", "q.appendleft(8)", "q.pop()", "q.popleft()", "q.extend([1, 2])",
    "q.extendleft([3])", "q.rotate(1)", "q.rotate(-2)", "q.clear()", "q.reverse()",
    "q.remove(q[0])", "q.insert(1, 5)", "q[0] = 4", "del q[0]", "q += [6]", "q *= 2",
    "q.extend(reversed(q))", "q.extend(q)", "q.extendleft(q)", "q.extendleft(reversed(q))",
    "q.extend(iter(q))", "q += q", "q.extend(x for x in q)",
])


class DequeIteratorMachine(ResumedModel):
    """A deque, bounded or not, with iterators forward and reversed taken at every point of its
    history, stepped while the deque changes.

    A snapshot does not keep the length a forward iterator started from yet (its reader's
    change does): the length hints of iterators resumed are not compared. `resumed_its` mirrors
    `its`, whether each came through a snapshot."""

    def resumed(self):
        self.resumed_its = [True] * len(self.resumed_its)

    @initialize(items=DEQUE_ITEMS, maxlen=st.one_of(st.none(), st.integers(0, 6)))
    def make(self, items, maxlen):
        self.resumed_its = []
        self.step(f"q = deque({items}, maxlen={maxlen})\nits = []")

    @rule(reverse=st.booleans())
    def take(self, reverse):
        self.resumed_its = (self.resumed_its + [False])[-4:]
        self.step(f"its.append({'reversed' if reverse else 'iter'}(q))\nits = its[-4:]")

    @rule(i=st.integers(0, 3), n=st.integers(1, 3))
    def advance(self, i, n):
        self.step(f"if its:\n    it = its[{i} % len(its)]\n"
                  f"    for _ in range({n}):\n        print(next(it, 'end'))")

    @rule(i=st.integers(0, 3))
    def drain(self, i):
        self.step(f"if its:\n    print(list(its[{i} % len(its)]))")

    @rule(i=st.integers(0, 3))
    def hint(self, i):
        if self.resumed_its and self.resumed_its[i % len(self.resumed_its)]:
            return
        self.step(f"import operator\nif its:\n    print(operator.length_hint(its[{i} % len(its)], -1))")

    # The changes that double the deque are made while it is short: the sandbox's limits on
    # memory and printed text are no part of the model.
    @rule(change=DEQUE_CHANGES)
    def change(self, change):
        self.step(f"if len(q) < 100:\n    {change}")

    @rule(change=DEQUE_CHANGES)
    def change_while_walking(self, change):
        self.step(f"if len(q) < 100:\n    for x in reversed(q):\n        {change}\n"
                  "        print(x)")

    @rule()
    def copy(self):
        self.resumed_its.append(False)
        self.step("c = q.copy()\nprint(c == q, list(reversed(c)), c is q)\nits.append(iter(c))")

    @invariant()
    def agree(self):
        if "q" in self.host:
            self.step("print(repr(q), len(q), q.maxlen)")


# ---- sets built by every display and operation ----

SET_INTS = ["0", "1", "2", "3", "5", "8", "9", "16", "17", "24", "32", "33", "-1", "-2", "40",
            "2**61 - 1", "2**32", "64", "72", "7", "15", "23", "31", "39", "1.5", "2.0", "True",
            "(1, 2)", "()", "(0, 'a')", "-0.0"]
SET_STRS = ["''", "'a'", "'b'", "'k0'", "'k1'", "'zz'", "'x'", "'y'", "'abc'"]
SET_CONSTANTS = st.sampled_from(SET_INTS + SET_STRS)
SETS = ["t0", "t1", "t2", "t3"]
SET_BUILDS = st.sampled_from([
    "{{{items}}}", "{{*{src}}}", "{{*{src}, {item}}}", "{{{item}, *{src}}}", "{{*{src}, *{other}}}",
    "set({src})", "set(list({src}))", "{{x for x in {src}}}", "{src} | {other}", "{src} & {other}",
    "{src} - {other}", "{src} ^ {other}", "{src}.copy()", "set(frozenset({src}))",
    "set(dict.fromkeys({src}))", "{{*dict.fromkeys({src})}}", "{{*list({src})}}",
    "{src}.union({other})", "{src}.union({other}, [{item}])", "frozenset({src}) | {other}",
    "{{*{src}}} | {{{item}}}", "set(reversed(list({src})))", "{{{items}, *{src}}}",
    "{{*range({n})}}", "{{*{src}, *range({n})}}", "set(x for x in {src})",
])


class SetBuildMachine(ResumedModel):
    """Sets made from one another by every display (constants, starred, comprehension) and
    operation, each compared in its iteration order.

    A snapshot does not keep a set's table yet (its writer's change does): a set resumed, and
    each set made from it, is compared by its keys until it is made afresh."""

    def __init__(self):
        super().__init__()
        self.unordered = set()
        self.step("t0, t1, t2, t3 = set(), set(), set(), set()")

    def resumed(self):
        self.unordered = set(SETS)

    def shown(self, names):
        return ", ".join(f"list({n})" if self.same_str_hashes and n not in self.unordered
                         else f"sorted(map(repr, {n}))" for n in names)

    def made_from(self, into, made, *names):
        if any(n in self.unordered for n in names):
            self.unordered.add(into)
        elif made:
            self.unordered.discard(into)

    # A display of constants that holds a str has the order of CPython's frozen constant only
    # when no equal str was interned before the program was compiled, which depends on the
    # process: such displays are made of other constants.
    @rule(into=st.sampled_from(SETS), build=SET_BUILDS, src=st.sampled_from(SETS),
          other=st.sampled_from(SETS), item=SET_CONSTANTS,
          items=st.lists(st.sampled_from(SET_INTS[:-3] + ["-0.0"]), min_size=1, max_size=9),
          n=st.integers(0, 12))
    def build(self, into, build, src, other, item, items, n):
        made = build.format(items=", ".join(items), src=src, other=other, item=item, n=n)
        self.made_from(into, True, *[name for key, name in (("{src}", src), ("{other}", other))
                                     if key in build])
        self.step(f"{into} = {made}\nprint({self.shown([into])})")

    @rule(into=st.sampled_from(SETS), item=SET_CONSTANTS,
          how=st.sampled_from(["add", "discard", "update", "|=", "-=", "&=", "^="]),
          other=st.sampled_from(SETS))
    def change(self, into, item, how, other):
        code = {"add": f"{into}.add({item})", "discard": f"{into}.discard({item})",
                "update": f"{into}.update([{item}], {other})", "|=": f"{into} |= {other}",
                "-=": f"{into} -= {other}", "&=": f"{into} &= {other}",
                "^=": f"{into} ^= {other}"}[how]
        self.made_from(into, False, *([other] if how not in ("add", "discard") else []))
        self.step(code)

    @rule(into=st.sampled_from(SETS), n=st.integers(0, 20), start=st.integers(0, 80))
    def grow_and_shrink(self, into, n, start):
        self.step(f"for i in range({start}, {start + n}):\n    {into}.add(i * 8)\n"
                  f"for i in range({start}, {start + n // 2}):\n    {into}.discard(i * 8)")

    @rule(into=st.sampled_from(SETS))
    def pop(self, into):
        if self.same_str_hashes and into not in self.unordered:
            self.step(f"if {into}:\n    print({into}.pop())")

    @invariant()
    def agree(self):
        self.step(f"print({self.shown(SETS)})\nprint(rel({', '.join(SETS)}))")


MACHINES = [ClassNamespaceMachine, SlotsMachine, SpecialMethodsMachine, DequeIteratorMachine,
            SetBuildMachine]
