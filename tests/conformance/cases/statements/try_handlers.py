# try/except/else/finally with every way out, and what each handler sees.
def attempt(kind):
    log = []
    try:
        try:
            log.append("body")
            if kind == "value":
                raise ValueError("v")
            if kind == "name":
                undefined_name
            if kind == "return":
                return log + ["returned"]
        except ValueError as e:
            log.append("handler " + str(e))
            if kind == "value":
                raise KeyError("from handler")
        except NameError as e:
            log.append("name: " + str(e))
        else:
            log.append("else")
        finally:
            log.append("finally")
    except KeyError as k:
        log.append("outer " + repr(k) + " context " + repr(k.__context__))
    return log

for kind in ["none", "value", "name", "return"]:
    print(kind, attempt(kind))

# The as-name is unbound after the handler.
try:
    raise ValueError
except ValueError as err:
    pass
try:
    err
except NameError as e:
    print("unbound:", e)

# A bare raise in a nested handler re-raises the innermost handled exception.
try:
    try:
        raise ValueError("outer")
    except ValueError:
        try:
            raise KeyError("inner")
        except KeyError:
            pass
        raise
except ValueError as e:
    print("re-raised", e)

# Exceptions raised by builtins inside a handler carry the handled one as context.
try:
    try:
        raise ValueError("first")
    except ValueError:
        int("not a number")
except ValueError as e:
    print(e, "| context:", e.__context__)

# raise ... from None hides the context but keeps it.
try:
    try:
        raise ValueError("hidden")
    except ValueError:
        raise KeyError("shown") from None
except KeyError as e:
    print(e.__cause__, e.__suppress_context__, repr(e.__context__))

# Setting __cause__ by hand suppresses the context as raise-from does.
e = ValueError("x")
e.__cause__ = KeyError("c")
print(e.__suppress_context__, repr(e.__cause__))
try:
    e.__cause__ = 5
except TypeError as t:
    print(t)
