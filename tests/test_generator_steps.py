"""Generator bodies whose yields are statements inside try and with statements run without a
stack of their own; the same body made to run on one (by an expression statement holding a yield
that never runs) must print the same and charge the same operations, those of that statement
aside."""

import textwrap

import pytest

import quorvane
from quorvane import Config

# `False and (yield)` as a statement: the statement, the BoolOp and the constant.
MARKER_OPERATIONS = 3

BODIES = {
    "try clauses": """
        def gen(fail):
            log = []
            try:
                x = yield 'body'
                if fail:
                    raise ValueError(x)
            except ValueError as e:
                yield ('handler', str(e))
            else:
                yield 'else'
            finally:
                yield 'finally'
            for i in range(3):
                try:
                    if i == 1:
                        continue
                    yield i
                finally:
                    log.append(i)
            return log
        for fail in (False, True):
            g = gen(fail)
            print(next(g), g.send('sent'), list(g))
    """,
    "throw and close": """
        def gen():
            n = 0
            while True:
                try:
                    yield n
                except KeyError:
                    n += 10
                    yield 'caught'
                finally:
                    n += 1
        g = gen()
        print(next(g), g.throw(KeyError), next(g), next(g), g.close())
        try:
            g.throw(ValueError('v'))
        except ValueError as e:
            print('raised', e)
    """,
    "with blocks": """
        class M:
            def __init__(self, name):
                self.name = name
            def __enter__(self):
                return self.name
            def __exit__(self, kind, value, tb):
                print('exit', self.name, kind)
                return kind is KeyError
        def gen():
            total = 0
            with M('a') as a, M('b'):
                total += yield a
                with M('c'):
                    yield total
                    raise KeyError
            for i in range(2):
                with M(i):
                    if i:
                        break
                    yield i
        g = gen()
        print(next(g), g.send(5), list(g))
    """,
    "delegation in handlers": """
        def inner():
            n = 1
            try:
                yield n
            finally:
                yield n + 1
        def outer():
            r = None
            try:
                1 / 0
            except ZeroDivisionError:
                r = yield from inner()
                yield r
        print(list(outer()))
    """,
    "recursion inside a handler": """
        reached = []
        def deep(n):
            reached.append(n)
            return deep(n + 1)
        def gen():
            n = 0
            try:
                yield n
                1 / 0
            except ZeroDivisionError:
                try:
                    deep(0)
                except RecursionError:
                    yield ('deepest', len(reached))
                finally:
                    yield 'finally'
        print(list(gen()))
    """,
    "returns of a yield": """
        def echo(n):
            first = yield n
            return (yield first * 2)
        def relay():
            got = yield from echo(1)
            return (yield from echo(got))
        g = relay()
        print(next(g), g.send(5), g.send(7), g.send(3))
        try:
            g.send(4)
        except StopIteration as e:
            print('gave', e.value)
        h = echo(2)
        print(next(h), h.send(1))
        try:
            h.throw(KeyError('k'))
        except KeyError as e:
            print('thrown', e)
    """,
    "loops left and resumed": """
        import sys
        def gen(rows):
            x = None
            try:
                for row in rows:
                    n = 0
                    while n < len(row):
                        if row[n] is None:
                            break
                        got = yield 10 // row[n]
                        n += 1 if got is None else got
                    else:
                        yield ('row', n)
                    yield ('after', n)
            except ZeroDivisionError:
                for i in range(2):
                    yield ('handler', i, repr(sys.exc_info()[1]))
            finally:
                for i in range(2):
                    yield ('finally', i)
            for x in range(5):
                if x == 2:
                    return x
                yield x
        g = gen([[1, 2], [5, None, 1], [2, 2, 2, 0, 1]])
        print(next(g), next(g), g.send(0), list(g))
        print(list(gen([[1], [2, 2]])))
        def uses(n):
            total = 0
            while n:
                n -= 1
                total += yield total
                a, b = yield (a_b := (n, total))
                if a == 0:
                    return (yield ('last', a, b))
        g = uses(3)
        print(next(g), g.send(5), g.send((1, 2)), g.send(4), g.send((0, 9)))
        try:
            g.send('r')
        except StopIteration as e:
            print('returned', e.value)
        def unbound():
            x = 1
            for i in range(2):
                yield i
                del x
                x += yield 'never'
        g = unbound()
        print(next(g))
        try:
            next(g)
        except UnboundLocalError as e:
            print('unbound', e)
    """,
    "delegation in loops": """
        def inner(n):
            got = None
            for i in range(n):
                try:
                    got = yield (i, got)
                except KeyError:
                    yield 'inner caught'
            return n * 10
        def outer(parts):
            log = []
            for part in parts:
                if isinstance(part, int):
                    log.append((yield from inner(part)))
                else:
                    r = yield from part
                    log.append(r)
            return log
        def drive(g, steps):
            out = []
            for how, what in steps:
                try:
                    out.append(g.send(what) if how == 's' else g.throw(what))
                except StopIteration as e:
                    out.append(('returned', e.value))
                    break
            return out
        g = outer([2, 'ab', 1, [7]])
        print(drive(g, [('s', None), ('s', 's'), ('t', KeyError)] + [('s', None)] * 8))
        g = outer(['xy'])
        print(next(g))
        try:
            g.send(1)
        except AttributeError as e:
            print(e)
        g = outer([3])
        print(next(g), g.close(), list(g))
    """,
    "loops ending in a yield": """
        def source(n, bad):
            n = int(n)
            for i in range(n):
                if i == bad:
                    raise KeyError(i)
                yield i
        def gen(n, bad):
            done = 'done'
            for i in source(n, bad):
                yield i * 2
            for j in range(2):
                for k in range(j + 2):
                    yield (j, k)
            try:
                for m in 'ab':
                    yield m
            except KeyError:
                pass
            return done
        g = gen(3, -1)
        print(next(g), g.send('dropped'), list(g))
        g = gen(3, 1)
        print(next(g))
        try:
            next(g)
        except KeyError as e:
            print('raised', e, list(g))
        g = gen(2, -1)
        print(next(g), next(g), next(g), g.close(), list(g))
        g = gen(3, -1)
        print(next(g))
        try:
            g.throw(ValueError('v'))
        except ValueError as e:
            print('thrown', e, list(g))
        def picks(xs):
            best = None
            for x in xs:
                if x is None:
                    continue
                if x < 0:
                    break
                if x == 99:
                    return 'early'
                if best is None or x > best:
                    best = x
                yield best
            yield 'after'
        print(list(picks([3, None, 1, 5, -1, 7])), list(picks([2, 99, 3])))
        g = picks([1, 2, 3])
        print(next(g), next(g))
        try:
            g.throw(KeyError('k'))
        except KeyError as e:
            print('thrown', e, list(g))
        try:
            list(picks([1, 'a']))
        except TypeError as e:
            print(e)
    """,
    "loops ending in a filtering if": """
        def keep(xs, floor):
            seen = 0
            for x in xs:
                seen += 1
                if x is not None and x > floor:
                    half = x // 2
                    if half == 7:
                        continue
                    if half == 8:
                        break
                    if half == 9:
                        return ('early', seen)
                    yield half
            return seen
        def wrap(xs):
            n = 0
            for x in keep(xs, 1):
                if x % 2:
                    yield (x, 'odd')
        print(list(keep([1, 4, None, 6, 14, 3, 30, 40], 2)), list(keep([18, 4], 0)))
        print(list(wrap(range(12))), list(wrap([6, 4, 40])))
        g = keep([4, 6, 8, 10], 2)
        print(next(g), g.send('dropped'), next(g), g.close(), list(g))
        g = keep([4, 6, 8], 2)
        print(next(g))
        try:
            g.throw(KeyError('k'))
        except KeyError as e:
            print('thrown', e, list(g))
        g = keep([4, 'x', 6], 2)
        print(next(g))
        try:
            next(g)
        except TypeError as e:
            print('raised', e, list(g))
        def tested(xs):
            n = 0
            for x in xs:
                if 10 // x:
                    yield x
        try:
            print(list(tested([3, 4, 0, 5])))
        except ZeroDivisionError as e:
            print('test raised', e)
    """,
    "loops over pairs of local names": """
        def shifted(x, y):
            dx = dy = 0
            for dx, dy in ((1, 0), (-1, 0), (0, 1), (0, -1)):
                nx, ny = x + dx, y + dy
                if 0 <= nx < 3 and 0 <= ny < 3:
                    yield nx, ny
        def pairs(rows):
            a = b = None
            for a, b in rows:
                yield b, a
        print([list(shifted(x, y)) for x, y in [(0, 0), (1, 1), (2, 0)]])
        print(list(pairs([[1, 2], (3, 4), 'ab', iter((5, 6))])))
        print(list(pairs(enumerate('xyz'))), list(pairs(zip('ab', 'cd'))))
        for rows in ([(1, 2), (3, 4, 5)], [(1, 2), (3,)], [(1, 2), 7]):
            g = pairs(rows)
            try:
                print(next(g), next(g))
            except (ValueError, TypeError) as e:
                print(type(e).__name__, e, list(g))
        g = shifted(1, 1)
        print(next(g), g.send('dropped'), g.close(), list(g))
    """,
    "walks in yield from": """
        class It:
            def __init__(self, bad):
                self.i = 0
                self.bad = bad
            def __iter__(self):
                return self
            def __next__(self):
                self.i += 1
                if self.i == self.bad:
                    raise KeyError(self.i)
                if self.i > 3:
                    raise StopIteration
                return self.i
        def flat(blocks):
            n = 0
            for b in blocks:
                yield from b
            yield from 'xy'
        def top(src):
            n = 0
            yield from src
            yield 'end'
        print(list(flat([[1, 2], (), It(0), range(2)])), list(top(It(0))), list(top([])))
        g = top([1, 2])
        print(next(g))
        try:
            g.send(5)
        except AttributeError as e:
            print('send', e)
        try:
            list(flat([[0], It(2)]))
        except KeyError as e:
            print('raised', e)
        g = flat([[1, 2, 3]])
        print(next(g), next(g), g.close(), list(g))
        def pairs(xs):
            i = 0
            while i < len(xs):
                yield from xs[i:i + 2]
                i += 2
        print(list(pairs([1, 2, 3, 4, 5])), list(pairs('')))
    """,
    "loops stepped from any yield": """
        def stepper(n, bad):
            i = 0
            got = None
            while i < n:
                if i == bad:
                    raise KeyError(i)
                got = yield ('a', i, got)
                if got == 'skip':
                    i += 2
                    continue
                if got == 'stop':
                    break
                if got == 'ret':
                    return 'returned'
                i += 1
                total = yield ('b', i)
            yield 'after'
        g = stepper(6, -1)
        print(next(g), g.send('x'), g.send(None), g.send('skip'), g.send(1), g.send(2))
        print(g.send('stop'), list(g), list(stepper(3, -1)))
        g = stepper(5, -1)
        print(next(g), next(g), next(g))
        try:
            g.send('ret')
        except StopIteration as e:
            print('gave', e.value)
        g = stepper(5, 2)
        print(next(g), next(g), next(g), next(g))
        try:
            next(g)
        except KeyError as e:
            print('raised', e, list(g))
        g = stepper(4, -1)
        print(next(g), next(g), g.close(), list(g))
        g = stepper(4, -1)
        print(next(g), next(g), next(g))
        try:
            g.throw(ValueError('v'))
        except ValueError as e:
            print('thrown', e, list(g))
        def acc():
            total = 0
            while True:
                total += yield total
                if total > 20:
                    return (yield 'big')
        g = acc()
        print(next(g), g.send(5), g.send(10), g.send(8))
        try:
            g.send('r')
        except StopIteration as e:
            print('acc', e.value)
        def forever(n):
            total = 0
            while True:
                total += yield total
                n -= 1
                if n == 0:
                    break
            yield 'broke'
        g = forever(3)
        print(next(g), g.send(2), g.send(5), g.send(1), list(g))
        def branches(xs):
            n = 0
            for x in xs:
                if x < 0:
                    got = yield ('neg', x)
                    if got == 'stop':
                        break
                else:
                    yield x
                    if x == 0:
                        continue
                    n += 1
                    yield ('pos', n)
                if x == 9:
                    return n
            yield n
        print(list(branches([1, -2, 0, 3])), list(branches([-1, 9])))
        g = branches([-1, -2])
        print(next(g), g.send('stop'), list(g))
        g = branches([5, 6])
        print(next(g), next(g))
        try:
            g.throw(KeyError('k'))
        except KeyError as e:
            print('thrown', e, list(g))
        try:
            list(branches([1, 'a']))
        except TypeError as e:
            print('compared', e)
        def pairs(rows):
            n = 0
            for a, b in rows:
                yield a
                if b is None:
                    continue
                yield b
            for k in rows:
                yield k
        print(list(pairs([(1, 2), (3, None), (5, 6)])))
        try:
            list(pairs([(1, 2), 3]))
        except TypeError as e:
            print('unpack', e)
        def tested(xs):
            i = 0
            while 10 // xs[i]:
                yield xs[i]
                i += 1
        try:
            print(list(tested([3, 4, 0, 5])))
        except ZeroDivisionError as e:
            print('test raised', e)
    """,
    "try statements in loops": """
        import sys
        def parse(items):
            log = []
            for item in items:
                try:
                    v = int(item)
                    got = yield v
                    if got == 'fail':
                        raise KeyError(v)
                    10 // v
                except ValueError:
                    log.append(('bad', item))
                    continue
                except ZeroDivisionError:
                    log.append(('zero', repr(sys.exc_info()[1])))
                    if item == ' 0':
                        break
                else:
                    log.append(('ok', item))
                finally:
                    log.append('finally')
                yield ('tail', item)
            return log
        print(list(parse(['1', 'x', '0', '2'])))
        g = parse(['1', 'x', ' 0', '3'])
        out = [next(g), next(g), next(g)]
        try:
            next(g)
        except StopIteration as e:
            print(out, e.value)
        g = parse(['1', '2'])
        print(next(g))
        try:
            g.send('fail')
        except KeyError as e:
            print('raised', e, list(g))
        g = parse(['4', '5'])
        print(next(g), g.close(), list(g))
        g = parse(['4', '5', '6'])
        print(next(g), next(g), next(g), g.throw(ValueError('caught')), list(g))
        g = parse(['4'])
        print(next(g))
        try:
            g.throw(TypeError('t'))
        except TypeError as e:
            print('thrown', e, list(g))
        def counted(n):
            i = 0
            while i < n:
                try:
                    yield i
                    if i == 2:
                        return 'early'
                finally:
                    i += 1
                yield -i
            return 'done'
        g = counted(5)
        print([next(g) for _ in range(5)])
        try:
            next(g)
        except StopIteration as e:
            print('counted', e.value, list(counted(1)))
        def guarded(xs):
            n = 0
            for x in xs:
                try:
                    yield x
                finally:
                    if x == 'b':
                        break
            yield 'end'
        print(list(guarded('abc')), list(guarded('xy')))
        def exits(xs):
            n = 0
            for x in xs:
                try:
                    yield x
                    if x == 'c':
                        continue
                    if x == 'b':
                        break
                finally:
                    n += 1
                    if x == 'r':
                        return n
                    if x == 'e':
                        raise KeyError(n)
                yield ('after', x)
            yield n
        print(list(exits('acd')), list(exits('cab')), list(exits('xr')))
        try:
            list(exits('ae'))
        except KeyError as e:
            print('finally raised', e)
    """,
    "loops inside loops": """
        def permutations(pool):
            n = len(pool)
            indices = list(range(n))
            cycles = list(range(1, n + 1))[::-1]
            yield tuple(pool)
            while n:
                for i in reversed(range(n)):
                    cycles[i] -= 1
                    if cycles[i] == 0:
                        indices[i:] = indices[i + 1:] + indices[i:i + 1]
                        cycles[i] = n - i
                    else:
                        j = cycles[i]
                        indices[i], indices[-j] = indices[-j], indices[i]
                        yield tuple(pool[k] for k in indices)
                        break
                else:
                    return
        print(list(permutations('abcd')))
        def grid(rows, cols):
            got = []
            for i in range(rows):
                for j in range(cols):
                    got.append((yield (i, j)))
                got.append('row')
            return got
        g = grid(3, 2)
        print(next(g), [g.send(k) for k in range(4)], list(g))
        def bits(data):
            x = 0
            for x in data:
                while x > 0:
                    if x % 2:
                        yield x
                    x //= 2
                else:
                    yield 'done'
        print(list(bits([7, 0, 10, 5])))
        def exits(rows):
            x = 0
            for row in rows:
                try:
                    for x in row:
                        if x == 'c':
                            break
                        yield x
                    else:
                        continue
                finally:
                    pass
                yield 'broke'
                for x in row:
                    for y in row:
                        if y == 'r':
                            return (x, y)
                        yield x + y
                        if y == 'n':
                            break
                    else:
                        break
        print(list(exits(['ab', 'xcy', 'nr'])), list(exits(['ac', 'xy', 'rx'])))
        g = bits([3, 3])
        print(next(g), next(g), next(g), g.throw(KeyError) if False else g.close(), list(g))
        g = grid(2, 1)
        print(next(g), next(g))
        try:
            g.throw(ValueError('v'))
        except ValueError as e:
            print('raised', e, list(g))
    """,
}


# How many times the bodies above call a generator function.
GENERATOR_CALLS = {"try clauses": 2, "throw and close": 1, "with blocks": 1,
                   "delegation in handlers": 2, "recursion inside a handler": 1,
                   "returns of a yield": 4, "loops left and resumed": 4,
                   "delegation in loops": 6, "loops ending in a yield": 12,
                   "loops ending in a filtering if": 10, "loops over pairs of local names": 10,
                   "walks in yield from": 8, "loops stepped from any yield": 16,
                   "try statements in loops": 14, "loops inside loops": 7}


def on_fiber(source):
    """The source with `False and (yield); ` before the first statement (a simple one) of every
    generator function: a yield in an expression keeps a body on a stack of its own."""
    lines = source.splitlines()
    for i, line in enumerate(lines[:-1]):
        if not line.lstrip().startswith("def "):
            continue
        indent = len(line) - len(line.lstrip())
        body = []
        for later in lines[i + 1:]:
            if later.strip() and len(later) - len(later.lstrip()) <= indent:
                break
            body.append(later)
        if any("yield" in b for b in body):
            first = lines[i + 1]
            margin = " " * (len(first) - len(first.lstrip()))
            lines[i + 1] = margin + "False and (yield); " + first.lstrip()
    return "\n".join(lines)


def run(source, operations=10**9):
    return quorvane.Interpreter(config=Config(max_operations=operations)).execute(source)


def operations_needed(source):
    low, high = 1, 100_000
    while low < high:
        middle = (low + high) // 2
        if run(source, middle).error is None:
            high = middle
        else:
            low = middle + 1
    return low


@pytest.mark.parametrize("name", BODIES)
def test_a_body_without_a_stack_of_its_own_runs_as_on_one(name):
    stackless = textwrap.dedent(BODIES[name]).strip("\n")
    fiber = on_fiber(stackless)
    ours = run(stackless)
    assert ours.error is None, ours.error
    assert ours.stdout == run(fiber).stdout
    needed = operations_needed(stackless)
    needed_on_fiber = operations_needed(fiber)
    assert needed_on_fiber == needed + MARKER_OPERATIONS * GENERATOR_CALLS[name]
    # One operation short, both stop at their last operation, having printed the same.
    short, short_on_fiber = run(stackless, needed - 1), run(fiber, needed_on_fiber - 1)
    assert isinstance(short.error, quorvane.LimitExceededError), short.error
    assert isinstance(short_on_fiber.error, quorvane.LimitExceededError), short_on_fiber.error
    assert short.stdout == short_on_fiber.stdout


@pytest.mark.parametrize("body, line", [
    ("""
        v = 0
        for v in values:
            yield 1 // (v - 1)
    """, 4),
    ("""
        v = 0
        for v in values:
            while v:
                yield 1 // (v - 1)
                v -= 1
    """, 5),
    ("""
        v = 0
        for v in values:
            if 1 // (v - 1):
                yield v
    """, 4),
    ("""
        v = 0
        for v in values:
            if v:
                yield 1 // (v - 1)
    """, 5),
    ("""
        a = b = 0
        for a, b in [(v, v) if v != 1 else v for v in values]:
            yield a
    """, 3),
    ("""
        a = b = 0
        for a, b in zip(values, values):
            if a // (b - 1):
                yield b
    """, 4),
    ("""
        v = 0
        while values:
            for v in values:
                yield v
            else:
                v = 1 // (v - 1)
            values = values[1:]
    """, 7),
])
def test_a_failure_in_a_loop_resumed_many_times_keeps_its_line(body, line):
    source = "def gen(values):\n" + textwrap.indent(textwrap.dedent(body).strip("\n"), "    ")
    source += "\nprint(sum(gen([3, 2, 4, 1])))"
    ours, fiber = run(source), run(on_fiber(source))
    assert str(ours.error) == str(fiber.error)
    assert f"line {line}" in str(ours.error), ours.error
