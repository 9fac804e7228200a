"""User classes where the sandbox has its own rules: blocked attributes refused on every write
road (classes, functions, computed and nested targets, the object and super() routes), and
slots refusing new attributes."""

import pytest

import quorvane

SETUP = """
class C:
    def method(self):
        return self
def f():
    pass
class Nest:
    inner = C()
def make():
    return C()
c = C()
"""


def run(code):
    return quorvane.Interpreter().execute(SETUP + code)


@pytest.mark.parametrize(
    "statement, attribute",
    [
        ("C.__dict__ = {}", "__dict__"),
        ("c.__class__ = int", "__class__"),
        ("f.__globals__ = {}", "__globals__"),
        ("f.__code__ = None", "__code__"),
        ("make().__class__ = C", "__class__"),
        ("Nest.inner.__dict__ = 1", "__dict__"),
        ("c.method().__class__ = C", "__class__"),
        ("C.__bases__ += ()", "__bases__"),
        ("del C.__mro__", "__mro__"),
        ("del c.__dict__", "__dict__"),
        ("setattr(C, '__subclasses__', 1)", "__subclasses__"),
        ("object.__setattr__(c, '__class__', C)", "__class__"),
        ("object.__getattribute__(c, '__dict__')", "__dict__"),
        ("object.__delattr__(c, '__dict__')", "__dict__"),
        ("type.__setattr__(C, '__bases__', ())", "__bases__"),
        (
            "class D:\n    def __init__(self):\n        super().__setattr__('__class__', C)\nD()",
            "__class__",
        ),
        ("for c.__class__ in [1]: pass", "__class__"),
        ("(c.__dict__, x) = (1, 2)", "__dict__"),
    ],
)
def test_blocked_attributes_are_refused_on_every_write(statement, attribute):
    result = run(statement)
    assert isinstance(result.error, quorvane.SecurityError), result
    assert f"access to '{attribute}' is not permitted for security reasons" in str(result.error)


def test_blocked_attribute_is_refused_before_a_user_setattr_runs():
    result = run(
        "class Hook:\n"
        "    def __setattr__(self, name, value):\n"
        "        print('hook', name)\n"
        "h = Hook()\n"
        "h.__dict__ = 1\n"
    )
    assert isinstance(result.error, quorvane.SecurityError)
    assert result.stdout == ""


def test_refusal_is_not_catchable_as_an_attribute_error():
    result = run("try:\n    c.__class__ = C\nexcept AttributeError:\n    print('caught')\n")
    assert isinstance(result.error, quorvane.SecurityError)
    assert result.stdout == ""


@pytest.mark.parametrize(
    "code, output",
    [
        (
            "class P:\n    __slots__ = ('x',)\np = P()\np.x = 1\n"
            "try:\n    p.y = 2\nexcept AttributeError as e:\n    print(e)\n",
            "'P' object has no attribute 'y'\n",
        ),
        (
            "class P:\n    __slots__ = ('x',)\nclass Q(P):\n    __slots__ = ()\n"
            "try:\n    setattr(Q(), 'z', 1)\nexcept AttributeError as e:\n    print(e)\n",
            "'Q' object has no attribute 'z'\n",
        ),
        (
            "class P:\n    __slots__ = ['x']\n"
            "try:\n    object.__setattr__(P(), 'q', 1)\nexcept AttributeError as e:\n    print(e)\n",
            "'P' object has no attribute 'q'\n",
        ),
    ],
)
def test_slots_refuse_new_attributes(code, output):
    result = quorvane.Interpreter().execute(code)
    assert result.error is None, result.error
    assert result.stdout == output


def test_slot_members_survive_a_snapshot():
    # The members travel with their class: after import, slots read and write through them,
    # and a member replaced before export stays replaced.
    interp = quorvane.Interpreter()
    setup = interp.execute(
        "class A:\n    __slots__ = ('x', 'y')\na = A()\na.x = 1\n"
        "class B:\n    __slots__ = ('v',)\nB.v = 9\nb = B()\n")
    assert setup.error is None, setup.error
    restored = quorvane.Interpreter()
    restored.import_state(interp.export_state())
    result = restored.execute(
        "print(a.x, A.y, B.v, b.v)\na.y = 2\nprint(a.y)\n"
        "for store in (lambda: setattr(a, 'q', 1), lambda: setattr(b, 'v', 1)):\n"
        "    try:\n        store()\n    except AttributeError as e:\n        print(e)\n")
    assert result.error is None, result.error
    assert result.stdout == ("1 <member 'y' of 'A' objects> 9 9\n2\n"
                             "'A' object has no attribute 'q'\n"
                             "'B' object attribute 'v' is read-only\n")


# Writes the mapping a reflected operator method is handed.
FORGER = """
class Forger:
    def forge(self, other):
        other['z'] = 'forged'
        return True
    __eq__ = __ne__ = __gt__ = __lt__ = __ror__ = __or__ = forge
"""


@pytest.mark.parametrize("road", [
    "vars(C)._mapping['z'] = 'forged'",
    "vars(C).__init__({'z': 'forged'})",
    "object.__getattribute__(vars(C), '__dict__')['z'] = 'forged'",
    "type(vars(C)).__or__(vars(C), {})['z'] = 'forged'",
    "vars(C).copy()['z'] = 'forged'",
    "vars(C) == Forger()",
    "vars(C) < Forger()",
    "vars(C) | Forger()",
    "Forger() | vars(C)",
])
def test_a_class_namespace_view_cannot_be_written(road):
    # Whatever the road, the class and its view keep the attribute: the view holds its mapping
    # where no attribute read reaches, a second __init__ leaves it bound to the class, and
    # reflected operators are handed a copy.
    code = (f"{FORGER}class C:\n    z = 1\ntry:\n    {road}\nexcept Exception:\n    pass\n"
            "print(C.z, vars(C)['z'])\n")
    result = quorvane.Interpreter().execute(code)
    assert result.error is None, result.error
    assert result.stdout == "1 1\n"


def test_method_bound_from_a_cache_shows_the_function_name():
    result = quorvane.Interpreter().execute(
        "import functools\nclass A:\n    @functools.lru_cache\n    def m(self):\n        return 1\n"
        "print(repr(A().m).split(' of ')[0], A().m())\n"
    )
    assert result.error is None, result.error
    assert result.stdout == "<bound method A.m 1\n"
