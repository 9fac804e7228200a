"""Subscripts the sandbox serves itself: named-tuple fields by position."""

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
