"""Callbacks that change the container under a native routine, for the differential fuzzer:
each program runs one routine that calls user code in the middle of its work (comparisons,
`__eq__`, `__hash__`, key functions, `__index__`, `__len__`, `__iter__`, `__bool__`, `__add__`)
over a container whose items or key function clear it, grow it, shrink it or replace its items
at the k-th callback (or at every callback from the k-th on, a few times). CPython 3.11 runs
the same program; the routine's result or exception (type and message) and the container
afterwards must be the same, and the sandbox must not crash: run it under the sanitizer build.

Used by fuzz.py as `--source callbacks`.
"""

import random

# The items: every callback the routine makes goes through `poke`, which runs the mutation at
# the TRIGGER-th call once the containers are made (and, with REPEAT, at up to REPEAT calls after it).
PRELUDE = """\
import heapq, bisect, collections, itertools, functools, operator, array, copy
calls = armed = 0
def poke():
    global calls
    if not armed:
        return
    calls += 1
    if calls == TRIGGER or (REPEAT and TRIGGER < calls <= TRIGGER + REPEAT):
        MUTATE
class M:
    def __init__(s, v):
        s.v = v
    def __repr__(s):
        return f'M({s.v})'
    def __lt__(s, o):
        poke()
        return s.v < getattr(o, 'v', o)
    def __le__(s, o):
        poke()
        return s.v <= getattr(o, 'v', o)
    def __gt__(s, o):
        poke()
        return s.v > getattr(o, 'v', o)
    def __ge__(s, o):
        poke()
        return s.v >= getattr(o, 'v', o)
    def __eq__(s, o):
        poke()
        return s.v == getattr(o, 'v', o)
    def __hash__(s):
        poke()
        return hash(s.v)
    def __index__(s):
        poke()
        return s.v
    def __bool__(s):
        poke()
        return s.v % 2 == 0
    def __add__(s, o):
        poke()
        return M(s.v + getattr(o, 'v', o))
    __radd__ = __add__
def kf(x):
    poke()
    return getattr(x, 'v', x)
class L:
    def __len__(s):
        poke()
        return len(c)
    def __iter__(s):
        poke()
        return iter(list(c))
def show(r):
    if isinstance(r, tuple):
        return tuple(show(x) for x in r)
    try:
        if iter(r) is r:
            return [show(x) for x in r]
    except TypeError:
        pass
    return r
"""

N = 12
# Container kinds: how `c` is made, and the mutations of it.
KINDS = {
    "list": (
        f"c = [M(i) for i in range({N})]",
        ["c.clear()", "c.extend(M(i) for i in range(40))", "del c[len(c) // 2:]",
         "c[:] = [M(-i) for i in range(len(c))]", "c.append(M(99))", "c.pop() if c else 0",
         "c.insert(0, M(-1))", "c.reverse()", "c[:] = []", "c *= 3"],
    ),
    "ints": (
        f"c = list(range({N}))",
        ["c.clear()", "c.extend(range(40))", "del c[len(c) // 2:]", "c[:] = c[::-1]",
         "c.append(99)", "c.pop() if c else 0"],
    ),
    "nested": (
        f"c = [[M(i), M(-i)] for i in range({N})]",
        ["c.clear()", "c[0].clear() if c else 0", "c.extend([[M(i)]] for i in range(30))",
         "del c[len(c) // 2:]", "c[:] = [[M(0)]] * len(c)", "[x.clear() for x in c]"],
    ),
    "dict": (
        f"c = {{M(i): M(i) for i in range({N})}}",
        ["c.clear()", "c.update({M(i + 100): i for i in range(40)})",
         "c.popitem() if c else 0", "c[M(-1)] = 0", "[c.pop(k) for k in list(c)[:len(c) // 2]]",
         "c.update({k: M(7) for k in list(c)})"],
    ),
    "set": (
        f"c = {{M(i) for i in range({N})}}",
        ["c.clear()", "c.update(M(i + 100) for i in range(40))", "c.pop() if c else 0",
         "c.add(M(-1))", "[c.discard(k) for k in list(c)[:len(c) // 2]]"],
    ),
    "deque": (
        f"c = collections.deque(M(i) for i in range({N}))",
        ["c.clear()", "c.extend(M(i) for i in range(40))", "c.pop() if c else 0",
         "c.appendleft(M(-1))", "c.rotate(3)", "c.popleft() if c else 0"],
    ),
    "bounded": (
        f"c = collections.deque((M(i) for i in range({N})), maxlen={N})",
        ["c.clear()", "c.append(M(99))", "c.pop() if c else 0", "c.appendleft(M(-1))"],
    ),
    "ordered": (
        f"c = collections.OrderedDict((M(i), i) for i in range({N}))",
        ["c.clear()", "c.update({M(i + 100): i for i in range(40)})",
         "c.popitem() if c else 0", "c.move_to_end(next(iter(c))) if c else 0",
         "c.popitem(last=False) if c else 0"],
    ),
    "counter": (
        f"c = collections.Counter({{M(i): i for i in range({N})}})",
        ["c.clear()", "c.update({M(i + 100): i for i in range(40)})",
         "c.popitem() if c else 0", "c.subtract({k: 1 for k in list(c)})"],
    ),
    "array": (
        f"c = array.array('i', range({N}))",
        ["del c[:]", "c.extend(range(40))", "c.pop() if c else 0", "c.reverse()",
         "c.insert(0, -1)", "c[:] = array.array('i', [7] * len(c))"],
    ),
    "bytearray": (
        f"c = bytearray(range({N}))",
        ["c.clear()", "c.extend(range(40))", "c.pop() if c else 0", "c.reverse()",
         "c[:] = b'x' * len(c)"],
    ),
}

# The routines, by the kinds they take; `c` is the container, `o` another of its kind.
OPERATIONS = {
    "list": [
        "heapq.heappush(c, M(5))", "heapq.heappop(c)", "heapq.heapreplace(c, M(5))",
        "heapq.heappushpop(c, M(5))", "heapq.heappushpop(c, M(-5))", "heapq.heapify(c)",
        "heapq.nsmallest(3, c)", "heapq.nlargest(3, c)", "heapq.nsmallest(3, c, key=kf)",
        "list(heapq.merge(c, o))", "list(heapq.merge(c, o, key=kf))",
        "bisect.bisect_left(c, M(5))", "bisect.bisect_right(c, M(5))",
        "bisect.bisect(c, 5, key=kf)", "bisect.insort(c, M(5))",
        "bisect.insort_left(c, M(5), key=kf)", "bisect.bisect_left(c, M(5), 2, 9)",
        "c.sort()", "c.sort(key=kf)", "c.sort(reverse=True)", "sorted(c)", "sorted(c, key=kf)",
        "min(c)", "max(c)", "min(c, key=kf)", "max(c, key=kf)", "M(5) in c", "c.index(M(5))",
        "c.index(M(99))", "c.count(M(5))", "c.remove(M(5))", "c.remove(M(99))", "c == o",
        "c < o", "c != o", "o == c", "c >= o", "c[M(3)]", "c.pop(M(3))", "c.insert(M(2), 0)",
        "c[M(1):M(8)]", "c.__delitem__(M(1))", "c.__setitem__(M(1), 0)", "sum(c, M(0))",
        "any(c)", "all(c)", "list(filter(None, c))", "dict.fromkeys(c)", "set(c)",
        "frozenset(c)", "collections.Counter(c)", "collections.deque(c).index(M(5))",
        "list(itertools.groupby(c, key=kf))", "list(itertools.accumulate(c))",
        "list(itertools.islice(c, M(2), M(9)))", "list(itertools.compress(c, c))",
        "list(itertools.dropwhile(kf, c))", "list(itertools.takewhile(bool, c))",
        "list(itertools.filterfalse(None, c))", "list(itertools.pairwise(c))",
        "functools.reduce(operator.add, c)", "operator.countOf(c, M(5))",
        "operator.indexOf(c, M(5))", "operator.contains(c, M(5))", "tuple(c) == tuple(o)",
        "c.extend(L())", "list(L())", "len(L())", "[x for x in c if x]", "c + o",
        "c.__iadd__(L())", "c.__contains__(M(7))", "array.array('i', c)", "bytearray(c)",
        "bytes(c)", "list(reversed(c))", "list(zip(c, c))", "sorted(c, key=functools.cmp_to_key(lambda a, b: kf(a) - kf(b)))",
        "max(c, default=0)", "min(c, o)", "copy.deepcopy(c) == c", "c.copy() == c",
        "list(map(kf, c))", "{x: 1 for x in c}", "len({*c})", "c * 2 == o * 2",
        "collections.OrderedDict.fromkeys(c)", "list(itertools.product(c, repeat=1))",
        "list(itertools.permutations(c, 1))", "list(itertools.combinations(c, 1))",
        "list(enumerate(c))", "list(itertools.chain(c, c))", "list(itertools.starmap(M, zip(c)))",
        "list(itertools.zip_longest(c, o))", "str(c)", "c.__eq__(o)", "c.__lt__(o)",
    ],
    "dict": [
        "c[M(5)]", "c.get(M(5))", "c.get(M(99))", "M(5) in c", "c.pop(M(5))", "c.pop(M(99), 0)",
        "c.setdefault(M(5), 0)", "c.setdefault(M(99), 0)", "c.update({M(1): 0, M(99): 1})",
        "c == o", "o == c", "c != o", "dict(c) == o", "{**c}", "dict(c)", "c.__delitem__(M(5))",
        "c.__setitem__(M(5), 0)", "c.keys() & {M(1)}", "c.keys() == set(o)",
        "c.items() == o.items()", "c.keys() | {M(1)}", "c.keys() - {M(1)}", "c.keys() ^ {M(1)}",
        "c.keys().isdisjoint({M(1)})", "(M(5), M(5)) in c.items()", "M(5) in c.values()",
        "list(c.values()).index(M(5))", "c | o", "c.__ior__(o)", "sorted(c)", "min(c)",
        "max(c, key=kf)", "collections.ChainMap(c)[M(5)]", "M(3) in collections.ChainMap(c, o)",
        "collections.defaultdict(int, c)[M(99)]", "copy.deepcopy(c) == c", "set(c)",
        "dict.fromkeys(c)", "collections.Counter(c)", "c.copy() == c", "str(c)",
        "list(c.items())", "dict(zip(c, c))", "c.__eq__(o)",
    ],
    "set": [
        "M(5) in c", "c.add(M(5))", "c.add(M(99))", "c.discard(M(5))", "c.remove(M(5))",
        "c.remove(M(99))", "c == o", "o == c", "c <= o", "c < o", "c >= o", "c & o", "c | o",
        "c - o", "c ^ o", "o - c", "c.issubset(o)", "c.issuperset(o)", "c.isdisjoint(o)",
        "c.update(o)", "c.intersection_update(o)", "c.difference_update(o)",
        "c.symmetric_difference_update(o)", "c.intersection([M(1), M(2)])",
        "c.union([M(99)])", "frozenset(c)", "set(c) == c", "sorted(c)", "min(c)", "max(c)",
        "c.__contains__(M(7))", "frozenset(c) == frozenset(o)", "hash(frozenset(c))",
        "c.__iand__(o)", "c.__ixor__(o)", "c.__isub__(o)", "list(c)", "str(c)",
        "{M(1), M(2)} <= c", "c.difference([M(1)], [M(2)])", "copy.deepcopy(c) == c",
    ],
    "deque": [
        "M(5) in c", "c.index(M(5))", "c.index(M(99))", "c.count(M(5))", "c.remove(M(5))",
        "c.remove(M(99))", "c == o", "c < o", "o >= c", "sorted(c)", "min(c)", "max(c, key=kf)",
        "c.insert(M(2), M(0))", "c[M(3)]", "c.rotate(M(2))", "list(c)", "c.__delitem__(M(1))",
        "c.__setitem__(M(1), 0)", "c.extend(L())", "c.extendleft(L())", "list(reversed(c))",
        "copy.deepcopy(c) == c", "c.copy() == c", "heapq.nsmallest(2, c)", "str(c)",
        "c.index(M(5), M(1), M(9))", "collections.deque(c, maxlen=M(3))", "c + o",
        "c.__iadd__(o)",
    ],
    "ints": [
        "c[M(3)]", "c.pop(M(3))", "c.insert(M(2), 0)", "c[M(1):M(8)]", "c[M(1):M(8):M(2)]",
        "c.__delitem__(M(1))", "c.__setitem__(M(1), 0)", "c.__setitem__(slice(M(1), M(4)), [0])",
        "c.index(M(5))", "c.index(5, M(1), M(9))", "c.count(M(5))", "c.remove(M(5))",
        "M(5) in c", "bisect.bisect(c, M(5))", "bisect.insort(c, M(5), M(1), M(9))",
        "heapq.heappush(c, M(5))", "c.sort(key=kf)", "sorted(c, key=kf)", "min(c, key=kf)",
        "list(itertools.islice(c, M(1), M(9), M(2)))", "array.array('i', [M(1), M(2)] + c)",
        "bytearray([M(1)] + c)", "c * M(2)", "c.__imul__(M(2))", "c.extend(L())",
        "list(map(kf, c))", "functools.reduce(lambda a, b: kf(b), c)",
        "range(M(1), M(20))[M(2)]", "list(range(M(1), M(9)))", "c[M(1)] in c",
        "c.__getitem__(slice(M(1), None))",
    ],
    "nested": [
        "c.sort()", "sorted(c)", "min(c)", "max(c)", "c == o", "c < o", "[M(3), M(-3)] in c",
        "c.index([M(3), M(-3)])", "c.count([M(3), M(-3)])", "c.remove([M(3), M(-3)])",
        "heapq.heapify(c)", "heapq.heappushpop(c, [M(5)])", "bisect.bisect(c, [M(5)])",
        "str(c)", "copy.deepcopy(c) == c", "sorted(c, key=kf)", "tuple(map(tuple, c))",
        "[tuple(x) for x in c] == [tuple(x) for x in o]",
    ],
    "ordered": [
        "M(5) in c", "c[M(5)]", "c.pop(M(5))", "c.move_to_end(M(5))",
        "c.move_to_end(M(5), last=False)", "c == o", "o == c", "c != o", "dict(c) == o",
        "c.setdefault(M(99), 0)", "c.update({M(1): 0})", "c.__delitem__(M(5))", "str(c)",
        "copy.deepcopy(c) == c", "c.copy() == c", "list(reversed(c))", "c | o",
        "c.keys() == o.keys()", "c.popitem()",
    ],
    "counter": [
        "c[M(5)]", "c[M(99)]", "c.most_common(3)", "c + o", "c - o", "c | o", "c & o",
        "c.update(o)", "c.subtract(o)", "c.update([M(1), M(2)])", "c == o", "c.total()",
        "sorted(c.elements())", "c.__iadd__(o)", "c.__isub__(o)", "c.__ior__(o)",
        "c.__iand__(o)", "+c", "-c", "str(c)", "c <= o", "c.copy() == c",
    ],
    "array": [
        "c.index(M(5))", "c.count(M(5))", "M(5) in c", "c.remove(M(5))", "c[M(3)]",
        "c.pop(M(3))", "c.insert(M(2), M(0))", "c.append(M(1))", "c.extend([M(1), M(2)])",
        "c.__setitem__(M(1), M(0))", "c[M(1):M(8)]", "c.__delitem__(M(1))", "sorted(c, key=kf)",
        "array.array('i', [M(1), M(2), M(3)])", "c.fromlist([M(1), M(2)])", "c == o",
        "min(c, key=kf)", "bisect.bisect(c, M(5))", "c.index(M(5), M(1))", "list(c)",
    ],
    "bytearray": [
        "c.index(M(5))", "c.count(M(5))", "M(5) in c", "c.remove(M(5))", "c[M(3)]",
        "c.pop(M(3))", "c.insert(M(2), M(0))", "c.append(M(1))", "c.extend([M(1), M(2)])",
        "c.extend(L())", "c.__setitem__(M(1), M(0))", "c[M(1):M(8)]", "c.__delitem__(M(1))",
        "bytearray([M(1), M(2)])", "bytes([M(1), M(2)]) in c", "c.find(M(5))",
        "c.rfind(M(5))", "c.startswith(bytes([M(0)]))", "sorted(c, key=kf)",
        "c.__setitem__(slice(M(1), M(3)), [M(1)])",
    ],
}
# Kinds that take another kind's routines.
OPERATIONS["bounded"] = OPERATIONS["deque"]
OPERATIONS["ints"] = OPERATIONS["ints"] + ["c.sort()", "min(c)", "c == o"]


def program(rng):
    kind = rng.choice(list(KINDS))
    make, mutations = KINDS[kind]
    op = rng.choice(OPERATIONS[kind])
    mutate = rng.choice(mutations)
    trigger = rng.choice([1, 1, 2, 3, 4, 5, 7, 10, 15, 25])
    repeat = rng.choice([0, 0, 0, 1, 3, 10])
    prelude = (PRELUDE.replace("TRIGGER", str(trigger)).replace("REPEAT", str(repeat))
               .replace("MUTATE", mutate))
    other = make.replace("c = ", "o = ", 1)
    return (f"{prelude}{make}\n{other}\n"
            f"armed = 1\ntry:\n    r = {op}\n    print('ok', show(r))\n"
            f"except Exception as e:\n    print(type(e).__name__, e)\n"
            f"armed = 0\nprint(calls > 0, len(c), show(list(c)[:50]))\n")


def programs(seed, count=None):
    """Program texts: endless unless `count` is given."""
    rng = random.Random(seed)
    made = 0
    while count is None or made < count:
        yield program(rng)
        made += 1
