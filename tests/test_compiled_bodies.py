"""Function bodies and loops run in their compiled form; the rest of module code on the
tree-walker, and all of it in an interpreter kept on the tree-walker's paths (the test-only
walk_paths). A body run as a function and the same statements run at module level on the
tree-walker charge the same operations, reach every limit at the same point
and fail with the same error on the same line: the function differs only by the operations of its
def statement and its call. (A failing charge of a statement itself carries no line of its own,
and leaves the function with the line of the call.)"""

import re
import textwrap

import pytest

import quorvane
from quorvane import Config
from quorvane._testing import walk_paths

# def f(): 1; the statement f(): 1, the call: 1, the callee name: 1.
CALL_OPERATIONS = 4

BODIES = {
    "chained comparisons": """
        hits = []
        lo, word = 1, 'm'
        for i in range(8):
            x = i * 0.5
            if 0 <= i < 5 and lo < x <= 3.0:
                hits.append(i)
            inside = 'a' < word <= 'z'
            hits.append(10 > i >= lo)
        print(hits, inside, 9 < lo < word)
        print(lo < 'x' < word)
    """,
    "chains of module variables and tuples compared": """
        lo, hi, word, pair = 1, 5, 'm', (1, 'a')
        class E:
            tag = 'b'
            def __eq__(self, other):
                return (1, 'b') == (1, other.tag)
        seen = []
        for i in range(6):
            key = (i % 3, 'a')
            if lo <= i < hi and key == pair:
                seen.append(i)
            seen.append((key != (0, 'a'), (i, 2.0) == (i, 2), key in [(2, 'a'), pair, (0, 'b')]))
            seen.append((('x' * 1500, i) == ('x' * 1500, i), ((i,), 1) == ((i,), 1), key < pair))
            seen.append(((E(), i) == (E(), i), (True, None, i) != (1, None, i), 'a' < word <= 'z'))
        print(seen, (float('nan'),) == (float('nan'),), (1, 2) == (1, 2, 3), () == ())
        print(lo < hi < word)
    """,
    "starred displays of lists and tuples": """
        xs = list(range(150))
        t = tuple(xs[:30])
        for k in range(2):
            ys = [k, *xs, *t, *'ab']
            zs = (*t, k, *xs[:k])
            print(len(ys), ys[-5:], zs[-3:], {*t, k} == set(t) | {k})
        print([*xs, *range(3)][-4:], [*[]], (*(),))
        print([*5])
    """,
    "loops and jumps": """
        total = 0
        i = 0
        while i < 12:
            i += 1
            if i % 3 == 0:
                continue
            elif i > 9:
                break
            for j in range(i):
                if j > 2:
                    break
                total += i * j - 1
            else:
                total -= 1
        print(total, i)
    """,
    "operators and access": """
        xs = [1.5, 2.0, -3.25]
        d = {'a': 1, 'b': 2}
        acc = 0.0
        for k in range(3):
            v = xs[k]
            acc = acc + v * v - v / 2.0
            acc += -v if v < 0 and k else +v
            n = d['a'] + d['b'] * k
            print(k, acc, n, acc.real, not n, 0 < k <= 2, 2 * k, k - 1 < 1)
            print(v is None, v is not None, k is k, n is True, None is not v)
    """,
    "failure mid-loop": """
        out = []
        for i in range(5):
            out.append(i)
            x = 10 // (3 - i)
            print(x)
    """,
    "while else and big numbers": """
        s = ''
        n = 1
        while n < 10 ** 20:
            n = n * 1000
            s = s + 'ab'
        else:
            print(len(s), n, n - 1 > n * 2)
    """,
    "arithmetic trees": """
        class P:
            def __init__(self, x, y):
                self.x = x
                self.y = y
        class V:
            def __add__(self, o):
                return 'V+'
            def __radd__(self, o):
                return '+V'
        p, q = P(1.5, -2), P(3, 0.25)
        a, b = 7, 2.5
        for k in range(4):
            d = (p.x - q.x) ** 2 + (p.y - q.y) ** 2 - -k
            e = (a * k + b) // 2 - a % (k + 1) * b ** 2 + (a << k) - (a >> 1)
            m = a * a * a * a * a * a * a * 2 ** 42 * (k + 1) + a * -1
            print(d, e, m, -(a * b) % (k + 0.5), p.x * q.y - p.y * q.x)
            xs = [p.x, q.y, k, 2 ** k]
            print(xs[k - 1] * 2 + xs[-k - 1], xs[k + 0] - k, xs[k // 2] + xs[-(k + 1)] * a)
            a = a * 5 if k != 2 else V()
            print(a + b * 2 if k != 2 else b * 2 + a)
            a = 7 + k
        print(a / (b - 2.5) + k)
    """,
    "calls, methods and stores": """
        class Box:
            def __init__(self, v):
                self.v = v
            def get(self, k=1):
                return self.v * k
        b = Box(3)
        grid = [[0] * 3 for _ in range(3)]
        sq = lambda x: x * x
        for i in range(3):
            b.v += i
            b.w = b.get() + b.get(2)
            grid[i][i % 2] = sq(i) if i else -1
            grid[i][2] += len(grid[i]) + abs(-i)
            pair = (i, b.v), [b.w, i]
            print(b.get(), b.w, grid[i], pair, str(i).zfill(3), max(i, 1))
            print(b.get(k=i), sorted([3, i, 2], reverse=True), dict(a=1, b=i), sq(x=i))
    """,
    "class calls, identity and object init": """
        class Node:
            def __init__(self, v, nxt=None):
                super().__init__()
                self.v = v
                self.nxt = nxt
            @classmethod
            def make(cls, v):
                return cls(v, None)
            @staticmethod
            def twice(v):
                return v * 2
            def __call__(self, k):
                return self.v * k
            def walk(self):
                n, total = self, 0
                while n is not None:
                    total += n.v
                    n = n.nxt
                return total
        class Sub(Node):
            def __init__(self, v):
                super(Sub, self).__init__(v, Node.make(v + 1))
        head = Node.make(0)
        for i in range(3):
            head = Sub(i) if i % 2 else Node(Node.twice(i), head)
            print(head.walk(), head.nxt is None, head.nxt is not None, head == head)
            print(head != head.nxt, head.nxt == None, Node.make(i).v, Sub.twice(i))
            print(head(i), [head, len][0](2), [head, len][1]('ab'), Node.make(i)(3))
        print(Sub(5).walk(), [head] == [head], head in [Node(1)])
    """,
    "unpacking": """
        pairs = [(1, 2), (3, 4)]
        for a, b in pairs:
            c, d = [a * 2, b * 2]
            e, (f, g) = c, (d, a)
            h, *rest = pairs
            a, b = b, a
            print(a, b, c, d, e, f, g, h, rest)
        x, y = (1, 2, 3)
    """,
    "try blocks": """
        out = []
        for i in range(6):
            try:
                if i == 1:
                    continue
                if i == 4:
                    break
                out.append(10 // (2 - i))
            except ZeroDivisionError as e:
                out.append(str(e))
            else:
                out.append('else')
            finally:
                out.append(i)
        print(out)
        try:
            x = [][1]
        finally:
            print('left')
    """,
    "comprehensions": """
        base = 3
        rows = [[i * j for j in range(4) if j != i] for i in range(3)]
        pairs = {(a, b) for a, b in zip(range(4), 'abcd') if a % 2 == 0}
        index = {k: v + base for k, v in enumerate(rows) if v}
        flat = [x for row in rows for x in row if x > 1 if x < 6]
        print(rows, sorted(pairs), index, flat, [base for _ in ()])
        print([1 // (x - 2) for x in range(4)])
    """,
    "closures and definitions": """
        k = 3
        def deco(fn):
            return fn
        @deco
        def add(v, w=2):
            return v + k + w
        sq = lambda x: x * k
        class P:
            z = 1
            def m(self):
                return k + self.z
        acc = 0
        for i in range(4):
            acc = add(acc) + sq(i) + P().m()
            k += 1
            del sq
            sq = lambda x: x - k
        print(acc, k, add.__name__, sq(1))
        del acc
        print(add('x'))
    """,
    "callees of enclosing scopes, exception classes and with targets": """
        class Box:
            def __init__(self, v):
                self.v = v
            def __enter__(self):
                return self.v
            def __exit__(self, *exc):
                return exc[0] is KeyError
        class AppError(Exception):
            pass
        class Keyed(AppError):
            def __init__(self, key):
                super().__init__(key)
                self.key = key
        def wrap(fn):
            def inner(*args, **kwargs):
                return fn(*args, **kwargs)
            return inner
        def pick(a, b=2, *rest, c=3, **more):
            return a + b + c + len(rest) + len(more)
        call = wrap(pick)
        def twice(x):
            return call(call(x), b=x)
        box = Box(0)
        got = []
        for i in range(3):
            got.append(call(i, c=i, d=1) + call(*range(i + 9), **{'e': i}) + twice(i))
            e = AppError(i, 'x') if i % 2 else Keyed(i)
            got.append(e.args)
            with Box((i, i + 1)) as (p, q), Box(i) as box.v:
                got.append(p * q + box.v)
            with Box(i):
                {}[i]
        with Box(5) as five, Box([]) as got[0]:
            print(five, got, i, e.args)
        with Box(1), undefined_manager:
            pass
    """,
    "raise, assert and handlers": """
        global g
        out = []
        for i in range(6):
            try:
                assert i != 1
                assert i != 2, 'two' + str(i)
                if i == 3:
                    raise ValueError('v') from KeyError('k')
                if i == 4:
                    raise TypeError
                if i == 5:
                    break
            except AssertionError as e:
                out.append(repr(e))
            except (ValueError, TypeError) as e:
                out.append((type(e).__name__, repr(e.__cause__)))
                try:
                    raise
                except Exception as again:
                    out.append(again is e)
            else:
                out.append('else')
            finally:
                out.append(i)
                if i == 0:
                    continue
        print(out)
        try:
            raise 5
        except TypeError as e:
            print(type(e).__name__)
        try:
            try:
                1 / 0
            finally:
                out = [][0]
        except IndexError as e:
            print(repr(e.__context__))
        g = 0
        for i in range(3):
            g += i
        print(g)
        assert g == 1, 'g is ' + str(g)
    """,
    "generators": """
        def gen(n):
            try:
                for i in range(n):
                    try:
                        got = yield i
                    except KeyError:
                        got = yield 'caught'
                    if got:
                        yield got * 2
            finally:
                print('closed', n)
        def outer():
            r = yield from gen(2)
            yield from [r, 'x']
        print(list(gen(3)), list(outer()))
        g = gen(5)
        print(next(g), g.send(4), next(g), g.throw(KeyError), g.send(None))
        g.close()
        t = gen(2)
        next(t)
        try:
            t.throw(ValueError('bad'))
        except ValueError as e:
            print('out', e)
    """,
    "with blocks and f-strings": """
        class Manager:
            def __init__(self, name):
                self.name = name
            def __enter__(self):
                print('enter', self.name)
                return self
            def __exit__(self, *exc):
                print('exit', self.name, exc[0])
                return self.name == 'quiet'
        for i in range(4):
            with Manager('a') as a, Manager('quiet'):
                if i == 1:
                    continue
                print(f'{a.name!r:>5} {i:03d} {i * 1.5:.{i + 1}f} [{a.name}]')
                1 / (i - 2)
            with Manager('b'):
                if i == 3:
                    break
        with Manager('c'):
            print(f'{i!s} {undefined}')
    """,
    "match": """
        seen = []
        for item in [1, (2, 3), [4, 5, 6], {'k': 7}, 'text', None, 8.5]:
            match item:
                case 1:
                    seen.append('one')
                case (a, b) if a < b:
                    seen.append(a + b)
                    continue
                case [first, *rest]:
                    seen.append((first, rest))
                case {'k': v}:
                    seen.append(v)
                    if v > 5:
                        break
                case str() as s:
                    seen.append(s.upper())
                case _:
                    seen.append('other')
        print(seen, item)
        if (n := len(seen)) > 3:
            print(n, [last := i * 2 for i in range(n) if (half := i // 2)], last, half)
        match seen:
            case [x, y, *_] if y == 1 // 0:
                pass
    """,
    "starred displays": """
        base = 3
        flat = [1, 2, 3, 4]
        index = {'a': 1, 'b': 2}
        for i in range(2):
            print([*flat, base, *'ab'], (*index, *()), {base, *flat[:2]}, {i}, (*flat[i:],))
            print({*range(base), 2}, [*flat[:i]])
            print({'k': i, **index, 'a': 0, **{i: base}}, {**index})
        try:
            print([*flat, *base])
        except TypeError as e:
            print(e)
        print({**flat})
    """,
    "generator expressions, sets, imports and long calls": """
        import math
        from math import sqrt as root
        base = [3, 1, 2]
        def eight(a, b, c, d, e, f, g, h=0):
            return a + b + c + d + e + f + g + h
        for i in range(3):
            g = (x * i for x in base if x != i)
            print(sum(g), list(y + x for x in base for y in range(x) if y), {1, 2, 3}, {i, 2, 3})
            print({(1, 2), 3, -4}, {i, *base, 7}, {1 + 1, 2, 3} == {2, 3}, math.floor(root(i)))
            print(eight(i, 1, 2, 3, 4, 5, 6), eight(1, 2, 3, 4, 5, 6, 7, 8), max(3, 1, 4, 1, 5, i))
            print(tuple(z for z in range(i)), next((q for q in base if q > i), None), {-1, i, 2.5})
        print(list(1 // (v - 2) for v in base if v != 2))
        from math import nope
    """,
    "gathered generator expressions": """
        rows = [[1, 2], [3], []]
        def boom():
            raise StopIteration
        for k in range(2):
            print(tuple(x * k for row in rows for x in row if x != k), list(r for r in rows if r))
            print(sorted(set(len(r) + k for r in rows)), set(str(x) for x in range(k)) == {'0'})
            try:
                print(tuple(boom() for _ in rows))
            except RuntimeError as e:
                print('runtime', e, type(e.__cause__).__name__)
        print(set([x] for x in rows))
    """,
    "generator expressions stepped by builtins": """
        rows = [[1, 2], [3], []]
        def boom():
            raise StopIteration
        for k in range(2):
            print(sum(x * k for row in rows for x in row if x != k), any(r for r in rows if k))
            print(all(x > k for x in range(3)), max(len(r) + k for r in rows), sorted(-k for _ in rows))
            print(min(str(x) for x in range(k + 1)), any(len(r) > k for r in rows))
            try:
                print(sum(boom() for _ in rows))
            except RuntimeError as e:
                print('runtime', e, type(e.__cause__).__name__)
        print(max(x for x in ()))
    """,
    "unpacked arguments": """
        def f(*a, **k):
            return a, sorted(k.items())
        class C:
            def m(self, *a, **k):
                return len(a), k
        xs = [1, 2]
        d = {'p': 1}
        c = C()
        out = []
        for i in range(3):
            out.append(f(*xs, i, *'ab', q=i, **d))
            out.append((max(*xs, i, key=lambda v: -v), c.m(*xs, **d), C.m(c, *xs)))
            out.append((dict(**d, z=i), '-'.join(*[[str(i), 'x']])))
            out.append(f(1, 2, 3, 4, 5, 6, 7, a=1, b=2, c=3, d=4, e=i))
        print(out)
        print(f(**{1: 2}))
    """,
    "items of names and constants": """
        import array
        xs = [4, 5, 6]
        t = (7, 8)
        a = array.array('d', [1.5, 2.5])
        k = -1
        total = 0
        for i in range(3):
            total += xs[i] + xs[-1] + t[k] + xs[k] * 2
            xs[i] = xs[i] + t[0]
            xs[k] -= 1
            a[i % 2] += a[k]
            print(a[i % 2], t[i % 2], xs[True], xs, total, t[-2])
        print(xs[3 + k], t[i])
    """,
    "attributes of names": """
        class P:
            def __init__(self, x, ys):
                self.x = x
                self.ys = ys
        p = P(2, [1, 2, 3])
        q = P(1.5, (4, 5))
        acc = 0
        for i in range(3):
            acc = acc + p.x * q.x - p.x
            if p.x < q.x or p.x == i or p.x is None or P.x is q:
                acc += p.ys[i] + q.ys[-1] + p.ys[p.x]
            p.x = p.x + 1 if i else -1
            if i == 1:
                P.x = 10
                del p.x
            print(acc, p.x, q.x > i, i < p.x, p.x - P.x)
        print(q.ys[p.x])
    """,
    "attribute chains, leaf stores and augmented attributes": """
        class Q:
            K = 10
            def __init__(self, v):
                self.v = v
                self.f = 0.5
        class R:
            def __init__(self, q):
                self.q = q
                self.n = 0
        r = R(Q(1))
        for i in range(4):
            q = r.q
            q.v = i
            q.w = None if i == 2 else 1.5
            r.n += i
            q.u = r.n
            r.n -= 1
            q.v *= 3
            r.n -= q.v
            q.f *= 2.0
            r.q.v += 1
            print(r.q.v, r.n, q.K, r.q.K, q.w, r.q.f, q.f, q.u)
            r.q = Q(i) if i % 2 else r.q
        print(r.q.missing)
    """,
    "augmented names and leaves": """
        a = 7
        b = 2.5
        big = 2 ** 62
        for i in range(4):
            a += i
            a -= 3
            a *= 2
            a //= 3
            a %= 5
            b += 1.5
            b *= b
            b -= i
            big += big
            a |= i
            a ^= 1
            b /= 2.0
            if not a or not (b < 10.0) or not i % 2:
                print('not', a, i, not not b)
            print(a, b, big)
        a //= 0
    """,
    "augmented names by names": """
        total = 0
        big = 2 ** 61
        f = 0.5
        for i in range(4):
            total += i
            total -= total
            big += big
            f *= f
            total += f
            f += big
            print(total, big, f)
        total += missing
    """,
    "chained stores": """
        class P:
            pass
        p = P()
        h = [(1, 2, [3])]
        for i in range(3):
            a, b, c = s = h[0]
            x = y = z = i * 2
            p.v = w = (i, a)
            (m, n), o = t = (c * 2, s)
            print(a, b, c, s, x, y, z, p.v, w, m, n, o, t)
            h[0] = (i, s, c)
        q, r = u = h
    """,
    "library functions held in names": """
        import heapq, math, operator
        push, replace, add, copysign = heapq.heappush, heapq.heapreplace, operator.add, math.copysign
        h = []
        for i in range(4):
            push(h, (5 - i, i))
            got = replace(h, (i, -i))
            print(got, h, add(i, 2), add(got[0], i * 2), copysign(i, -0.0), math.floor(i / 3))
        replace([], 1)
    """,
    "nested expressions": """
        x = 0
        for i in range(3):
            x = ((((((((x + 1) + i) + 1) + i) + 1) + i) + 1) + i)
            if (x > 3) and ((x < 1000) or (x == 5)):
                print(x)
    """,
    "tests of user truth through and, or, not": """
        class B:
            def __init__(self, truth):
                self.truth = truth
            def __bool__(self):
                print('bool', self.truth)
                return self.truth
        f, t = B(False), B(True)
        n = 0
        while (t and n < 2) or not (f or t):
            n += 1
            if not (f and t):
                print([i for i in range(2) if f or t], 'a' if t and f else 'b')
        print(not (f and t), (f or t).truth)
    """,
    "tests of leaves, attributes and membership": """
        class P:
            def __init__(self):
                self.n = 0
                self.s = 'ab'
                self.none = None
        p = P()
        words = ('ab', 'cd')
        mixed = [1, 'a', 2.5, None]
        k = 0
        while k < 3 and not p.none:
            k += 1
            if not p.n:
                p.n = k
            if p.s == 'ab' and k in [3, 1]:
                print('in', k)
            if p.s < 'b' or k not in (2, 4):
                print('lt', k)
            if 'c' in p.s or p.s in words or k in mixed:
                print('sub', k)
            if p.none is None and p.n:
                print(1.5 if p.s >= 'ab' else 'no')
    """,
    "and/or values of two operands": """
        class H:
            def __init__(self, a, b):
                self.a = a
                self.b = b
        out = []
        for a, b in [(0, 1), (2, None), ('', 'x'), ([1], 0)]:
            h = H(a, b)
            out.append(a and b)
            out.append(h.a or h.b)
            out.append(not a and h.b)
            out.append(h.a or not b)
            out.append(a or len(out))
            print(out[-5:])
        print(late and 1)
    """,
    "comparisons by shape and two-operand trees": """
        class K:
            LOW = 1
            HIGH = 2.5
        class E:
            def __eq__(self, other):
                return 'eq'
        class O:
            def __init__(self, a):
                self.a = a
        cells = [[1, 2], [3], [True, 2.0]]
        e = E()
        step = 2
        for o in [O(1), O(2.5), O(e)]:
            for c in cells:
                print(len(c) == 1, len(c) != 2, c[0] < step, c[-1] >= K.HIGH, 1 in c,
                      2 not in c, 3 in c)
            print(o.a == K.LOW, o.a < K.HIGH if o.a is not e else o.a == e, o.a + K.LOW,
                  o.a == e)
            if o.a == K.LOW or len(cells) > step:
                print('t', [x for x in range(4) if x * step > 3])
    """,
    "an item at a key compared with an operand": """
        import array
        class K:
            LIMIT = 2
        bound = 1.5
        rows = [[0, 2.5, 2 ** 70, -3.5], (3, True, -1), array.array('d', [0.5, 4.0]),
                array.array('i', [7, -7])]
        for r in rows:
            for i in range(-2, 2):
                print(r[i] > 0, r[i] <= bound, r[-1] != r[i], r[0] == K.LIMIT if i else r[i] >= i)
                print(0 < r[i], bound >= r[-1], i == r[i], K.LIMIT != r[1], 2 ** 70 > r[i])
                if r[i] < 1 and r[1] != 0 or 3 == r[0]:
                    print('low', i)
        r = rows[0] + ['a']
        print(r[-5] < r[1], 1.5 > r[-4], r[4] < 1)
    """,
    "single comparisons of a name or literal with an operand read in place": """
        vowels = 'aeiou'
        limit = 'm'
        n = 0
        for ch in 'Hello, w\u00f6rld' * 2:
            if ch in 'aeiou':
                n += 1
            if ch not in vowels:
                n += 2
            if ch < limit or 'o' == ch or ch >= '\u00f6':
                n += 3
            print(n, ch in ['l', 'd'], 2.5 < n, n == 2.5, 7 in (n, 7))
        print(ch < 3)
    """,
    "unpacking into local slots": """
        t = (1, 'two', [3])
        a, b, c = t
        for k in range(3):
            c, a, b = t
            a, b, c = [b, k, a]
            t, u, v = t
            t = (u, v, t)
            print(a, b, c, t)
        for i, (x, y) in enumerate([(1, 2), [3, 4]]):
            print(i, x, y)
        a, b = t
    """,
    "unpacking into names of the module": """
        pairs = [('a', 1), ['b', 2.5], ('c', None)]
        for word, count in pairs:
            first, rest = word, [count]
            print(word, count, first, rest)
        for k, (x, y) in enumerate(pairs):
            x, y = y, x
            print(k, x, y)
        for p, q in [(1, 2), (3, 4, 5)]:
            print(p, q)
    """,
    "augmented items of dicts": """
        counts = {'a': 1, 2: 2.5, 'b': 'x'}
        def grow():
            counts['new'] = 0
            del counts['a']
            return 7
        for key in ['a', 2, 'b', 2, 'a']:
            counts[key] += key * 2 if key == 'b' else 3
            print(sorted(counts.items(), key=str))
        counts['a'] = 1
        counts['a'] += grow()
        counts[2] -= counts.pop(2)
        print(counts)
        counts['missing'] += 1
    """,
    "stored methods of builtin values": """
        xs = [3, 1, 2]
        d = {'a': 1}
        push, pop, ins, get, up = xs.append, xs.pop, xs.insert, d.get, 'ab'.upper
        srt = xs.sort
        for k in range(4):
            push(k * 2)
            ins(k, pop(0))
            srt(key=lambda v: (type(v) is str, str(v)), reverse=k % 2 == 0)
            print(xs, get('a'), get(k, k), up(), xs[k::-1], xs[:k + 1], xs[::-2])
            xs[:k + 1] = xs[k::-1]
            xs[1:3] = 'ab' if k else (k, k)
        print(xs)
        xs.clear()
        pop()
    """,
    "methods of the builtin values instances extend": """
        class Bag(list):
            def extend(self, items):
                self.append(len(items))
        class Keys(dict):
            pass
        bag, keys = Bag([5]), Keys(a=1)
        for k in range(4):
            bag.append(k)
            bag.insert(0, bag.pop(0) + k)
            bag.extend('ab')
            keys.setdefault(k, bag.count(k))
            if k == 2:
                bag.pop = lambda *a: -1
            print(bag.pop(), len(bag), keys.get(k), [v for v in bag])
        print(bag, keys)
        bag.remove(99)
    """,
    "comparisons and sums with int literals": """
        class Box:
            def __init__(self, v):
                self.v = v
        class Num:
            def __lt__(self, k):
                return 'lt %d' % k
            def __gt__(self, k):
                return ''
            def __eq__(self, k):
                return 0
            def __add__(self, k):
                return k + 0.5
            def __sub__(self, k):
                return -k
        top = 9223372036854775807
        for x in [0, 1, 2, -3, True, False, 2.5, -0.0, top, -top - 1, 10 ** 20]:
            b = Box(x)
            print(x < 2, x == 1, x != 0, x >= -3, x > 1, x <= 0, x + 1, x - 1)
            print(b.v + 2, b.v - 3, b.v < 1, b.v >= 2, 1 if x < 2 else 0)
            print(x - 9223372036854775807, x + 9223372036854775807, x * 3, b.v * -2)
            two, word = 2, 'ab'
            print(x < two, two <= x, x == two, x != b, word > 'a' * two, word != word * two)
            if x > 0:
                print('pos')
            elif b.v == 0:
                print('zero')
            k = 0
            while k < 3 and b.v != 2:
                k = k + 1
            print(k)
        n = Num()
        print(n < 2, n > 2, n == 1, n != 1, n + 1, n - 1)
        print('y' if n < 0 else 'n', 'y' if n > 0 else 'n')
        if n == 3:
            print('eq')
        while n > 1:
            break
        print(len('ab') + len('c'), abs(-top) + abs(top), abs(-top) * 3)
        print(Num() + 2, Num() - len('x'), [1] + [abs(-1)], n.__class__.__name__, 'ab' * 2)
        print('a' < 2)
    """,
    "tuples stored into items": """
        class Logged:
            def __getitem__(self, k):
                print('get', k)
                return k
            def __setitem__(self, k, v):
                print('set', k, v)
        a = [1, 2.5, 'x', None]
        d = {}
        c = Logged()
        i = 0
        for k in range(3):
            a[k], d[k], a[3 - k] = a[3 - k], a[k], [k, (k,)]
            a[(i := k % 2)], a[i + 1] = a[i + 1], a[i]
            d['x'], d['y'] = 1, 2
            c[k], c[-k] = c[k + 1], [k]
        print(a, d, i)
        try:
            a[0], a[9] = 'kept', 'lost'
        except IndexError as e:
            print(a[0], e)
        a[1], a[2] = 0, 1 // (len(a) - 4)
    """,
    "tuple displays unpacked into names": """
        a, b = 0, 1
        for i in range(6):
            a, b = b, a + b
            x, y, z = [a], -b, (a, b)
        p, q = r = 'p', 'q'
        print(a, b, x, y, z, p, q, r)
        try:
            a, b = b, a // (b - b)
        except ZeroDivisionError:
            print(a, b)
        a, b = b, c
    """,
    "nested unpacking targets": """
        d = {(1, 2): 'p', (3, 4): [5]}
        for (a, b), v in d.items():
            print(a + b, v)
        for i, (a, [b, c]) in enumerate([(1, (2, 3)), [4, 'xy'], ('s', [6, (7,)])]):
            print(i, a, b, c)
        (a, (b, c)), e = [1, [2, 3]], 'q'
        print([x * y for (x, y), _ in d.items()], {k: n for k, (n, _) in enumerate(d)})
        print(sum(x for _, (x, y) in enumerate([(1, 2), (3, 4)])), a, b, c, e)
        for i, (a, b) in enumerate([(1, 2), (3, 4, 5)]):
            print(i, a, b)
    """,
    "for loops over instances of list and tuple subclasses": """
        class L(list):
            pass
        class T(tuple):
            pass
        class R(list):
            def __iter__(self):
                return iter([9, 8])
        xs = L([1, 2, 3])
        for v in xs:
            if v == 1:
                xs.append(4)
            print(v, len(xs))
        for v in T('ab'):
            print(v)
        for v in R([1, 2]):
            print(v)
        for a, b in L([(1, 2), (3, 4)]):
            print(a + b)
        else:
            print('done')
        L.__iter__ = lambda self: iter('z')
        for v in xs:
            print(v)
        for v in T([0, 1]):
            print(1 // v)
    """,
    "items of instances read through leaves": """
        import collections
        class Grid:
            def __init__(self):
                self.cells = [[1, 2], [3]]
            def __getitem__(self, i):
                return self.cells[i]
        class Sub(Grid):
            pass
        class Keys(list):
            pass
        Point = collections.namedtuple('Point', 'x y')
        g, s, k, p, i, key = Grid(), Sub(), Keys('ab'), Point(4, 5), 1, 'x'
        for j in range(2):
            print(g[j], s[j][0], k[j], p[j], g[i], g.cells[j])
        Sub.__getitem__ = lambda self, i: ('sub', i)
        print(s[i], s[key], g[-1])
        class Holder:
            pass
        h = Holder()
        h.g = g
        def rebinding(self, i):
            h.g = None
            return i * 10
        Grid.__getitem__ = rebinding
        for j in range(2):
            print(h.g[j], h.g)
            h.g = g
        print(p[i], k[i], s[key])
        print(h.g[i], h.g[i])
    """,
    "calls of callees that are no module-level name": """
        class Box:
            def __init__(self, v):
                self.v = v
            def get(self, k=1):
                return self.v * k
        xs = [3, 1, 2]
        push, pop, get, make = xs.append, xs.pop, Box(4).get, Box
        square = lambda x: x * x
        fs = [square, abs, str]
        def outer(n):
            def inner(k):
                return k + n
            return inner(1), inner(k=2)
        for i in range(3):
            push(pop(0))
            print(xs, get(), get(i), square(i), fs[i](-2), make(i).get(), outer(i))
            print((lambda: i)(), outer(i)[0], fs[0](fs[1](-i)))
        xs[0]()
    """,
    "f-strings of constant specs": """
        for v in [3, 2.5, 'ab', -7, 1e20, True, None]:
            text = f'{v:>8}|{v!s:<6}|{v!r:^9}'
            print(text)
            if isinstance(v, (int, float)) and not isinstance(v, bool):
                print(f'{v:08.2f}|{v:+,}|{v:{"x"}^7}')
        for v in [1, 'a']:
            print(f'{v:d}')
    """,
}


def module_form(body):
    # A blank first line keeps the lines of the statements those of the function's body.
    return "\n" + textwrap.dedent(body).strip("\n") + "\n"


def function_form(body):
    return "def f():\n" + textwrap.indent(textwrap.dedent(body).strip("\n"), "    ") + "\nf()\n"


# The tree-walker's paths, the reference the compiled forms are held to.
WALKED = True


def interpreter(walked, **limits):
    interp = quorvane.Interpreter(config=Config(**limits))
    if walked:
        walk_paths(interp)
    return interp


def outcome(code, walked=False, **limits):
    result = interpreter(walked, **limits).execute(code)
    error = re.sub(r"maximum of \d+ operations", "maximum of N operations", str(result.error))
    if code.startswith("def f():"):
        error = error.replace(f" (at line {code.count(chr(10))})", "")
    return result.stdout, error


def every_operation_limit_matches(module, function, limits):
    """Whether `module` on the tree-walker and compiled, and `function`, end alike at each of
    `limits`, up to one that lets the module finish; each limit that differs fails."""
    full = outcome(module, WALKED)
    assert full == outcome(function) == outcome(module)
    for limit in limits:
        walked = outcome(module, WALKED, max_operations=limit)
        assert walked == outcome(module, max_operations=limit), limit
        assert walked == outcome(function, max_operations=limit + CALL_OPERATIONS), limit
        if walked == full:
            return True
    return False


@pytest.mark.parametrize("body", BODIES.values(), ids=BODIES.keys())
def test_a_compiled_body_reaches_every_operation_limit_where_the_tree_walker_does(body):
    every_operation_limit_matches(module_form(body), function_form(body), range(1, 400))


@pytest.mark.parametrize("body", BODIES.values(), ids=BODIES.keys())
def test_a_compiled_body_reaches_the_nesting_limit_where_the_tree_walker_does(body):
    module, function = module_form(body), function_form(body)
    for depth in range(2, 14):
        walked = outcome(module, WALKED, max_recursion_depth=depth)
        assert walked == outcome(module, max_recursion_depth=depth), depth
        assert walked == outcome(function, max_recursion_depth=depth), depth


# Calls of names in return values, conditional expressions, operands, arguments and stores,
# through a conditional statement, run deeper than the calls whose bodies nest as they run: the
# calls between such bodies go on in one loop of steps.
DEEPER = 150
CALLS_OF_NAMES = f"""
        def down(k):
            return 0 if k == 0 else 1 + down(k - 1)
        def fib(n, unused=None):
            if n < 2:
                return n
            elif n > 90:
                return None
            return fib(n - 1) + fib(n - 2)
        def walk(n, acc=0):
            total = walk(n - 1, acc + n) if n else acc
            note(total)
            return total
        def note(t):
            seen.append(t)
        def bad(k):
            return 1 + bad(k - 1) if k else 1 + None
        class Tree:
            def __init__(self, n):
                self.n = n
            def size(self, k):
                kid = self
                return 1 if k == 0 else kid.size(k - 1) + self.size(k - 1)
        def run():
            print(Tree(3).size(3))
            print(down(5), fib(6), walk(3), seen, down(True))
            try:
                bad(2)
            except TypeError as e:
                print(e)
            return bad(1)
        def deep(k):
            return run() if k == 0 else deep(k - 1)
        seen = []
        deep({DEEPER})
"""


def test_calls_of_names_reach_every_limit_where_the_tree_walker_does():
    module, function = module_form(CALLS_OF_NAMES), function_form(CALLS_OF_NAMES)
    assert every_operation_limit_matches(module, function, range(1, 4000))
    for depth in range(DEEPER - 10, DEEPER + 20):
        walked = outcome(module, WALKED, max_recursion_depth=depth)
        assert walked == outcome(module, max_recursion_depth=depth), depth


def measured(module, walked, limit):
    """The outcome, the output and the accounted bytes of `module` under a memory limit."""
    interp = interpreter(walked, max_memory_bytes=limit)
    return outcome(module, walked, max_memory_bytes=limit), interp.execute(
        module).stdout, interp.accounted_bytes()


MODULE_VARIABLES = """
    n = 0
    while n < 6:
        v = n * 1.5 if n % 2 else None
        s = 'ab' * n
        flag = n > 3
        n += 1
        total = n
        total += len(s)
        s += 'c'
        if n is flag or v is None and n < total:
            print(n, v, s, flag, total, n * 2 < total)
        head, tail = s[:n], [s, v]
    print(n, v, s, flag, total, head, tail)
"""


def test_module_variables_stored_in_a_compiled_loop_keep_the_memory_account():
    module = module_form(MODULE_VARIABLES)

    for limit in range(40, 200, 3):
        assert measured(module, WALKED, limit) == measured(module, None, limit), limit


GATHERED = """
    rows = [(i, str(i) * i) for i in range(4)]
    for n in range(3):
        t = tuple(s + 'x' for _, s in rows if n)
        u = list(str(i) * n for i, _ in rows for _ in range(n))
        v = set(i * n for i, _ in rows)
        print(n, t, u, sorted(v))
"""


STEPPED = """
    rows = [(i, str(i) * i) for i in range(4)]
    for n in range(3):
        a = sum(len(s + 'x' * 300 * n) for _, s in rows if n)
        b = max(str(i) * (400 * n) for i, _ in rows for _ in range(n + 1))
        c = any(s * n == 'x' for _, s in [(i, 'y' * 500 * i) for i in range(4)])
        d = sorted(s * n * 100 for _, s in rows)
        print(n, a, len(b), c, [len(x) for x in d])
"""


@pytest.mark.parametrize("body, limits", [(GATHERED, range(2240, 4400, 3)),
                                          (STEPPED, range(3900, 10900, 5))],
                         ids=["gathered", "stepped"])
def test_generator_expressions_run_without_their_generator_keep_the_memory_account(body, limits):
    # tuple(), list() and set() of a generator expression in a compiled loop drive its clauses
    # without making the generator, and sum(), max(), any() and sorted() step it without its
    # frame; the walked loop makes it.
    module = module_form(body)

    for limit in limits:
        assert measured(module, WALKED, limit) == measured(module, None, limit), limit


@pytest.mark.parametrize("code, error", [
    ("i = 0\nwhile i < 2:\n    i += 1\n    missing += i", "NameError: name 'missing' is not "
     "defined (at line 4)"),
    ("for i in range(2):\n    len += i", "TypeError: unsupported operand type(s) for +=: "
     "'builtin_function_or_method' and 'int' (at line 2)"),
    ("t = 0\nfor i in range(2):\n    t += i\n    t += len", "TypeError: unsupported operand "
     "type(s) for +=: 'int' and 'builtin_function_or_method' (at line 4)"),
    ("for i in range(2):\n    x = i < undefined", "NameError: name 'undefined' is not defined "
     "(at line 2)"),
])
def test_module_variables_in_a_compiled_loop_fail_as_on_the_tree_walker(code, error):
    assert outcome(code)[1] == outcome(code, WALKED)[1] == error


def test_compiled_bodies_keep_their_errors_and_lines():
    code = function_form("""
        a = 1
        if a:
            for i in range(3):
                if i == 2:
                    b = undefined_name
    """)
    result = quorvane.Interpreter().execute(code)
    assert str(result.error) == "NameError: name 'undefined_name' is not defined (at line 6)"
    for use in ("x += 1", "if x is None: pass", "y = x < 1"):
        result = quorvane.Interpreter().execute(f"def f():\n    {use}\n    x = 0\nf()")
        assert str(result.error).startswith("UnboundLocalError: cannot access local variable 'x'")
        assert str(result.error).endswith("(at line 2)")


def test_a_while_loop_in_a_function_keeps_the_iteration_cap():
    code = "def f():\n    n = 0\n    while n >= 0:\n        n += 1\nf()"
    result = quorvane.Interpreter(config=Config(max_while_iterations=50)).execute(code)
    assert str(result.error) == (
        "LimitExceeded: while loop exceeded maximum iterations (50) (at line 3)")


def test_compiled_bodies_serve_later_runs_and_every_function_of_a_definition():
    interp = quorvane.Interpreter()
    assert interp.execute(
        "def make(k):\n    def add(x):\n        return x + k\n    return add\n"
        "a, b = make(1), make(10)").error is None
    for _ in range(2):
        assert interp.execute("print(a(1), b(1), a(2.5))").stdout == "2 11 3.5\n"


def test_a_tool_named_in_a_compiled_function_is_called():
    interp = quorvane.Interpreter()
    code = "def f(x):\n    return lookup(x) + 1\nprint(f(1), f(2))"
    result = interp.execute(code, tools={"lookup": lambda arg0: arg0 * 10})
    assert result.error is None and result.stdout == "11 21\n"


def test_deep_expressions_in_compiled_bodies_keep_the_stack_and_the_nesting_limit():
    chain = "+".join(["1"] * 20000)
    for code in ("def f():\n    return " + chain + "\nprint(f())", "g = lambda: " + chain +
                 "\nprint(g())"):
        deep = quorvane.Interpreter(config=Config(max_recursion_depth=100000)).execute(code)
        assert deep.error is None and deep.stdout == "20000\n"
        shallow = quorvane.Interpreter().execute(code)
        assert str(shallow.error).startswith("RecursionError: maximum recursion depth exceeded")


# super().name(...) in methods: the plain function after the defining class, keywords, a
# property and a classmethod reached through the super object, a missing attribute, and super()
# in a function that is no method.
SUPER_CALLS = """
class Base:
    def __init__(self, x, scale=1):
        self.x = x * scale
    def step(self, a, b=0):
        return self.x + a - b
    @property
    def doubled(self):
        return self.x * 2
    @classmethod
    def make(cls, x):
        return cls(x)

class Child(Base):
    def __init__(self, x):
        super().__init__(x, scale=3)
    def step(self, a, b=0):
        return super().step(a, b=b) + super().step(a + 1)
    def both(self):
        return super().make(self.x).x, super().doubled
    def broken(self, n):
        return super().missing(n)

c = Child(2)
total = 0
for i in range(4):
    total += c.step(i, 1)
print(total, c.both(), Child.make(5).x)
try:
    c.broken(1)
except AttributeError as e:
    print(e)
def alone(a):
    return super().step(a)
try:
    alone(1)
except RuntimeError as e:
    print(e)
print(Child(1).step(2))
print(Child(1).broken(2))
"""


def test_super_calls_in_compiled_bodies_match_the_tree_walker():
    # The tree-walker's call charges what the compiled call charges and fails where it fails.
    def both(**limits):
        compiled = outcome(SUPER_CALLS, **limits)
        result = interpreter(WALKED, **limits).execute(SUPER_CALLS)
        walked = result.stdout, re.sub(r"maximum of \d+ operations", "maximum of N operations",
                                       str(result.error))
        assert compiled == walked, limits
        return compiled

    assert both() == (
        "60 (18, 12) 15\n'super' object has no attribute 'missing'\nsuper(): __class__ cell not "
        "found\n11\n", "AttributeError: 'super' object has no attribute 'missing' (at line 22)")
    for limit in range(1, 400):
        both(max_operations=limit)
    for depth in range(2, 14):
        both(max_recursion_depth=depth)


# super(C, self).name(...): a function after C (from the instance's class, skipping an override
# between), a module variable of the class, object.__init__ reached, a class that is no base of
# the instance, a classmethod, a missing attribute, and super rebound as a module variable.
SUPER_OF_CALLS = """
class A:
    def __init__(self, x):
        super(A, self).__init__()
        self.x = x
    def m(self, k, j=1):
        return self.x + k * j
    @classmethod
    def make(cls, x):
        return cls(x)
class B(A):
    def m(self, k, j=1):
        return super(B, self).m(k, j=j) + super(B, self).m(k)
class C(B):
    def m(self, k, j=1):
        return super(B, self).m(k) - 1
    def other(self, klass):
        return super(klass, self).m(1)
    def broken(self):
        return super(C, self).missing()
class D:
    pass
def outside(cls, obj):
    return super(cls, obj).m(2)
c = C(2)
total = 0
for i in range(4):
    total += c.m(i) + B(i).m(i, 2) + outside(B, c)
print(total, super(B, c).make(5).x)
try:
    c.other(D)
except TypeError as e:
    print(e)
try:
    c.broken()
except AttributeError as e:
    print(e)
class Fake:
    def m(self, k):
        return -k
    def missing(self):
        return 'fake'
def super(cls, obj):
    return Fake()
print(c.other(C), C(1).broken(), c.m(3))
c.broken().upper(1)
"""


def test_super_of_a_class_and_instance_in_compiled_bodies_matches_the_tree_walker():
    def both(**limits):
        compiled = outcome(SUPER_OF_CALLS, **limits)
        result = interpreter(WALKED, **limits).execute(SUPER_OF_CALLS)
        walked = result.stdout, re.sub(r"maximum of \d+ operations", "maximum of N operations",
                                       str(result.error))
        assert compiled == walked, limits
        return compiled

    assert both() == (
        "56 5\nsuper(type, obj): obj must be an instance or subtype of type\n'super' object has "
        "no attribute 'missing'\n-1 fake -4\n",
        "TypeError: str.upper() takes no arguments (1 given) (at line 46)")
    for limit in range(1, 450):
        both(max_operations=limit)
    for depth in range(2, 14):
        both(max_recursion_depth=depth)


# Builtin names are rebound at module level by def, class and import statements only.
REBOUND_BUILTIN = """
def count(x):
    return len(x), abs(-2), min(x)
print(count([1, 2]))
def len(x, extra=5):
    return extra
def abs(x):
    return 'def'
class min:
    def __init__(self, x):
        self.x = x
    def __repr__(self):
        return 'min(' + repr(self.x) + ')'
print(count([1, 2]))
del len
print(count('abc'))
def biggest(x):
    return max(x)
print(biggest('ab'))
import math as max
print(biggest('ab'))
"""


def test_a_builtin_called_from_a_compiled_body_follows_its_name_rebound_at_module_level():
    result = quorvane.Interpreter().execute(REBOUND_BUILTIN)
    assert result.stdout == "(2, 2, 1)\n(5, 'def', min([1, 2]))\n(3, 'def', min('abc'))\nb\n"
    assert "TypeError: 'module' object is not callable" in str(result.error)
    assert outcome(REBOUND_BUILTIN) == outcome(REBOUND_BUILTIN, WALKED)
