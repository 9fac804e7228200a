from contextlib import ExitStack, suppress, contextmanager


class Manager:
    def __init__(self, name, suppress=False, fail_exit=False):
        self.name, self.suppress, self.fail_exit = name, suppress, fail_exit

    def __enter__(self):
        print("enter", self.name)
        return self.name.upper()

    def __exit__(self, t, v, tb):
        print("exit", self.name, t.__name__ if t else None, v)
        if self.fail_exit:
            raise RuntimeError("exit of " + self.name)
        return self.suppress


print(type(ExitStack()).__name__, type(ExitStack()).__module__)

with ExitStack() as stack:
    print(stack.enter_context(Manager("a")), stack.enter_context(Manager("b")))
    print(stack.callback(print, "callback", 1) is print)
    stack.callback(lambda **k: print("kw", k), x=1)
print("after")

stack = ExitStack()
for name in "xyz":
    stack.callback(print, "close", name)
stack.close()
stack.close()

with ExitStack() as stack:
    stack.enter_context(suppress(ValueError))
    stack.enter_context(Manager("inner"))
    raise ValueError("suppressed")
print("continued")

try:
    with ExitStack() as stack:
        stack.enter_context(Manager("outer"))
        stack.enter_context(Manager("failing", fail_exit=True))
        raise KeyError("body")
except RuntimeError as e:
    print("caught", e, repr(e.__context__))

try:
    with ExitStack() as stack:
        stack.enter_context(Manager("keeps"))
        stack.enter_context(Manager("swallows", suppress=True))
        raise KeyError("gone")
except KeyError:
    print("not reached")
print("swallowed")

calls = []
stack = ExitStack()
stack.callback(calls.append, 1)
stack.callback(lambda: 1 / 0)
stack.callback(calls.append, 3)
try:
    stack.close()
except ZeroDivisionError as e:
    print("close raised", e, calls)

with ExitStack() as outer:
    outer.callback(print, "outer callback")
    moved = outer.pop_all()
print("outer left")
moved.close()

with ExitStack() as stack:
    stack.push(Manager("pushed"))
    stack.push(lambda t, v, tb: print("push callable", t) or True)
    raise IndexError("pushed away")
print("after push")


@contextmanager
def tag(name):
    print("<" + name + ">")
    yield name
    print("</" + name + ">")


with ExitStack() as stack:
    print([stack.enter_context(tag(n)) for n in ("p", "q")])

for bad in (5, object()):
    try:
        ExitStack().enter_context(bad)
    except TypeError as e:
        print(e)
