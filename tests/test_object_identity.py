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
