# Yields inside with blocks: the managers stay entered while the body waits, and their exits see
# how the block was left: its end, a return, break or continue, what was thrown in, close().
class Managed:
    def __init__(self, name, suppress=False, fail_enter=False, fail_exit=False):
        self.name = name
        self.suppress = suppress
        self.fail_enter = fail_enter
        self.fail_exit = fail_exit

    def __enter__(self):
        print("  enter", self.name)
        if self.fail_enter:
            raise KeyError(self.name)
        return self.name.upper()

    def __exit__(self, kind, value, tb):
        print("  exit", self.name, kind.__name__ if kind else None, repr(value))
        if self.fail_exit:
            raise IndexError("exit " + self.name)
        return self.suppress


def run(g, sends=()):
    out = []
    sends = list(sends)
    try:
        out.append(next(g))
        while True:
            out.append(g.send(sends.pop(0) if sends else None))
    except StopIteration as stop:
        out.append(("returned", stop.value))
    except Exception as e:
        out.append(("raised", type(e).__name__, str(e), repr(e.__context__)))
    return out


def flows():
    for i in range(4):
        with Managed(f"m{i}") as name, Managed(f"n{i}"):
            x = yield (name, i)
            if i == 0:
                continue
            if i == 2:
                break
            yield ("got", x)
    with Managed("last"):
        return "from with"


print(run(flows(), ["a", "b"]))


def suppressed():
    with Managed("outer", suppress=True):
        with Managed("inner"):
            yield 1
            raise ValueError("inside")
        yield "never"
    yield "after suppress"


print(run(suppressed()))


def entering():
    yield 0
    with Managed("ok"), Managed("bad", fail_enter=True), Managed("unreached"):
        yield "never"


print(run(entering()))


def exit_fails():
    try:
        with Managed("x", fail_exit=True):
            yield 1
            raise ValueError("pending")
    except IndexError as e:
        yield ("caught", str(e), repr(e.__context__))


print(run(exit_fails()))


def binding():
    with Managed("tuple") as (a, *rest):
        yield (a, rest)
    with Managed("attr") as holder.value:
        yield holder.value


class Holder:
    pass


holder = Holder()
print(run(binding()))


def waiting():
    with Managed("w", suppress=True):
        while True:
            yield "waiting"


w = waiting()
next(w)
try:
    print(w.throw(KeyError("thrown")))
except StopIteration:
    print("suppressed, so it ended")
w = waiting()
next(w)
w.close()
print("closed")
w = waiting()
next(w)
del w
print("dropped")


def with_in_try():
    try:
        with Managed("t"):
            yield "in"
            1 / 0
    except ZeroDivisionError:
        with Managed("h"):
            yield "in handler"
    finally:
        with Managed("f"):
            yield "in finally"


print(run(with_in_try()))
print(list(with_in_try()))


def delegate():
    with Managed("outer"):
        result = yield from flows()
        yield result


print(run(delegate()))
