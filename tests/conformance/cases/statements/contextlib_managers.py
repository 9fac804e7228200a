from contextlib import contextmanager, suppress, nullcontext
@contextmanager
def tag(name):
    print("<" + name + ">")
    try:
        yield name
    except KeyError as e:
        print("handled", e)
    finally:
        print("</" + name + ">")
with tag("a") as t: print("body", t)
with tag("b"): raise KeyError("k")
print("after b")
@contextmanager
def no_yield():
    return
    yield
try:
    with no_yield(): pass
except RuntimeError as e: print(e)
@contextmanager
def twice():
    yield 1
    yield 2
try:
    with twice(): pass
except RuntimeError as e: print(e)
@contextmanager
def again():
    try: yield 1
    except ValueError: yield 2
try:
    with again(): raise ValueError
except RuntimeError as e: print("RuntimeError after throw")
@contextmanager
def passthrough():
    yield 1
try:
    with passthrough(): raise ValueError("through")
except ValueError as e: print("propagated", e)
with suppress(KeyError, IndexError): [][0]
with suppress(LookupError): {}["x"]
try:
    with suppress(KeyError): 1/0
except ZeroDivisionError: print("not suppressed")
with nullcontext(5) as n: print("null", n)
with nullcontext() as n: print("null", n)

@contextmanager
def replacing(kind):
    try:
        yield kind
    except ValueError as e:
        raise kind("replaced " + str(e))
try:
    with replacing(KeyError) as k:
        raise ValueError("v")
except KeyError as e:
    print("replaced:", e, "| context:", repr(e.__context__))
@contextmanager
def tagged(name, *, depth=0):
    print("  " * depth + "open", name)
    yield name.upper()
    print("  " * depth + "close", name)
def nested():
    with tagged("outer") as a, tagged("inner", depth=1) as b:
        print("    body", a, b)
        return "from body"
print(nested())
with suppress():
    print("suppress() with nothing to suppress")
try:
    with suppress():
        raise KeyError("not suppressed by suppress()")
except KeyError as e:
    print(e)
with nullcontext(enter_result=[1]) as n:
    print("keyword", n)
class Job(Exception):
    pass
class SubJob(Job):
    pass
with suppress(Job):
    raise SubJob("user classes follow their bases")
print("after SubJob")
