"""Memory figures: growth charged to the live object, output written into a text buffer."""

import threading

import pytest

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


def test_rebinding_instance_attributes_keeps_the_charge_exact():
    # The same attribute sites store ints, floats, bools, None, strings and lists in turn; each
    # pass ends on the values it started with, so the account comes back to the same figure.
    interp = quorvane.Interpreter()
    interp.execute(
        "class P:\n    def __init__(self):\n        self.a = 1\n        self.b = 'text'\n"
        "p = P()\n"
        "def store(values):\n    for v in values:\n        p.a = v\n        p.b = v\n"
        "        if isinstance(v, (int, float)):\n            p.a += v\n"
        "def reset():\n    p.a = 1\n    p.b = 'text'\n"
        "store([1.5, [3]])\nreset()")
    start = interp.accounted_bytes()
    for values in ["[2, 3.5, True, None, 'abc', [1, 2]]", "[None, 7, 'x' * 100, False, 2.5]"]:
        result = interp.execute(f"store([]); vals = {values}\nstore(vals)\ndel vals\nreset()")
        assert result.error is None, result.error
        assert interp.accounted_bytes() == start
    interp.execute("p.a = 'x' * 1000")
    assert interp.accounted_bytes() >= start + 1000


def test_attributes_stored_first_into_new_instances_are_charged_as_setattr_charges_them():
    # The stores of an __init__ add each attribute at once where the class's earlier instances
    # had it (leaf values, computed values, chained targets); setattr() takes the general path.
    # All account the same bytes, and give them back when the instances go.
    made = {}
    for name, init in [("stores", "self.a = a\n        self.b = None\n        self.ccc = 1.5"),
                       ("computed", "self.a = a if a else a\n        self.b = None if a else None\n"
                                    "        self.ccc = 1.5 if a else 1.5"),
                       ("chained", "self.a = x = a\n        self.b = y = None\n"
                                   "        self.ccc = z = 1.5"),
                       ("setattr", "setattr(self, 'a', a)\n        setattr(self, 'b', None)\n"
                                   "        setattr(self, 'ccc', 1.5)")]:
        interp = quorvane.Interpreter()
        interp.execute(f"class P:\n    def __init__(self, a):\n        {init}\n"
                       "def build(n):\n    return [P(k) for k in range(n)]\nbuild(3)")
        start = interp.accounted_bytes()
        result = interp.execute("ps = build(50)\nps.append(P('text'))")
        assert result.error is None, result.error
        made[name] = interp.accounted_bytes() - start
        interp.execute("del ps")
        assert interp.accounted_bytes() == start
    assert made["stores"] == made["computed"] == made["chained"] == made["setattr"] > 0


def test_attributes_of_user_exceptions_are_charged_at_sites_as_setattr_charges_them():
    # Attribute sites of exceptions add and rebind their attributes at once; setattr() takes the
    # general path. Both account the same bytes, rebinding to values of other sizes included.
    made = {}
    for name, init in [("stores", "self.a = a\n        self.b = None\n        self.a = [a]"),
                       ("setattr", "setattr(self, 'a', a)\n        setattr(self, 'b', None)\n"
                                   "        setattr(self, 'a', [a])")]:
        interp = quorvane.Interpreter()
        interp.execute(f"class E(Exception):\n    def __init__(self, a):\n        {init}\n"
                       "def build(n):\n    return [E(k) for k in range(n)]\nbuild(3)")
        start = interp.accounted_bytes()
        result = interp.execute("es = build(50)\nes.append(E('text'))\nes[0].b = 2.5")
        assert result.error is None, result.error
        made[name] = interp.accounted_bytes() - start
        interp.execute("del es")
        assert interp.accounted_bytes() == start
    assert made["stores"] == made["setattr"] > 0


def test_the_memory_limit_stops_attribute_stores_into_new_instances():
    interp = quorvane.Interpreter(config=quorvane.Config(max_memory_bytes=300_000))
    error = interp.execute(
        "class P:\n    def __init__(self):\n        self.first = 1\n"
        "        self.second_with_a_long_name = None\n"
        "def build():\n    keep = []\n    while True:\n        keep.append(P())\n"
        "build()").error
    assert isinstance(error, quorvane.LimitExceededError)
    assert str(error).startswith("LimitExceeded: memory usage (")


def test_a_refused_stack_segment_is_the_memory_limit_error():
    # Deep recursion that needs one more stack segment than the memory limit holds fails as any
    # other allocation over the limit: the same text, the line, and a handler can catch it.
    config = quorvane.Config(max_recursion_depth=400_000, max_memory_bytes=10_000_000,
                             max_operations=10**8)
    interp = quorvane.Interpreter(config=config)
    deep = "def f(n):\n    return f(n - 1) + 1 if n else 0\n"
    error = interp.execute(deep + "f(300000)").error
    assert isinstance(error, quorvane.LimitExceededError)
    assert str(error).startswith("LimitExceeded: memory usage (")
    assert str(error).endswith("exceeds limit (10000000 bytes) (at line 2)")
    result = interp.execute(
        "try:\n    f(300000)\nexcept Exception as e:\n    print(str(e)[:27])\nprint(f(10))")
    assert result.error is None, result.error
    assert result.stdout == "LimitExceeded: memory usage\n10\n"
    # Nesting the parser cannot hold reports the same text.
    error = interp.execute("x = " + "-" * 300_000 + "1").error
    assert str(error).startswith("LimitExceeded: memory usage (")


def test_set_results_are_charged_as_sets_built_element_by_element():
    # Heap values, 8-byte scalars and scalars of other sizes (bools, None, dates) in every mix:
    # copies, operators, methods and in-place updates charge what adding the elements one by
    # one charges.
    interp = quorvane.Interpreter()
    interp.execute(
        "import datetime\nday = datetime.date(2020, 1, 1)\n"
        "mixed = {1, 2.5, 'x', None, True, day, (1, 2)}\nother = {2.5, 3, 'y', False, day}\n"
        "ints = {1, 2, 3}\nfloats = {0.5, 3}\nstrs = {'p', 'q'}\nflags = {True, None}")
    cases = [
        "r = mixed.copy()", "r = mixed | other", "r = mixed & other", "r = mixed - other",
        "r = mixed ^ other", "r = ints | floats", "r = ints & floats", "r = strs | {'r'}",
        "r = ints | strs", "r = flags | ints", "r = frozenset(mixed) | other",
        "r = mixed.union(other, ints)", "r = mixed.difference(other)",
        "r = ints.symmetric_difference(flags)", "r = set(ints); r |= floats",
        "r = set(ints); r.update(flags)", "r = set(mixed); r -= other",
        "r = set(mixed); r &= other", "r = set(mixed); r ^= other",
        "r = set(mixed); r.pop(); r.discard(day); r.add(day)", "r = {1, 2.5, day, None}",
        "r = set(strs); r.update(ints)", "r = set(ints); r.clear(); r |= flags",
    ]
    for code in cases:
        result = interp.execute(code)
        assert result.error is None, (code, result.error)
        charged = interp.accounted_bytes()
        interp.execute("r = set(list(r))")
        assert interp.accounted_bytes() == charged, code


def test_dict_displays_are_charged_as_dicts_built_key_by_key():
    # Displays of distinct literal keys are made at their final size at once; the account must
    # read as if each entry had been stored in turn, whatever the keys' and values' kinds.
    interp = quorvane.Interpreter()
    interp.execute("import datetime\nday = datetime.date(2020, 1, 1)")
    cases = [
        "r = {'a': 1}", "r = {'a': 1, 'b': 2.5, 'c': None, 'd': True, 'e': day}",
        "r = {'a': 'text', 'b': [1, 2], 'c': (1,), 'a': 3}",
        "r = {'k%d' % 0: 0, 'k1': 1}",
        "r = {" + ", ".join(f"'k{i}': {i}" for i in range(12)) + "}",
        "r = {1: 'a', 'b': 2}", "r = {}",
    ]
    for code in cases:
        result = interp.execute(code)
        assert result.error is None, (code, result.error)
        charged = interp.accounted_bytes()
        interp.execute("r = dict(list(r.items()))")
        assert interp.accounted_bytes() == charged, code


def assert_churn_leaves_the_account(setup, churn, build, drop):
    """After `churn` the account is back at its start; `build` is then charged as in a fresh
    interpreter, and `drop` (deleting what `build` made) brings it back to the start again. The
    churn runs once before the start is taken: the bodies of the setup's functions it calls are
    compiled then, and charged while the functions live."""
    churned = quorvane.Interpreter()
    churned.execute(setup)
    assert churned.execute(churn).error is None
    start = churned.accounted_bytes()
    result = churned.execute(churn)
    assert result.error is None, result.error
    assert churned.accounted_bytes() == start
    churned.execute(build)
    fresh = quorvane.Interpreter()
    fresh.execute(setup)
    fresh.execute(build)
    assert churned.accounted_bytes() == fresh.accounted_bytes()
    churned.execute(drop)
    assert churned.accounted_bytes() == start


def test_reused_blocks_and_kept_list_bodies_are_charged_as_new_ones():
    # Objects made and dropped in a loop leave their memory to the next ones; the account sees
    # only the live objects: it comes back to where it was, and what is then built is charged
    # as in an interpreter that never made a temporary.
    setup = "xs = list(range(50))\nwords = 'alpha beta gamma'.split()\n"
    churn = ("for k in range(500):\n"
             "    t = xs[k % 40::-(k % 3 + 1)]\n"
             "    s = '-'.join(words[: k % 4]) + str(k)\n"
             "    p = (k, [k, s], {k: t}, {s})\n"
             "    e = []\n"
             "    e.append(t[: k % 7])\n"
             "del t, s, p, e, k\n")
    build = "ys = xs[::-2]\nzs = []\nzs.append('abc')\nzs.extend(ys[:3])\nw = ('x', [1.5], xs[:1])\n"
    assert_churn_leaves_the_account(setup, churn, build, "del ys, zs, w")


def test_instances_kept_by_thousands_then_dropped_leave_the_account_as_it_was():
    # More live objects than a thread keeps spare blocks for: the blocks of the dropped ones
    # serve the next objects, and each object is charged by its kind whatever block it gets.
    setup = ("class P:\n"
             "    def __init__(self, k):\n"
             "        self.k = k\n"
             "        self.name = str(k)\n")
    churn = ("for r in range(3):\n"
             "    ps = [P(k) for k in range(3000)]\n"
             "    seen = {p for p in ps}\n"
             "    pairs = [(p, p.k) for p in ps]\n"
             "    assert len(seen) == 3000 and hash(ps[7]) == id(ps[7]) >> 4\n"
             "del ps, seen, pairs, r\n")
    build = "one = P(5)\nmany = [P(k) for k in range(300)]\nlabel = str(one.k) * 3\n"
    assert_churn_leaves_the_account(setup, churn, build, "del one, many, label")


# (how each instance gets its attributes, their count): an instance is charged the object and
# the storage of its attributes as it grows, about what it holds, and the charge goes with it.
INSTANCE_SHAPES = [
    ("x.child = N()\n    x = x.child", 1),
    ("x.child = N()\n    x.a, x.b, x.c = 1, 2, 3\n    x = x.child", 4),
    ("x.child = N()\n    for j in range(20):\n        setattr(x, 'f' + str(j), j)\n"
     "    x = x.child", 21),
]


@pytest.mark.parametrize("grow, count", INSTANCE_SHAPES)
def test_instances_are_charged_the_storage_of_their_attributes(grow, count):
    interp = quorvane.Interpreter()
    interp.execute("class N:\n    pass\n")
    start = interp.accounted_bytes()
    assert interp.execute(f"root = x = N()\nfor _ in range(10**4):\n    {grow}").error is None
    each = (interp.accounted_bytes() - start) / 10**4
    # The object, and at least a place of 24 bytes (a name and a value) per attribute.
    assert 112 + 24 * count <= each < 112 + 100 * count
    assert interp.execute("del root, x").error is None
    assert interp.accounted_bytes() - start < 200


def test_deleting_attributes_gives_back_their_index():
    interp = quorvane.Interpreter()
    interp.execute("class N:\n    pass\nn = N()\n")
    start = interp.accounted_bytes()
    interp.execute("for j in range(30):\n    setattr(n, 'f' + str(j), j)")
    grown = interp.accounted_bytes()
    interp.execute("for j in range(30):\n    delattr(n, 'f' + str(j))")
    # The places stay with the map; the index and the entries go.
    assert start < interp.accounted_bytes() < start + (grown - start) / 2
    interp.execute("del n")


def test_objects_made_on_a_thread_that_ended_are_freed_and_reused_on_another():
    interp = quorvane.Interpreter()
    start = interp.accounted_bytes()

    def build():
        result = interp.execute("xs = [str(i) for i in range(5000)]\nts = [(i, i) for i in xs]\n")
        assert result.error is None, result.error

    for _ in range(3):
        worker = threading.Thread(target=build)
        worker.start()
        worker.join()
        assert interp.execute("n = len(ts) + len(set(xs))\ndel xs, ts").error is None
        assert interp.execute("print(n)").stdout == "10000\n"
        interp.execute("del n")
        assert interp.accounted_bytes() == start


def test_items_shifted_and_overwritten_in_place_keep_the_charge_exact():
    # pop(0), insert(0, x), del a[i] and slice edits move the items as bytes, and a number
    # stored over a number changes nothing: the charge must match a list built directly.
    steps = ("q = [1, 'two', 3.5, (4,), None, [6]]\n"
             "for k in range(300):\n"
             "    q.append(q.pop(0))\n"
             "    q.insert(0, q.pop())\n"
             "    q.insert(k % 5, 'x' * (k % 3))\n"
             "    del q[(k * 7) % len(q)]\n"
             "    q[k % len(q)] = k if k % 2 else k * 0.5\n"
             "    q[1:3] = [q[2], 'y', k][: k % 4]\n"
             "    q[:0] = [k] if len(q) < 6 else []\n")
    interp = quorvane.Interpreter()
    result = interp.execute(steps + "final = repr(q)\n")
    assert result.error is None, result.error
    final = interp.execute("print(final)").stdout.strip()
    fresh = quorvane.Interpreter()
    fresh.execute(f"final = None\nk = 299\nq = {final}\n")
    interp.execute("final = None\n")
    assert interp.accounted_bytes() == fresh.accounted_bytes()


# Every kind of item a list holds inline or by reference, each charged its own size.
SLICED_ITEMS = ("from datetime import date, datetime, time, timedelta, timezone\n"
                "units = [True, None, 7, 2.5, date(2020, 1, 2), datetime(2020, 1, 2, 3), time(4),\n"
                "         timedelta(5), timezone.utc, 'ab', (1,), [2], ...]\n")


def accounted_growth(setup, code):
    interp = quorvane.Interpreter()
    assert interp.execute(setup).error is None
    before = interp.accounted_bytes()
    result = interp.execute(code)
    assert result.error is None, result.error
    return interp.accounted_bytes() - before


# A short slice is copied and charged in one walk, a long one charged first, then copied.
@pytest.mark.parametrize("size", [12, 130])
@pytest.mark.parametrize("part", ["[:]", "[::-1]", "[3:9]", "[::3]", "[-2:1:-2]", "[5:5]"])
def test_a_list_slice_is_charged_as_the_list_of_its_items_appended(size, part):
    setup = SLICED_ITEMS + f"xs = (units * 20)[:{size}]\nx = None\n"
    appended = f"ys = []\nfor x in xs{part}:\n    ys.append(x)\nx = None\n"
    assert accounted_growth(setup, f"ys = xs{part}") == accounted_growth(setup, appended)


# An extended slice assigned from a list or a tuple: its stores that change no charge are copied
# in place, the others charged and released as item stores; a store needing a charge may come
# first, last or among them.
@pytest.mark.parametrize("given", [
    "[False] * len(places)", "(None,) * len(places)", "([2.5, 3] * len(places))[:len(places)]",
    "units[:len(places)]", "[7] * (len(places) - 1) + ['tail']", "(units * 3)[::-1][:len(places)]",
])
@pytest.mark.parametrize("part", ["[::2]", "[::-3]", "[1:11:4]"])
def test_an_extended_slice_store_is_charged_as_its_item_stores(given, part):
    setup = SLICED_ITEMS + (f"xs = [0, True, None, 1.5] * 6\nplaces = range(len(xs)){part}\n"
                            f"vs = {given}\ni = v = None\n")
    one_by_one = "for i, v in zip(places, vs):\n    xs[i] = v\ni = v = None\nprint(xs)"
    sliced = f"xs{part} = vs\nprint(xs)"
    assert accounted_growth(setup, sliced) == accounted_growth(setup, one_by_one)
    interp = quorvane.Interpreter()
    interp.execute(setup)
    stores = interp.execute(sliced).stdout
    interp = quorvane.Interpreter()
    interp.execute(setup)
    assert interp.execute(one_by_one).stdout == stores


def test_a_short_slice_refused_by_the_limit_leaves_the_account_as_it_was():
    interp = quorvane.Interpreter(config=quorvane.Config(max_memory_bytes=60_000))
    assert interp.execute("xs = list(range(40))\nkept = []").error is None
    before = interp.accounted_bytes()
    result = interp.execute("while True:\n    kept.append(xs[::-1])")
    assert isinstance(result.error, quorvane.LimitExceededError), result.error
    assert "memory usage" in str(result.error)
    assert interp.execute("n = len(kept)\ndel kept[:]").error is None
    assert interp.accounted_bytes() <= before + 200
    assert interp.execute("print(xs[3:0:-1], n > 10)").stdout == "[3, 2, 1] True\n"


# Numbers stored over numbers through a slice are copied as bytes: NaN keeps its identity, a
# list assigned to the whole of itself is unchanged, and anything else takes the general path.
SLICE_STORES = [
    ("a = [1.0, 2, 3.5, 4]\nn = float('nan')\na[1:3] = [n, 7]\nprint(a[1] is n, a)",
     "True [1.0, nan, 7, 4]\n"),
    ("a = [1, 2, 3]\na[:] = a\na[1:3] = a[:0:-1]\nprint(a)", "[1, 3, 2]\n"),
    ("a = [1, 2, 3]\na[0:2] = (True, 'x')\na[1:] = [[4], 5.5]\nprint(a)", "[True, [4], 5.5]\n"),
]


@pytest.mark.parametrize("code, output", SLICE_STORES)
def test_slice_stores_over_numbers(code, output):
    interp = quorvane.Interpreter()
    start = interp.accounted_bytes()
    result = interp.execute(code)
    assert (result.error, result.stdout) == (None, output)
    fresh = quorvane.Interpreter()
    fresh_start = fresh.accounted_bytes()
    listed = interp.execute("print(repr(a))").stdout.strip().replace("nan", "float('nan')")
    fresh.execute(f"a = {listed}\nn = None")
    interp.execute("n = None")
    assert interp.accounted_bytes() - start == fresh.accounted_bytes() - fresh_start


def test_names_made_at_run_time_are_charged():
    interp = quorvane.Interpreter()
    interp.execute("class A:\n    pass\na = A()\ndef f(**k):\n    return len(k)")
    before = interp.accounted_bytes()
    # Each name stored is charged in the table and again as the instance's attribute.
    interp.execute("for i in range(20):\n    setattr(a, 'g' * 10**5 + str(i), 0)")
    got = interp.accounted_bytes() - before
    assert 4 * 10**6 <= got < 5 * 10**6
    # The keywords of a builtin's call may be kept by it, and are charged; those only passing
    # into a plain function's **kwargs are not kept.
    interp.execute("for i in range(20):\n    '{}'.format(1, **{'k' * 10**5 + str(i): 1})")
    assert interp.accounted_bytes() - before - got >= 2 * 10**6
    kept = interp.accounted_bytes()
    interp.execute("for i in range(20):\n    f(**{'f' * 10**5 + str(i): 1})")
    assert interp.accounted_bytes() - kept < 10_000
    # The same names again cost nothing more.
    again = interp.accounted_bytes()
    interp.execute("for i in range(20):\n    getattr(a, 'g' * 10**5 + str(i), None)")
    assert interp.accounted_bytes() == again


def test_syntax_trees_are_charged_while_a_function_defined_in_them_lives():
    body = "\n".join(f"    x{i % 50} = n + {i}" for i in range(12_000))
    source = f"def f(n):\n{body}\n    return x1\nprint(f(1))"
    interp = quorvane.Interpreter()
    before = interp.accounted_bytes()
    assert interp.execute(source).stdout == "11952\n"
    assert interp.accounted_bytes() - before > len(source)
    interp.execute("del f")
    assert interp.accounted_bytes() == before
    # Thirty such functions kept at once pass a limit that one fits in.
    kept = quorvane.Interpreter(config=quorvane.Config(max_memory_bytes=40 * len(source)))
    errors = [kept.execute(source.replace("def f", f"def f{k}").replace("f(1)", f"f{k}(1)")).error
              for k in range(30)]
    assert any(isinstance(e, quorvane.LimitExceededError) for e in errors)


ARRAY_ITEMSIZES = [("b", 1), ("B", 1), ("u", 4), ("h", 2), ("H", 2), ("i", 4), ("I", 4),
                   ("l", 8), ("L", 8), ("q", 8), ("Q", 8), ("f", 4), ("d", 8)]


@pytest.mark.parametrize("code, itemsize", ARRAY_ITEMSIZES)
def test_an_array_is_charged_its_item_size_per_item_as_it_grows_and_shrinks(code, itemsize):
    # Each step leaves the array holding `count` items; the charge must follow exactly, and
    # an array made whole from the same items must be charged the same.
    steps = [("a.append(item)", 1), ("a.extend([item] * 9)", 10), ("a *= 3", 30),
             ("a += a", 60), ("a.insert(0, item)", 61), ("del a[:11]", 50),
             ("a[::2] = a[1::2]", 50), ("a[5:] = a[:2]", 7), ("a.frombytes(bytes(a))", 14),
             ("a.fromlist([item])", 15), ("a.pop()", 14), ("a.remove(item)", 13),
             ("b = a[:] + a\ndel b", 13), ("del a[::3]", 8), ("del a[0]", 7), ("a *= 0", 0)]
    interp = quorvane.Interpreter()
    item = "'a'" if code == "u" else "1"
    interp.execute(f"import array\na = array.array('{code}')\nitem = {item}")
    empty = interp.accounted_bytes()
    for step, count in steps:
        result = interp.execute(step)
        assert result.error is None, (step, result.error)
        assert interp.accounted_bytes() - empty == count * itemsize, step
    interp.execute("a.extend([item] * 1000)")
    grown = interp.accounted_bytes()
    interp.execute(f"a = array.array('{code}', [item] * 1000)")
    assert interp.accounted_bytes() == grown == empty + 1000 * itemsize



@pytest.mark.parametrize("make", ["bytes(n)", "bytearray(n)", "b'a' * n", "'a' * n"])
def test_texts_made_and_dropped_in_a_loop_leave_nothing_charged(make):
    # Each is built anew thirty times under a limit that holds only nine at once.
    interp = quorvane.Interpreter(config=quorvane.Config(max_memory_bytes=10_000_000))
    interp.execute("pass")
    start = interp.accounted_bytes()
    result = interp.execute(f"n = 10**6\nfor k in range(30):\n    x = {make}\ndel x, k, n")
    assert result.error is None
    assert interp.accounted_bytes() - start < 1000


def test_deleting_every_class_and_function_a_script_made_gives_their_bytes_back():
    interp = quorvane.Interpreter()
    interp.execute("x = 1")
    start = interp.accounted_bytes()
    classes = "".join(f"class C{k}(C{k - 1} if {k} else object):\n    a = {k}\n"
                      f"    def m(self):\n        return self.a + {k}\n" for k in range(300))
    functions = "".join(f"def f{k}(x, y=[{k}]):\n    return x + y[0]\n" for k in range(300))
    made = interp.execute(classes + functions + "print(C299().m() + f299(1))")
    assert made.stdout == "898\n", made.error
    assert interp.accounted_bytes() - start > 10**6
    names = ", ".join([f"C{k}" for k in range(300)] + [f"f{k}" for k in range(300)])
    assert interp.execute(f"del {names}").error is None
    # What stays is the interned names of the definitions, a few bytes each.
    assert interp.accounted_bytes() - start < 30_000
    assert interp.execute("print(x)").stdout == "1\n"


# Classes that hold themselves through a reference cycle: a method's __class__ cell, the fields
# of a dataclass, the members of an enum, a class attribute naming the class.
CYCLIC_CLASSES = {
    "super()": "class A{k}:\n    def m(self):\n        return super().__repr__()\n",
    "dataclass": "@dataclasses.dataclass\nclass A{k}:\n    x: int = 1\n",
    "enum": "class A{k}(enum.Enum):\n    R = 1\n    G = 2\n",
    "self-reference": "class A{k}:\n    pass\nA{k}.me = A{k}\n",
}


@pytest.mark.parametrize("kind", list(CYCLIC_CLASSES))
def test_classes_in_reference_cycles_are_freed_once_deleted(kind):
    # The table of classes by name holds them only for the snapshot: once the script lets go,
    # the collector frees them with their cycles, run after run.
    interp = quorvane.Interpreter()
    interp.execute("import dataclasses, enum")
    start = interp.accounted_bytes()
    names = ", ".join(f"A{k}" for k in range(100))
    make = "".join(CYCLIC_CLASSES[kind].format(k=k) for k in range(100))
    for run in range(3):
        assert interp.execute(make + f"del {names}").error is None
    # Enough new containers start a collection.
    assert interp.execute("junk = [[] for _ in range(30000)]\ndel junk").error is None
    assert interp.accounted_bytes() - start < 10_000
    # Under a limit the collector frees them before a charge fails.
    limited = quorvane.Interpreter(config=quorvane.Config(max_memory_bytes=3_000_000))
    limited.execute("import dataclasses, enum")
    for run in range(10):
        result = limited.execute(make + f"del {names}")
        assert result.error is None, (run, result.error)


def test_a_class_in_a_cycle_lives_while_an_instance_holds_it():
    interp = quorvane.Interpreter()
    interp.execute("class A:\n    def m(self):\n        return super().__repr__()[:9]\n"
                   "a = A()\ndel A\njunk = [[] for _ in range(30000)]\ndel junk")
    assert interp.execute("print(a.m(), type(a).__name__)").stdout == "<__main__ A\n"
    moved = quorvane.Interpreter()
    moved.import_state(interp.export_state())
    assert moved.execute("print(a.m())").stdout == "<__main__\n"


# Each makes, per pass, a cycle through a suspended generator's frame: held in a slot, by the
# value sent to it, by the iterator of its for loop, by the arguments of one not started.
GENERATOR_CYCLES = {
    "slot": "def f():\n    me = yield\n    yield\n"
            "def make():\n    g = f(); next(g); g.send(g)\n",
    "sent value": "class Box: pass\n"
                  "def f():\n    b = Box()\n    x = yield b\n    yield 1\n"
                  "def make():\n    g = f(); b = next(g); b.g = g\n",
    "for loop iterator": "class It:\n    def __iter__(self): return self\n"
                         "    def __next__(self): return 1\n"
                         "def f():\n    it = It()\n    x = yield\n    it.g = x\n"
                         "    for y in it:\n        yield y\n"
                         "def make():\n    g = f(); next(g); g.send(g); next(g)\n",
    "unstarted": "class Box: pass\n"
                 "def f(b):\n    yield b\n"
                 "def make():\n    b = Box(); b.g = f(b)\n",
}


@pytest.mark.parametrize("kind", list(GENERATOR_CYCLES))
def test_cycles_through_suspended_generators_are_freed(kind):
    # A small limit that the garbage of the passes kept for good would exceed many times over.
    interp = quorvane.Interpreter(config=quorvane.Config(max_memory_bytes=2_000_000))
    setup = interp.execute(GENERATOR_CYCLES[kind])
    assert setup.error is None, setup.error
    result = interp.execute("for i in range(20000):\n    make()")
    assert result.error is None, result.error
    base = interp.accounted_bytes()
    again = interp.execute("for i in range(2000):\n    make()")
    assert again.error is None, again.error
    assert interp.accounted_bytes() <= base + 200_000

