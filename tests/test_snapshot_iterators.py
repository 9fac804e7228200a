"""Builtin iterators exported part-way come back resuming where they were."""

import json
import struct

import pytest

from quorvane import Interpreter, SandboxRuntimeError

SETUP = """
import collections, itertools
d = {'a': 1, 'b': 2, 'c': 3}
del d['a']
d['z'] = 0
od = collections.OrderedDict(a=1, b=2, c=3)
"""

# (expression making the iterator, items taken before the export)
CASES = [
    ("iter([1, 2, 3, 4])", 1),
    ("iter((5, 6, 7))", 2),
    ("iter('h\\u00e9llo')", 2),
    ("iter(b'abc')", 1),
    ("iter(bytearray(b'abc'))", 1),
    ("iter(d)", 1),
    ("iter(d.values())", 1),
    ("iter(d.items())", 1),
    ("reversed(d)", 1),
    ("reversed(d.items())", 1),
    ("iter(od)", 1),
    ("reversed(od)", 1),
    ("reversed(od.values())", 2),
    ("iter(range(0, 20, 3))", 2),
    ("reversed(range(5))", 1),
    ("iter(collections.deque([1, 2, 3]))", 1),
    ("reversed(collections.deque([1, 2, 3]))", 1),
    ("reversed([1, 2, 3])", 1),
    ("reversed('a\\u00e9\\u20ac\\U0001f600b')", 2),
    ("enumerate('xyz', 10)", 1),
    ("zip([1, 2, 3], 'abc')", 1),
    ("map(lambda v: v * 2, [1, 2, 3])", 1),
    ("filter(None, [0, 1, 0, 2, 3])", 1),
    ("itertools.islice(iter([1, 2, 3, 4, 5]), 1, None)", 1),
    ("itertools.islice(range(20), 2, 15, 4)", 2),
    ("itertools.chain('ab', [], iter('cd'))", 3),
    ("itertools.pairwise(iter('abcd'))", 1),
    ("itertools.accumulate([1, 2, 3, 4], initial=10)", 2),
    ("itertools.takewhile(str.isalpha, iter('ab1c'))", 1),
    ("itertools.starmap(pow, [(2, 3), (3, 2), (4, 0)])", 1),
    ("itertools.starmap(lambda k, g: k + ''.join(g), itertools.groupby('aabbbcd'))", 1),
    ("iter([1])", 3),
]


def run(interp, code):
    result = interp.execute(code)
    assert result.error is None, result.error
    return result.stdout


@pytest.mark.parametrize("make, taken", CASES)
def test_iterator_resumes_after_import(make, taken):
    source = Interpreter()
    run(source, SETUP + f"it = {make}\nfor _ in range({taken}): next(it, None)\n")
    expected = run(source, "print(list(it))")
    source = Interpreter()
    run(source, SETUP + f"it = {make}\nfor _ in range({taken}): next(it, None)\n")
    target = Interpreter()
    target.import_state(source.export_state())
    assert run(target, "print(list(it))") == expected


def test_set_iterator_gives_the_items_it_had_left():
    source = Interpreter()
    run(source, "s = set(range(40))\nfor k in range(0, 40, 3): s.discard(k)\n"
                "it = iter(s)\nseen = [next(it) for _ in range(7)]")
    target = Interpreter()
    target.import_state(source.export_state())
    assert run(target, "rest = list(it)\nprint(len(rest), sorted(seen + rest) == sorted(s))") == (
        "19 True\n"
    )


def test_endless_and_counting_iterators_resume():
    source = Interpreter()
    run(source, "import itertools\nc = itertools.count(5, 2); next(c)\n"
                "cy = itertools.cycle('abc'); next(cy); next(cy)\n"
                "rp = itertools.repeat('x', 3); next(rp)\nz = zip([1, 2], [3], strict=True)\n"
                "next(z)\ncalls = iter([1, 2, 0, 4].pop, 0)\nnext(calls)")
    target = Interpreter()
    target.import_state(source.export_state())
    assert run(target, "print(next(c), next(cy), next(cy), next(cy), list(rp), list(calls))\n"
                       "try: next(z)\nexcept ValueError as e: print(e)") == (
        "7 c a b ['x', 'x'] []\nzip() argument 2 is shorter than argument 1\n"
    )


def test_a_dict_walk_keeps_its_count_of_entries_left():
    # Keys replaced at the same size: the walk gives as many entries as the dict had when it
    # began, then fails, in the importing interpreter too.
    source = Interpreter()
    run(source, "d = {1: 0, 2: 0}\nit = iter(d)\nnext(it)\ndel d[1]\nd[11] = 0")
    target = Interpreter()
    target.import_state(source.export_state())
    out = run(target, "print(next(it))\ndel d[2]\nd[12] = 0\ntry: next(it)\n"
                      "except RuntimeError as e: print(e)\nprint(next(it, 'ended'))")
    assert out == "2\ndictionary keys changed during iteration\nended\n"


def test_a_walk_that_failed_on_a_change_fails_again():
    source = Interpreter()
    run(source, "import collections\nd = {1: 2}\nit = iter(d)\nd[3] = 4\n"
                "od = collections.OrderedDict(a=1, b=2)\noi = iter(od)\nnext(oi)\n"
                "od.move_to_end('a')\nq = collections.deque([1])\nqi = iter(q)\nq.append(2)")
    target = Interpreter()
    target.import_state(source.export_state())
    out = run(target, "for x in (it, oi, qi):\n    try: next(x)\n"
                      "    except RuntimeError as e: print(e)")
    assert out == ("dictionary changed size during iteration\n"
                   "OrderedDict mutated during iteration\ndeque mutated during iteration\n")


def blob(record):
    doc = {"variables": {"it": {"BuiltinIter": record}}}
    return struct.pack("<I", 16) + json.dumps(doc, separators=(",", ":")).encode()


@pytest.mark.parametrize("record", [
    {"kind": "ListIterator", "source": {"Int": 5}},
    {"kind": "StrIterator", "source": {"String": "h\u00e9"}, "position": 2},
    {"kind": "DequeReverseIterator", "source": {"Deque": {"items": [{"Int": 1}]}},
     "position": 5},
    {"kind": "DictReverseKeyIterator", "source": {"Dict": []}, "position": 9},
    {"kind": "Filter", "source": "None", "parts": []},
    {"kind": "Cycle", "source": "None", "parts": [{"Int": 1}], "position": 3},
    {"kind": "OdictIterator", "source": {"List": []}},
    {"kind": "MemoryIterator", "source": {"MemoryView": {"Bytes": [97]}}, "position": -3},
])
def test_records_that_do_not_fit_their_kind_are_refused(record):
    record = {"id": 0, "exhausted": False, "function": "None", "parts": [], "position": 0,
              "source": "None", **record}
    with pytest.raises(SandboxRuntimeError, match="whose walk does not fit it"):
        Interpreter().import_state(blob(record))


def test_a_record_without_its_walk_is_exhausted():
    target = Interpreter()
    target.import_state(blob({"id": 0, "kind": "ListIterator"}))
    assert run(target, "print(list(it))") == "[]\n"


@pytest.mark.parametrize("make", ["iter(range(5))", "reversed(range(0, 20, 3))",
                                  "iter('h\\u00e9llo')", "iter([1, 2, 3])"])
@pytest.mark.parametrize("taken", [1, 9])
def test_imported_iterator_moves_by_setstate_as_the_exported_one(make, taken):
    # A range's walk keeps its range once it ran out, and __setstate__ moves it back; the
    # other walks gave up their sequence and stay out.
    setup = f"it = {make}\nfor _ in range({taken}): next(it, None)\n"
    probe = "it.__setstate__(2)\nprint(list(it))"
    source = Interpreter()
    run(source, setup)
    target = Interpreter()
    target.import_state(source.export_state())
    assert run(target, probe) == run(source, probe)


def test_range_walk_that_ran_out_in_an_older_blob_stays_out():
    # Older blobs wrote a range's walk that ran out without its range.
    source = Interpreter()
    run(source, "it = iter(range(3))\nnext(it)")
    blob = source.export_state()
    assert b'"exhausted":false' in blob
    target = Interpreter()
    target.import_state(blob.replace(b'"exhausted":false', b'"exhausted":true'))
    assert run(target, "print(it.__setstate__(0), list(it), type(it).__name__)") == \
        "None [] range_iterator\n"
