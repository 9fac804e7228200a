"""Container operators against the sandbox's limits: repetition is refused before it is built,
and results grow the memory account."""

import pytest

import quorvane
from conftest import run


@pytest.mark.parametrize(
    "code",
    [
        "from collections import deque\ndeque([0, 1]) * 6_000_000",
        "from collections import deque\n6_000_000 * deque([0, 1])",
        "from collections import deque\nd = deque([0, 1])\nd *= 6_000_000",
    ],
)
def test_deque_repetition_past_the_item_limit_is_refused(code):
    error = run(code).error
    assert isinstance(error, quorvane.LimitExceededError)
    assert "deque repetition would create 12000000 elements (limit: 10000000)" in str(error)


def test_a_bounded_deque_repeats_only_what_it_keeps():
    result = run("from collections import deque\nd = deque([1, 2], maxlen=3)\nd *= 10**15\nprint(d)")
    assert result.error is None and result.stdout == "deque([2, 1, 2], maxlen=3)\n"


@pytest.mark.parametrize(
    "code",
    [
        "from collections import deque\nd = deque(range(1000))\nd * 2000",
        "from collections import deque\nd = deque(range(1000))\nd *= 2000",
        "from collections import deque\nd = deque(range(1000))\nfor _ in range(12): d = d + d",
        "from collections import ChainMap\nc = ChainMap({})\nfor i in range(100_000): c |= {i: i}",
        "from collections import ChainMap\nc = ChainMap({}, {})\nfor i in range(100_000): c[i] = i",
        "from collections import ChainMap\nc = ChainMap({}) | {i: i for i in range(50_000)}\nd = c | c",
        "from collections import Counter\nlist(Counter(x=10**12).elements())",
        "xs = [0] * 50_000\nkeep = []\nfor _ in range(100): keep.append([*xs])",
        "xs = (0,) * 50_000\nkeep = []\nfor _ in range(100):\n    first, *rest = xs\n"
        "    keep.append(rest)",
        "xs = [0] * 50_000\nkeep = []\nfor _ in range(100): keep.append([x for x in xs])",
    ],
)
def test_container_operator_results_are_held_to_the_memory_limit(code):
    error = run(code, max_memory_bytes=2_000_000).error
    assert isinstance(error, quorvane.LimitExceededError)
    assert "memory" in str(error)


def test_set_equality_counts_its_element_lookups_against_the_operation_limit():
    code = "a = set(range(100_000))\nb = set(a)\nfor _ in range(100):\n    a == b"
    assert run(code, max_operations=2 * 10**7).error is None
    error = run(code, max_operations=5_000_000).error
    assert isinstance(error, quorvane.LimitExceededError)


def test_counter_elements_stream_their_items():
    result = run(
        "from collections import Counter\nfrom itertools import islice\n"
        "it = Counter(x=10**12, y=2).elements()\nprint(list(islice(it, 3)))",
        max_memory_bytes=2_000_000,
    )
    assert result.error is None and result.stdout == "['x', 'x', 'x']\n"


def test_starred_targets_take_every_item_before_any_store():
    code = (
        "class Clearing:\n"
        "    def __setattr__(self, name, value):\n"
        "        xs.clear()\n"
        "        object.__setattr__(self, name, value)\n"
        "xs = [1, 2, 3, 4]\no = Clearing()\no.a, *rest, o.b = xs\nprint(o.a, rest, o.b, xs)\n"
        "xs = [5, 6]\nys = [*xs, *xs]\nprint(ys)"
    )
    result = run(code)
    assert result.error is None and result.stdout == "1 [2, 3] 4 []\n[5, 6, 5, 6]\n"


def test_a_comprehension_over_a_list_it_changes_gives_what_the_list_gives():
    result = run("xs = [1, 2, 3, 4]\nprint([xs.pop() for x in xs], xs)\n"
                 "zs = [0]\nprint([zs.append(y) or len(zs) for y in (1, 2)], zs)")
    assert result.error is None and result.stdout == "[4, 3] [1, 2]\n[2, 3] [0, 1, 2]\n"
