"""Memory figures: growth charged to the live object, output written into a text buffer."""

import quorvane


def test_growth_through_an_alias_stays_charged_after_deleting_it():
    interp = quorvane.Interpreter()
    interp.execute("a = [1, 2, 3]")
    three = interp.accounted_bytes()
    interp.execute("b = a")
    assert interp.accounted_bytes() == three
    interp.execute("b.append(4)\nadd = b.append\nadd(5)\ndel b, add")
    grown = interp.accounted_bytes()
    assert grown > three
    interp.execute("del a")
    assert interp.accounted_bytes() == 0


def test_printing_into_a_text_buffer_is_charged_and_bounded():
    interp = quorvane.Interpreter()
    interp.execute("import io\nbuf = io.StringIO()")
    before = interp.accounted_bytes()
    result = interp.execute("print('x' * 999, file=buf)")
    assert result.error is None, result.error
    assert result.stdout == ""
    assert interp.accounted_bytes() - before == 1000
    limited = quorvane.Interpreter(config=quorvane.Config(max_memory_bytes=200_000))
    error = limited.execute(
        "import io\nbuf = io.StringIO()\nfor k in range(1000):\n    print('x' * 1000, file=buf)").error
    assert isinstance(error, quorvane.LimitExceededError)
