# throw and close reach the handlers and finally blocks around the suspended yield.
class Stop(Exception):
    pass


def worker(log):
    for round_ in range(3):
        try:
            try:
                yield ("round", round_)
            except ValueError as e:
                log.append(("handled", str(e)))
                yield "recovered"
        finally:
            log.append(("finally", round_))
    log.append("end")


log = []
w = worker(log)
print(w.__next__())
print(w.throw(ValueError("first")))
print(w.__next__())
print(w.throw(ValueError, "second"))
try:
    w.throw(Stop("user class instance"))
except Stop as e:
    print("escaped", repr(e))
print(log)
try:
    w.__next__()
except StopIteration:
    print("finished after the throw")


def user_class_thrown():
    try:
        yield 1
    except Stop as e:
        print("caught user class", type(e).__name__, e.args)
        yield 2


u = user_class_thrown()
u.__next__()
print(u.throw(Stop))


def closer():
    try:
        while True:
            yield "tick"
    except GeneratorExit:
        print("GeneratorExit seen")
        raise
    finally:
        print("closer finally")


c = closer()
print(c.__next__(), c.__next__())
print(c.close(), c.close())
try:
    c.__next__()
except StopIteration:
    print("closed for good")

fresh = closer()
print(fresh.close())
try:
    fresh.__next__()
except StopIteration:
    print("fresh closed without running")


def returns_on_exit():
    try:
        yield 1
    except GeneratorExit:
        return "ignored value"


r = returns_on_exit()
r.__next__()
print(r.close())


def raises_on_exit():
    try:
        yield 1
    finally:
        raise KeyError("from finally")


k = raises_on_exit()
k.__next__()
try:
    k.close()
except KeyError as e:
    print("close raised", repr(e))


def stubborn():
    while True:
        try:
            yield "still here"
        except GeneratorExit:
            print("ignoring exit")


s = stubborn()
s.__next__()
try:
    s.close()
except RuntimeError as e:
    print("RuntimeError", e)
print(s.__next__())

t = worker([])
try:
    t.throw(KeyError("into a fresh generator"))
except KeyError as e:
    print("fresh throw", e)
try:
    t.__next__()
except StopIteration:
    print("fresh generator ended by throw")


def handled_context():
    try:
        raise KeyError("outer")
    except KeyError:
        yield "inside handler"
        raise


h = handled_context()
print(h.__next__())
try:
    raise IndexError("caller's own")
except IndexError:
    pass
try:
    h.__next__()
except KeyError as e:
    print("re-raised", repr(e))
