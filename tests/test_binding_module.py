import inspect

import pytest

import quorvane
from quorvane import _native

CLASSES = ["Config", "Tool", "ExecutionResult", "Interpreter"]


def test_module_defines_its_attributes_in_order():
    public = [name for name in vars(_native) if not name.startswith("_") or name == "__version__"]
    assert public == ["__version__", "STATE_FORMAT_VERSION", *CLASSES]
    # The tests' helpers live in quorvane._testing, which is built with the tests only.
    assert [name for name in vars(_native) if name.startswith("_") and not name.endswith("__")] == []
    assert _native.__version__ == "0.4.1"
    assert _native.STATE_FORMAT_VERSION == 16


@pytest.mark.parametrize("name", CLASSES)
def test_classes_belong_to_the_native_module_and_are_reexported(name):
    cls = getattr(_native, name)
    assert cls.__module__ == "quorvane._native"
    assert cls.__qualname__ == name
    assert getattr(quorvane, name) is cls
    assert name in quorvane.__all__
    with pytest.raises(TypeError):
        cls.extra = 1


@pytest.mark.parametrize(
    "member, signature, first_line",
    [
        (_native.Config,
         "(max_operations=None, max_while_iterations=None, max_memory_bytes=None, "
         "max_stdout_bytes=None, max_concurrent_tools=None, max_execution_time=None, "
         "max_recursion_depth=None, max_int_bits=None)",
         "Resource limits for an [`Interpreter`]."),
        (_native.Tool, "(func, *, parallelizable=False)", "A tool with non-default settings."),
        (_native.Interpreter, "(*, tools=None, config=None)",
         "A sandboxed Python interpreter with host tool injection."),
        (_native.ExecutionResult.check, "(self, /)",
         "Raise if the run failed; return `self` otherwise, so it chains."),
    ],
)
def test_signatures_and_docstrings(member, signature, first_line):
    assert str(inspect.signature(member)) == signature
    assert member.__doc__.splitlines()[0] == first_line


def test_execution_result_cannot_be_made_by_the_host():
    with pytest.raises(TypeError, match="cannot create 'quorvane._native.ExecutionResult'"):
        _native.ExecutionResult()
