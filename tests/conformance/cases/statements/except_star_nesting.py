def show(e, ind=0):
    label = repr(e.message) if isinstance(e, BaseExceptionGroup) else repr(str(e))
    print(" " * ind + type(e).__name__, label)
    if isinstance(e, BaseExceptionGroup):
        for x in e.exceptions:
            show(x, ind + 2)

def flow(raise_it):
    try:
        if raise_it:
            raise ExceptionGroup("m", [ValueError(1), KeyError(2)])
        print("body ok")
    except* ValueError:
        print("values")
    except* KeyError as e:
        print("keys", e.exceptions)
    else:
        print("else")
    finally:
        print("finally")

flow(False)
flow(True)

# Nested except* inside a handler: the inner group is a new one.
try:
    try:
        raise ExceptionGroup("outer", [TypeError("t"), OSError("o")])
    except* TypeError as outer:
        try:
            raise ExceptionGroup("inner", [IndexError("i")])
        except* IndexError as inner:
            print("inner", repr(inner.message), repr(outer.message))
except* OSError as rest:
    show(rest)

# A handler raising a group of its own, and the context it gets.
try:
    try:
        raise ExceptionGroup("m", [ValueError(1), TypeError(2)])
    except* ValueError as v:
        raise ExceptionGroup("from handler", [ZeroDivisionError("z")])
except BaseException as e:
    show(e)
    print(type(e.exceptions[0].__context__).__name__)

# A user exception group class keeps its class through split.
class Errors(ExceptionGroup):
    pass

try:
    raise Errors("mine", [ValueError(1), KeyError(2), Errors("sub", [ValueError(3)])])
except* ValueError as e:
    show(e)
except* KeyError as e:
    show(e)

# Predicates of split see groups before their members.
seen = []
g = ExceptionGroup("p", [ValueError(1), ExceptionGroup("q", [KeyError(2)])])
match, rest = g.split(lambda x: seen.append(type(x).__name__) or isinstance(x, KeyError))
print(seen)
show(match)
show(rest)
print(g.subgroup(lambda x: True) is g)

# Notes travel with the split parts.
g.add_note("first")
m, r = g.split(ValueError)
print(m.__notes__, r.__notes__, m.__notes__ is g.__notes__)
