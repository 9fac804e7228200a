"""The run's limits inside re: backtracking and long walks end at the time, operation and
memory limits with their own errors, and a handler cannot keep the run going."""

import pytest

import quorvane


def run(code, **limits):
    return quorvane.Interpreter(config=quorvane.Config(**limits)).execute(code)


BACKTRACKING = 're.match(r"^(\\w+\\s?)*$", "a" * 40 + "!")'


def test_runaway_backtracking_ends_at_the_time_limit_and_cannot_be_caught():
    code = f"import re\ntry:\n    {BACKTRACKING}\nexcept BaseException:\n    print('caught')\nprint('after')"
    result = run(code, max_execution_time=0.3)
    assert isinstance(result.error, quorvane.LimitExceededError)
    assert "execution time exceeded" in str(result.error)
    assert "caught" not in result.stdout and "after" not in result.stdout


def test_runaway_backtracking_ends_at_the_operation_limit_without_a_time_limit():
    result = run(f"import re\n{BACKTRACKING}", max_operations=200_000)
    assert isinstance(result.error, quorvane.LimitExceededError)
    assert "operations" in str(result.error)


@pytest.mark.parametrize(
    "walk",
    [
        "re.findall('a', t)",
        "re.sub('a', 'b', t)",
        "re.split('a', t)",
        "re.finditer('a', t)",
        "re.sub('a', lambda m: 'b', t)",
    ],
)
def test_each_match_of_a_walk_is_charged(walk):
    result = run(f"import re\nt = 'a' * 50_000\nx = {walk}", max_operations=20_000)
    assert isinstance(result.error, quorvane.LimitExceededError)


def test_a_loop_of_walks_stops_at_the_deadline():
    code = "import re\nt = 'ab' * 50_000\nwhile True:\n    re.findall('a', t)"
    result = run(code, max_execution_time=0.3)
    assert "execution time exceeded" in str(result.error)


def test_a_substitution_that_outgrows_the_memory_limit_is_refused():
    code = "import re\nx = re.sub('', 'x' * 1000, 'a' * 100_000)"
    result = run(code, max_memory_bytes=20_000_000)
    assert isinstance(result.error, quorvane.LimitExceededError)


@pytest.mark.parametrize(
    "code",
    [
        r"re.sub('(a)', r'\g<99999999999999999999999>', 'a')",
        r"re.match('(a)', 'a').expand(r'\g<99999999999999999999999>')",
        r"re.compile('a{99999999999999999999}')",
        r"re.compile('(?(99999999999999999999)a)')",
    ],
)
def test_huge_group_numbers_and_counts_fail_cleanly(code):
    result = run(f"import re\ntry:\n    {code}\nexcept (re.error, OverflowError) as e:\n    print(type(e).__name__, e)")
    assert result.error is None
    assert result.stdout.startswith(("error", "OverflowError"))


def test_a_wide_repeat_the_engine_cannot_write_exactly_is_refused_with_re_error():
    # Groups inside a group repeated a prime number of times, and a range of more than 65535
    # repeats of a group that matches in several ways, have no exact form for the engine.
    code = (
        "import re\nfor p in [r'(?:(a)|b){70001}', r'(?:ab|cd){0,70000}?x']:\n"
        "    try:\n        re.compile(p)\n    except re.error as e:\n        print(e)"
    )
    result = run(code)
    assert result.error is None
    assert result.stdout.splitlines() == [
        "cannot repeat this group that many times at position 9",
        "cannot repeat this group that many times at position 9",
    ]


def test_a_program_past_the_memory_limit_is_refused_before_it_is_built():
    result = run("import re\np = re.compile('(?:ab){30000000}')", max_memory_bytes=50_000_000)
    assert isinstance(result.error, quorvane.LimitExceededError)
    assert "memory" in str(result.error)


def test_matching_with_a_large_program_stops_at_the_deadline():
    words = "'|'.join('w%d' % i for i in range(20000))"
    code = f"import re\np = re.compile('(?:' + {words} + ')*$')\nwhile True:\n    p.match('w1' * 5000 + '!')"
    result = run(code, max_execution_time=0.3)
    assert "execution time exceeded" in str(result.error)


def test_bytes_walks_are_charged():
    result = run("import re\nx = re.findall(rb'a', b'a' * 50_000)", max_operations=20_000)
    assert isinstance(result.error, quorvane.LimitExceededError)

