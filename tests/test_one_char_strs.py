"""One-character strs below U+0100 are one shared object per interpreter, as CPython keeps its
latin-1 singletons: whatever makes such a text (indexing, iteration, methods, modules) gives
that object, it is charged to no account, and it outlives runs, snapshots and tools."""

import threading

import quorvane

# Every case is True in CPython 3.11. Only computed strs are compared: a constant such as 'a'
# is the singleton in CPython only when no other 'a' was interned first.
IDENTITY = """
import json, re
from collections import Counter
s = "hello, w\\u00f6rld \\u00e9\\u20ac!"
h, o, e, euro = chr(104), chr(246), chr(233), chr(8364)
a = "xy" * 500
cases = {
    "index": s[0] is h and s[-1] is s[15],
    "slice": s[0:1] is h and s[7:9][1] is s[8:9],
    "iterate": next(iter(s)) is h and [c for c in s][8] is o,
    "list and tuple": list(s)[0] is h and tuple(s)[13] is e,
    "set and Counter": {c for c in s[:1]}.pop() is h and next(iter(Counter(s))) is h,
    "map and zip": next(map(str, s)) is h and next(zip(s, s))[1] is h,
    "reversed and sorted": next(reversed(s)) is s[-1] and sorted(s)[-2] is o,
    "split and partition": "h,x".split(",")[0] is h and "x-h".partition("-")[2] is h,
    "strip": " h ".strip() is h and "hx".rstrip("x") is h,
    "json": json.loads('"h"') is h and json.loads('["\\\\u00f6"]')[0] is o,
    "re findall": re.findall("[a-z]", "1h")[0] is h,
    "decode": b"h".decode() is h and "\\u00e9".encode().decode() is e,
    "beyond latin-1": s[14] is not s[14] and s[14] == euro,
    "str of a char": str(s[0]) is h,
    "ascii text": all(c is a[0] for c in list(a)[::2]) and a[1] is a[-1] and
                  list(map(str, a))[3] is a[1] and [a[i] for i in range(4)][2] is a[0],
}
for name, ok in cases.items():
    print(name, ok)
"""


def run(interp, code):
    result = interp.execute(code)
    assert result.error is None, result.error
    return result.stdout


def test_one_char_results_are_the_shared_str_as_in_cpython():
    lines = run(quorvane.Interpreter(), IDENTITY).splitlines()
    assert len(lines) == 15 and all(line.endswith(" True") for line in lines), lines


def test_shared_strs_are_charged_nothing_and_the_account_comes_back():
    # A list of a text's characters costs what a list of one str repeated costs; dropping it
    # gives back everything, though the shared strs stay for the next use.
    interp = quorvane.Interpreter()
    run(interp, "text = 'ab\\u00e9' * 1000")
    start = interp.accounted_bytes()
    run(interp, "same = [text] * 3000")
    repeated = interp.accounted_bytes() - start
    run(interp, "del same\nchars = list(text)")
    assert interp.accounted_bytes() - start == repeated
    run(interp, "del chars\nfor ch in text + 'xyz':\n    pass\nd = {c: 1 for c in text}\ndel d, ch")
    assert interp.accounted_bytes() == start
    # The characters of an ASCII text, gathered again and again, hold the shared strs alive.
    run(interp, "for k in range(3):\n    chars = list('xy' * 2000)\ndel chars, k")
    assert interp.accounted_bytes() == start
    assert run(interp, "print(list('yx')[1] is 'xy'[0])") == "True\n"
    # The list still counts against the limit: a long text's characters are refused.
    limited = quorvane.Interpreter(config=quorvane.Config(max_memory_bytes=2_000_000))
    error = limited.execute("chars = list('ab' * 10**5)").error
    assert isinstance(error, quorvane.LimitExceededError)
    assert run(limited, "print(len(set('ab' * 10**5)), 'ab'[1])") == "2 b\n"


def test_shared_strs_survive_runs_snapshots_and_tools():
    interp = quorvane.Interpreter(tools={"echo": lambda arg0: arg0})
    # A run that ends in an error keeps its suspended generators for the next one.
    result = interp.execute("s = 'h\\u00e9llo'\nfirst = s[1]\ndef chars():\n    yield from s\n"
                            "g = chars()\nnext(g)\nboom")
    assert isinstance(result.error, quorvane.SandboxNameError)
    assert run(interp, "print(next(g) is first, echo(s[0]) is s[0], echo('x') is 'x'[0])") == \
        "True True True\n"
    target = quorvane.Interpreter()
    target.import_state(interp.export_state())
    assert run(target, "print(first is s[1], first == '\\u00e9', [c for c in s][2] is s[2])") == \
        "True True True\n"
    assert interp.get_variable("first") == "\u00e9"


def test_interpreters_on_threads_keep_their_own_shared_strs():
    # Each interpreter counts references to its own shared strs: several stepping through text
    # at once, and dropped while others run, give their results and leave nothing behind.
    text = "the quick brown fox jumps over the lazy dog " * 200
    results, errors = [], []

    def work():
        try:
            for _ in range(3):
                interp = quorvane.Interpreter()
                out = interp.execute(
                    f"from collections import Counter\ntext = {text!r}\n"
                    "for _ in range(5):\n    c = Counter(text)\n    s = set(text)\n"
                    "    n = sum(1 for ch in text if ch in 'aeiou')\n"
                    "print(c['o'], len(s), n)")
                results.append(out.stdout)
                del interp
        except Exception as exc:  # noqa: BLE001 - reported below
            errors.append(exc)

    threads = [threading.Thread(target=work) for _ in range(4)]
    for t in threads:
        t.start()
    for t in threads:
        t.join()
    assert not errors
    assert results == ["800 27 2200\n"] * 12
