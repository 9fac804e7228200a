"""Indexing and slicing non-ASCII text find their byte offsets by walking the UTF-8 text from
the nearest known place: the start, the end, or where the str's last index landed. Whatever
order the positions come in, the results are CPython's, and stepping through a long text by
index or by nearby slices does the same work at any position."""

import pytest

import quorvane

TEXT = ("ab\u00e9\u20ac\U0001f600c" * 40 + "x\u00ff" * 100 + "\u4e2d" * 50) * 3

# Each program builds `out` from TEXT (bound as `s`); the host runs the same lines.
ORDERS = {
    "forward": "out = [s[i] for i in range(len(s))]",
    "backward": "out = [s[i] for i in range(len(s) - 1, -1, -1)]",
    "negative": "out = [s[-i] for i in range(1, len(s) + 1, 7)]",
    "jumps": "out = [s[(i * 7919) % len(s)] for i in range(2000)]",
    "alternating ends": "out = [s[i] + s[-1 - i] for i in range(0, len(s), 5)]",
    "sliding slices": "out = [s[i:i + 13] for i in range(0, len(s) - 13, 3)]",
    "slices backward": "out = [s[i - 9:i] for i in range(len(s), 9, -11)]",
    "mixed with steps": "out = [s[i] + s[i:i + 40:3] + s[i + 30:i:-4] for i in range(0, len(s) - 40, 17)]",
    "slices of slices": "t = s[100:-100]\nout = [t[i:i + 5] + t[i] for i in range(0, len(t) - 5, 9)]",
    "clamped and empty": "out = [(s[i:i + 500], s[-i:], s[i:i], s[len(s) - i:len(s) + 9]) for i in range(0, len(s), 301)]",
}


@pytest.mark.parametrize("code", ORDERS.values(), ids=ORDERS.keys())
def test_positions_in_any_order_give_cpythons_results(code):
    host = {"s": TEXT}
    exec(code, host)
    interp = quorvane.Interpreter()
    result = interp.execute(code + "\nprint(repr(out))", variables={"s": TEXT})
    assert result.error is None, result.error
    assert result.stdout == repr(host["out"]) + "\n"


@pytest.mark.parametrize(
    "code",
    [
        "for i in range(len(s)):\n    c = s[i]",
        "for i in range(len(s) - 1, 0, -1):\n    c = s[i]",
        "i = len(s) // 2\nwhile i < len(s) - 8:\n    w = s[i:i + 8]\n    i += 8",
    ],
    ids=["forward", "backward", "windows"],
)
def test_stepping_through_a_long_text_by_index_does_constant_work_per_step(code):
    # Walking from an end at every step would charge its bytes: hundreds of thousands of
    # operations per index on a text of a million characters.
    text = "\u00e9t\u00e9 " * 250_000
    config = quorvane.Config(max_operations=20_000_000, max_execution_time=60)
    result = quorvane.Interpreter(config=config).execute(code, variables={"s": text})
    assert result.error is None, result.error
