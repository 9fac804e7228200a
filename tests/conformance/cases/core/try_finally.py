def ret_in_finally():
    try:
        raise ValueError("lost")
    finally:
        return "finally wins"
print(ret_in_finally())

def finally_after_return():
    try:
        return "body"
    finally:
        print("cleanup")
print(finally_after_return())

def order():
    try:
        print("try")
    except Exception:
        print("never")
    else:
        print("else")
    finally:
        print("finally")
order()

for i in range(3):
    try:
        if i == 0:
            continue
        if i == 2:
            break
        print("body", i)
    finally:
        print("finally", i)

try:
    try:
        {}["missing"]
    except KeyError as e:
        print("inner", repr(e))
        raise ValueError("from handler")
except ValueError as e:
    print("outer", e, type(e.__context__).__name__)

try:
    raise TypeError("typed")
except (ValueError, TypeError) as e:
    print("tuple handler", e)

try:
    1 / 0
except ArithmeticError as e:
    print("parent handler", e)

try:
    try:
        raise IndexError("first")
    except IndexError:
        raise
except LookupError as e:
    print("reraised", e)

def gone():
    err = None
    try:
        raise ValueError("x")
    except ValueError as err:
        pass
    try:
        return err
    except NameError:
        return "unbound after handler"
print(gone())

try:
    undefined_name
except NameError as e:
    print("NameError:", e)

try:
    raise KeyError
except KeyError as e:
    print("class raised", repr(e))

try:
    raise ValueError("a") from KeyError("b")
except ValueError as e:
    print("cause", repr(e.__cause__) if False else "set")
