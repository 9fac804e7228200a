"""User classes in a moved state: each class keeps its identity, its name and its instances."""

import json
import struct

import pytest

from quorvane import Config, Interpreter, LimitExceededError, SandboxRuntimeError


def run(interp, code):
    result = interp.execute(code)
    assert result.error is None, result.error
    return result.stdout


def moved(interp):
    target = Interpreter()
    target.import_state(interp.export_state())
    return target


def body(blob):
    return json.loads(blob[4:])


def frame(doc):
    return struct.pack("<I", 16) + json.dumps(doc).encode()


FACTORY = (
    "def mk(v):\n    class C:\n        x = v\n        def get(self):\n            return self.x\n"
    "    return C\n"
    "A = mk(1); B = mk(2); B.y = 'b'\n"
    "class C(B):\n    pass\n"
    "a, b, c = A(), B(), C()\n"
    "K = mk(3); K.__name__ = 'C@2'\n"
)
CHECK = (
    "print(A is B, issubclass(C, A), issubclass(C, B), A.x, B.x, hasattr(A, 'y'), K.x)\n"
    "print(type(a) is A, type(b) is B, type(c) is C, isinstance(c, A), isinstance(c, B))\n"
    "print(A.__name__, B.__name__, C.__name__, K.__name__, a.get(), b.get(), c.get())\n"
    "print([k.__name__ for k in C.mro()], A.__qualname__)\n"
)
EXPECTED = (
    "False False True 1 2 False 3\n"
    "True True True False True\n"
    "C C C C@2 1 2 2\n"
    "['C', 'C', 'object'] mk.<locals>.C\n"
)


def test_classes_sharing_a_name_stay_distinct():
    # Three classes named C (two from a factory, one the class table holds) and one renamed
    # to a text like a generated key: each comes back as itself, twice over.
    source = Interpreter()
    run(source, FACTORY)
    assert run(source, CHECK) == EXPECTED
    once = moved(source)
    assert run(once, CHECK) == EXPECTED
    twice = moved(once)
    assert run(twice, CHECK) == EXPECTED
    classes = body(source.export_state())["classes"]
    assert sorted(record["name"] for record in classes.values()) == ["C", "C", "C", "C@2"]


def test_a_class_renamed_to_a_dotted_name_moves():
    source = Interpreter()
    run(source, "class D:\n    n = 1\nD.__name__ = 'a.b'\nd = D()\n"
                "class E:\n    pass\nE.__name__ = 'a.b'\n")
    check = "print(D.__name__, E.__name__, D is E, type(d) is D, D.n, D)\n"
    expected = "a.b a.b False True 1 <class '__main__.D'>\n"
    assert run(source, check) == expected
    target = moved(source)
    assert run(target, check) == expected
    assert all("." not in key for key in body(source.export_state())["classes"])


def test_a_blob_keyed_by_names_imports_as_before():
    # Blobs written before generated keys: every record's key is its name.
    record = {"name": "P", "methods": {}, "class_attrs": {"k": {"Int": 5}}, "bases": [],
              "mro": ["P"], "properties": {}, "static_methods": {}, "class_methods": {}}
    doc = {"variables": {"p": {"Instance": {"class_name": "P", "fields": {}}},
                         "Q": {"Class": "P"}},
           "classes": {"P": record}}
    interp = Interpreter()
    interp.import_state(frame(doc))
    assert run(interp, "print(type(p) is Q, Q.__name__, Q.k)") == "True P 5\n"


def test_a_record_name_with_a_null_character_is_refused():
    record = {"name": "P\u0000", "methods": {}, "class_attrs": {}, "bases": [], "mro": [],
              "properties": {}, "static_methods": {}, "class_methods": {}}
    with pytest.raises(SandboxRuntimeError, match="null character"):
        Interpreter().import_state(frame({"variables": {}, "classes": {"P": record}}))


def test_renaming_a_class_moves_its_charge():
    interp = Interpreter()
    run(interp, "class C:\n    pass\nc = C()")
    start = interp.accounted_bytes()
    run(interp, "C.__name__ = 'x' * 100000")
    assert interp.accounted_bytes() - start >= 99_000
    run(interp, "C.__name__ = 'C'")
    assert interp.accounted_bytes() == start
    # Instances made under the long name give back what they were charged.
    run(interp, "C.__name__ = 'x' * 1000\nd = C()\nC.__name__ = 'C'\ndel d")
    assert interp.accounted_bytes() == start
    limited = Interpreter(config=Config(max_memory_bytes=300_000))
    error = limited.execute("class C:\n    pass\nfor k in range(5):\n"
                            "    C.__name__ = 'x' * 100000 + str(k)\n    s = 'y' * 100000").error
    assert isinstance(error, LimitExceededError)


SLOTTED = (
    "class A:\n    __slots__ = ('x', 'y', '__weakref__')\n"
    "class B(A):\n    pass\n"
    "class F(A):\n    __slots__ = ('z',)\n"
    "a, b, f = A(), B(), F()\n"
    "a.x = 1\nb.x = 2\nb.w = 3\nf.z = [f]\n"
)
SLOTTED_CHECK = (
    "print(a.x, hasattr(a, 'y'), b.x, hasattr(b, 'y'), vars(b), f.z[0] is f, hasattr(f, 'x'))\n"
    "print(type(vars(A)['__weakref__']).__name__, a.__weakref__, b.__weakref__)\n"
    "print(b.__reduce_ex__(2)[2], f.__reduce_ex__(2)[2][1].keys())\n"
)


def test_slot_values_move_apart_from_the_instance_dict():
    source = Interpreter()
    run(source, SLOTTED)
    expected = run(source, SLOTTED_CHECK)
    assert expected.splitlines()[0] == "1 False 2 False {'w': 3} True False"
    target = moved(source)
    assert run(target, SLOTTED_CHECK) == expected
    run(target, "b.y = 4\nf.x = 5")
    assert run(target, "print(vars(b), b.y, f.x)") == "{'w': 3} 4 5\n"


# Classes with methods and properties, functions with attributes and closures: what a run
# defines and what an import builds of it are charged about alike.
MANY_DEFINITIONS = "\n".join(
    f"class C{i}:\n    x = {i}\n    def m(self, a, b=2):\n        return a + b + self.x\n"
    f"    @property\n    def p(self):\n        return [self.x * k for k in range(3)]\n"
    f"def f{i}(a, *c, **d):\n    '''doc'''\n    return a * len(c) + len(d)\n"
    f"f{i}.tag = 'v{i}'\n"
    f"def g{i}():\n    n = {i}\n    return lambda: n\n"
    f"h{i} = g{i}()\n"
    for i in range(150))


def test_an_import_is_charged_what_the_defining_run_is():
    source = Interpreter()
    run(source, MANY_DEFINITIONS)
    defined = source.accounted_bytes()
    blob = source.export_state()
    target = Interpreter()
    target.import_state(blob)
    assert 0.8 * defined < target.accounted_bytes() < 1.25 * defined
    assert run(target, "print(C7().m(1), C3().p, f5(2, 1, 1, k=0), f5.tag, h9())") == (
        "10 [0, 3, 6] 5 v5 9\n")
    # Too small for the definitions: the import fails on the limit and the state stays.
    small = Interpreter(config=Config(max_memory_bytes=defined // 2))
    run(small, "keep = 1")
    with pytest.raises(LimitExceededError, match="memory"):
        small.import_state(blob)
    assert small.state_keys() == ["keep"]
    assert run(small, "print(keep)") == "1\n"
    # Once the definitions go, no more of what the import built stays charged than of what the
    # run built.
    for interp in (source, target):
        run(interp, "\n".join(f"del C{i}, f{i}, g{i}, h{i}" for i in range(150)))
    assert target.accounted_bytes() <= source.accounted_bytes()
