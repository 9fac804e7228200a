import gc

import pytest

from conftest import unknown_keyword
from quorvane import Config, Interpreter, Tool

BLOCKED = ["os", "dir", "sys", "eval", "exec", "open", "file", "locals", "shutil", "compile",
           "globals", "__import__", "subprocess"]


def fetch(**kwargs):
    return kwargs


class NameStr(str):
    pass


class ToolDict(dict):
    pass


@pytest.mark.parametrize(
    "kwargs",
    [
        {},
        {"tools": None, "config": None},
        {"config": Config(max_operations=5)},
        {"tools": {"fetch": fetch, "slow": Tool(fetch, parallelizable=True), "odd": Tool(5)}},
        {"tools": ToolDict({NameStr("fetch"): fetch, "opener": print, "evaluate": len})},
    ],
)
def test_interpreter_accepts(kwargs):
    Interpreter(**kwargs)


@pytest.mark.parametrize(
    "args, kwargs, error, message",
    [
        ((1,), {}, TypeError, "Interpreter() takes no positional arguments"),
        ((), {"limits": None}, TypeError, unknown_keyword("Interpreter", "limits")),
        ((), {"tools": [fetch]}, TypeError,
         "Interpreter() argument 'tools' must be dict or None, not list"),
        ((), {"tools": type.__dict__}, TypeError,
         "Interpreter() argument 'tools' must be dict or None, not mappingproxy"),
        ((), {"config": {}}, TypeError,
         "Interpreter() argument 'config' must be Config or None, not dict"),
        ((), {"tools": {1: fetch}}, ValueError, "tool names must be strings"),
        ((), {"tools": {"x": 42}}, ValueError, "tool 'x' must be a callable or a Tool, not int"),
        ((), {"tools": {"fetch": fetch, "x": None}}, ValueError,
         "tool 'x' must be a callable or a Tool, not NoneType"),
        # the dict's own order decides which bad entry is reported
        ((), {"tools": {"x": 42, "open": fetch}}, ValueError,
         "tool 'x' must be a callable or a Tool, not int"),
    ],
)
def test_interpreter_refuses(args, kwargs, error, message):
    with pytest.raises(error) as caught:
        Interpreter(*args, **kwargs)
    assert str(caught.value) == message


@pytest.mark.parametrize("name", BLOCKED)
def test_blocked_tool_names_are_refused(name):
    message = f"tool name '{name}' is a dangerous builtin and cannot be registered"
    with pytest.raises(ValueError) as caught:
        Interpreter(tools={name: fetch})
    assert str(caught.value) == message
    with pytest.raises(ValueError) as caught:
        Interpreter(tools={name: Tool(fetch, parallelizable=True)})
    assert str(caught.value) == message


def test_interpreter_has_no_settable_attributes():
    with pytest.raises(AttributeError):
        Interpreter().tools = {}


class Finalized:
    """A tool callable that notes when it is freed."""

    freed = []

    def __call__(self):
        pass

    def __del__(self):
        Finalized.freed.append(self.label)

    def __init__(self, label):
        self.label = label


def test_cycles_through_tools_are_collected():
    Finalized.freed.clear()
    func = Finalized("bare")
    func.interpreter = Interpreter(tools={"f": func})
    wrapped = Finalized("wrapped")
    wrapped.interpreter = Interpreter(tools={"f": Tool(wrapped, parallelizable=True)})
    alone = Finalized("tool")
    alone.tool = Tool(alone)
    del func, wrapped, alone
    gc.collect()
    assert sorted(Finalized.freed) == ["bare", "tool", "wrapped"]
