"""Items and attributes the sandbox serves itself: named-tuple fields by position, the charge
of function attributes."""

import quorvane

RECORD = ("class P:\n    _fields = ('x', 'y')\n    def __init__(self, x, y):\n"
          "        self.x = x\n        self.y = y\np = P(1, 2)\n")


def test_named_tuple_fields_by_position():
    result = quorvane.Interpreter().execute(
        RECORD + "class Q(P):\n    def __getitem__(self, i):\n        return 'own'\n"
        "print(p[0], p[-1], p[True], Q(1, 2)[0])\ntry:\n    p[2]\nexcept IndexError as e:\n"
        "    print(e)")
    assert result.error is None, result.error
    assert result.stdout == "1 2 2 own\ntuple index out of range\n"


def test_function_attributes_are_charged_once_and_credited_when_deleted():
    interp = quorvane.Interpreter()
    interp.execute("def f():\n    pass")
    bare = interp.accounted_bytes()
    interp.execute("f.tag = 1\nf.tag = 2\nf.tag = 3")
    tagged = interp.accounted_bytes()
    assert tagged == bare + len("tag") + 8
    interp.execute("del f.tag")
    assert interp.accounted_bytes() == bare
