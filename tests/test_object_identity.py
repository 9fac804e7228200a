"""Identity of heap objects: id numbers are handed out once, never reused, and an object
hashed by identity hashes as its id shifted by four, as CPython's do."""

import quorvane

PROGRAM = """
class P:
    pass

class Q(P):
    def __repr__(self):
        return "Q"

a, b, q = P(), P(), Q()
ha = hash(a)
checks = {
    "stable": id(a) == id(a) and hash(a) == ha,
    "hash is id >> 4": ha == id(a) >> 4 and hash(q) == id(q) >> 4,
    "distinct": len({id(a), id(b), id(q), id([]), id(P)}) == 5,
    "set and dict": a in {a, b} and {a: 1, q: 2}[q] == 2 and b not in {a},
    "is": a is a and a is not b,
}
first = id(a)
del a
fresh = [P() for _ in range(100)]
checks["never reused"] = first not in {id(p) for p in fresh}
checks["hashed first then id"] = all(hash(p) == id(p) >> 4 for p in fresh)
for name, ok in checks.items():
    print(name, ok)
"""


def test_instances_keep_one_id_never_reused_and_hash_by_it():
    result = quorvane.Interpreter().execute(PROGRAM)
    assert result.error is None, result.error
    lines = result.stdout.splitlines()
    assert lines and all(line.endswith(" True") for line in lines), lines


def test_an_instance_keeps_its_id_across_runs():
    interp = quorvane.Interpreter()
    interp.execute("class P:\n    pass\np = P()\nfirst = id(p)\nh = hash(p)")
    result = interp.execute("print(id(p) == first, hash(p) == h, h == first >> 4)")
    assert result.stdout == "True True True\n"


SLOT_READS = """
import collections, decimal, fractions

class C:
    pass

class D(int):
    pass

def overrides(cls, name):
    return getattr(cls, name) is not getattr(object, name)

wrappers = [object.__init__, C.__init__, int.__str__, D.__getattribute__, C().__new__,
            KeyError.__new__, bool.__add__, collections.deque.__getattribute__,
            collections.deque.append, collections.Counter.most_common,
            fractions.Fraction.limit_denominator, decimal.Decimal.sqrt]
keyed = {object.__eq__: "eq", int.__str__: "str", type.__call__: "call"}
"""

SLOT_CHECKS = """
import collections, decimal, fractions
print(wrappers[7] is collections.deque.__getattribute__ is not object.__getattribute__,
      wrappers[8] is collections.deque.append, wrappers[9] == collections.Counter.most_common,
      wrappers[10] == fractions.Fraction.limit_denominator, wrappers[11] == decimal.Decimal.sqrt)
print(wrappers[0] is object.__init__ is C.__init__ is int.__init__,
      wrappers[2] is object.__str__ is C.__str__ is D.__str__,
      wrappers[3] is int.__getattribute__ is not object.__getattribute__,
      wrappers[4] is object.__new__, wrappers[5] is LookupError.__new__,
      wrappers[6] is int.__add__ is D.__add__)
print(keyed[C.__eq__], keyed[list.__str__], keyed[type.__call__],
      id(wrappers[0]) == id(C.__init__), id(wrappers[2]) == id(D.__str__))
print(overrides(C, "__init__"), overrides(D, "__repr__"), overrides(C, "__hash__"))
"""


def test_a_slot_read_from_a_class_is_one_object_across_runs_and_snapshots():
    """The wrappers a run keeps, in variables or as dict keys, are the ones later runs read,
    in the Interpreter that made them and in one their exported state is imported into."""
    expected = ("True True True True True\nTrue True True True True True\neq str call True True\n"
                "False True False\n")
    source = quorvane.Interpreter()
    assert source.execute(SLOT_READS).error is None
    assert source.execute(SLOT_CHECKS).stdout == expected
    target = quorvane.Interpreter()
    target.import_state(source.export_state())
    result = target.execute(SLOT_CHECKS)
    assert (result.stdout, result.error) == (expected, None)


TYPE_READS = """
class M(type):
    def __repr__(cls):
        return "M!"
class C(metaclass=M):
    pass
kept = [type.__eq__, type.__repr__, type.__instancecheck__, int.__instancecheck__,
        type.__prepare__, C.__repr__, M.mro, C.__subclasscheck__]
"""

TYPE_CHECKS = """
print(kept[0] is object.__eq__ is type.__eq__, kept[1](int), kept[1](C), kept[2](int, 3),
      kept[3](True), kept[4](), kept[5] is object.__repr__, kept[6](C), kept[7](C))
"""


def test_attributes_read_through_type_and_metaclasses_survive_a_snapshot():
    """What a class finds along its own bases before its metaclass (`type.__eq__` is object's,
    `C.__repr__` object's though the metaclass defines one) and type's methods bound to a class
    are kept as such by export and import."""
    expected = ("True <class 'int'> <class '__main__.C'> True True {} True "
                "[M!, <class 'object'>] True\n")
    source = quorvane.Interpreter()
    assert source.execute(TYPE_READS).error is None
    assert source.execute(TYPE_CHECKS).stdout == expected
    target = quorvane.Interpreter()
    target.import_state(source.export_state())
    result = target.execute(TYPE_CHECKS)
    assert (result.stdout, result.error) == (expected, None)
