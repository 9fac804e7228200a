# Yields inside try statements: in the body, an except clause, the else and the finally block;
# what is thrown in at a yield meets the handlers around it, and close() runs the finally blocks.
def active():
    # The exception being handled where this is called, as the context of a new one.
    try:
        raise LookupError
    except LookupError as probe:
        return type(probe.__context__).__name__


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
        out.append(("raised", type(e).__name__, str(e)))
    return out


def phases(fail):
    try:
        x = yield "body"
        if fail:
            raise ValueError(x)
        yield "body end"
    except ValueError as e:
        yield ("handler", str(e))
        got = yield "handler again"
        yield ("got", got, active())
    else:
        yield "else"
    finally:
        yield "finally"
    try:
        e
        yield "e bound"
    except NameError:
        yield "e unbound"
    return "done"


print(run(phases(False)))
print(run(phases(True), ["boom", None, "sent"]))


def returns():
    for i in range(4):
        try:
            if i == 1:
                continue
            if i == 3:
                return "from try"
            yield ("try", i)
        finally:
            yield ("finally", i)
    return "unreached"


print(run(returns()))


def finally_replaces():
    try:
        try:
            yield 1
            return "inner"
        finally:
            yield 2
            raise KeyError("from finally")
    except KeyError as e:
        yield ("caught", repr(e), repr(e.__context__))
    try:
        yield 3
        1 / 0
    finally:
        return "finally wins"


print(run(finally_replaces()))


def nested():
    try:
        try:
            1 / 0
        except ZeroDivisionError:
            yield "inner handler"
            try:
                yield "deeper"
                raise IndexError("i")
            except IndexError:
                yield ("exc", active())
            yield ("exc after", active())
            raise TypeError("t")
    except TypeError as e:
        yield ("outer", str(e), type(e.__context__).__name__)
    yield ("none", active())


print(run(nested()))


def thrown():
    while True:
        try:
            yield "waiting"
        except KeyError as e:
            yield ("key", e.args)
        except (IndexError, ValueError) as e:
            yield ("other", type(e).__name__)
            raise
        finally:
            print("  finally of one pass")


t = thrown()
print(next(t))
print(t.throw(KeyError("k")))
print(next(t))
print(t.throw(IndexError))
try:
    t.throw(ValueError("v"))
except ValueError as e:
    print("re-raised", e)
try:
    next(t)
except StopIteration:
    print("ended")


def closing(ignore):
    try:
        yield 1
        yield 2
    except GeneratorExit:
        print("  GeneratorExit seen")
        if ignore:
            yield "ignored"
        raise
    finally:
        print("  closing finally")


c = closing(False)
next(c)
print(c.close())
c = closing(True)
next(c)
try:
    c.close()
except RuntimeError as e:
    print("RuntimeError", e)
c = closing(False)
next(c)
del c
print("after del")


def rebound():
    try:
        raise ValueError("first")
    except ValueError:
        yield "in handler"
        raise


r = rebound()
print(next(r))
try:
    next(r)
except ValueError as e:
    print("bare raise", e)


def context_from_caller():
    try:
        yield 1
        raise KeyError("k")
    finally:
        pass


g = context_from_caller()
next(g)
try:
    1 / 0
except ZeroDivisionError:
    try:
        next(g)
    except KeyError as e:
        print("context", type(e.__context__).__name__)


def inner():
    try:
        x = yield "inner"
        yield ("inner got", x)
    except KeyError:
        yield "inner caught"
        return "inner value"
    finally:
        print("  inner finally")


def outer():
    try:
        v = yield from inner()
        yield ("outer got", v)
    except ValueError:
        yield "outer caught"
    finally:
        print("  outer finally")


o = outer()
print(next(o), o.throw(KeyError), next(o))
o = outer()
print(next(o), o.throw(ValueError))
o.close()
o = outer()
print(next(o), o.send("s"))
print(list(outer()))


def loop_in_handler():
    try:
        raise ValueError("v")
    except ValueError as e:
        for i in range(3):
            try:
                yield (i, str(e))
            except KeyError:
                break
        else:
            yield "loop done"
        yield ("after loop", active())


lg = loop_in_handler()
print(next(lg), next(lg), lg.throw(KeyError))
print(run(loop_in_handler()))


def unbound_name():
    try:
        raise KeyError("k")
    except KeyError as err:
        yield "handled"
    try:
        yield err
    except NameError as e:
        yield ("name error", str(e))


print(run(unbound_name()))


def handler_type_fails():
    try:
        yield 1
        raise KeyError("k")
    except undefined_name:
        yield "never"


print(run(handler_type_fails()))


def yields_in_finally():
    try:
        yield 1
    finally:
        yield 2
        print("after the finally's yield")


y = yields_in_finally()
next(y)
try:
    y.close()
except RuntimeError as e:
    print("RuntimeError", e)
try:
    next(y)
except BaseException as e:
    print("pending again:", type(e).__name__)
y = yields_in_finally()
next(y)
try:
    y.close()
except RuntimeError as e:
    print("RuntimeError", e)
print(y.close())
