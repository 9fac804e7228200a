"""Classes deriving from builtin types: the body an instance extends is charged as any
container, bounded by the memory limit, and followed by the cycle collector."""

import quorvane

SMALL = quorvane.Config(max_memory_bytes=200_000)


def test_body_is_charged_and_freed_with_the_instance():
    interp = quorvane.Interpreter()
    assert interp.execute("class L(list): pass").error is None
    base = interp.accounted_bytes()
    assert interp.execute("x = L(range(1000))").error is None
    assert interp.accounted_bytes() - base > 1000 * 8
    assert interp.execute("del x").error is None
    assert interp.accounted_bytes() == base


def test_body_growth_meets_the_memory_limit():
    error = quorvane.Interpreter(config=SMALL).execute(
        "class L(list): pass\nx = L()\nfor k in range(100000):\n    x.append('y' * 100 + str(k))"
    ).error
    assert isinstance(error, quorvane.LimitExceededError)


def test_cycles_through_bodies_are_collected():
    # Each instance holds itself through its body; only the collector frees them.
    result = quorvane.Interpreter(config=SMALL).execute(
        "class L(list): pass\nfor k in range(20000):\n    x = L([k])\n    x.append(x)"
    )
    assert result.error is None, result.error
