import copy
import math
import pickle
from fractions import Fraction

import pytest

from conftest import unknown_keyword
from quorvane import Config, Tool

LIMITS = {
    "max_operations": 10_000_000,
    "max_while_iterations": 100_000,
    "max_memory_bytes": 134_217_728,
    "max_stdout_bytes": 65_536,
    "max_concurrent_tools": 10,
    "max_execution_time": None,
    "max_recursion_depth": 1000,
    "max_int_bits": 1_048_576,
}


def limits_of(config):
    return {name: getattr(config, name) for name in LIMITS}


def test_config_defaults_and_none_keeps_default():
    assert limits_of(Config()) == LIMITS
    assert limits_of(Config(**dict.fromkeys(LIMITS))) == LIMITS


def test_config_positional_order_and_read_back():
    values = [1, 2, 3, 4, 5, 6.5, 7, 8]
    assert list(limits_of(Config(*values)).values()) == values
    assert limits_of(Config(1000)) == {**LIMITS, "max_operations": 1000}


class Index:
    def __index__(self):
        return 7


@pytest.mark.parametrize(
    "name, value, expected",
    [
        ("max_operations", 0, 0),
        ("max_operations", 2**64 - 1, 2**64 - 1),
        ("max_concurrent_tools", 2**32 - 1, 2**32 - 1),
        ("max_recursion_depth", True, 1),
        ("max_int_bits", Index(), 7),
    ],
)
def test_config_integer_fields(name, value, expected):
    read = getattr(Config(**{name: value}), name)
    assert read == expected and type(read) is int


@pytest.mark.parametrize(
    "seconds, expected",
    [
        (2.5, 2.5),
        (0, 0.0),
        (7, 7.0),
        (Fraction(1, 4), 0.25),
        (1e-10, 0.0),  # below half a nanosecond
        (1 / 1024, 0.000976562),  # 976562.5 ns: the tie goes to the even nanosecond
        (3 / 1024, 0.002929688),  # 2929687.5 ns
        (0.9999999999, 1.0),  # rounds up into the next whole second
        (1e30, 18446744073709551615 + 0.999999999),  # held as the largest duration
    ],
)
def test_config_execution_time_read_back(seconds, expected):
    assert Config(max_execution_time=seconds).max_execution_time == expected


def test_config_negative_zero_execution_time_is_zero():
    read = Config(max_execution_time=-0.0).max_execution_time
    assert read == 0.0 and math.copysign(1.0, read) == 1.0


TIME_MESSAGE = "max_execution_time must be a non-negative, finite number of seconds"


@pytest.mark.parametrize(
    "kwargs, error, message",
    [
        ({"max_operations": -1}, ValueError,
         "Config() argument 'max_operations' must be between 0 and 18446744073709551615"),
        ({"max_memory_bytes": 2**64}, ValueError,
         "Config() argument 'max_memory_bytes' must be between 0 and 18446744073709551615"),
        ({"max_concurrent_tools": 2**32}, ValueError,
         "Config() argument 'max_concurrent_tools' must be between 1 and 4294967295"),
        ({"max_recursion_depth": -5}, ValueError,
         "Config() argument 'max_recursion_depth' must be between 1 and 4294967295"),
        # No call could be made at all, and no parallel tool call could start.
        ({"max_recursion_depth": 0}, ValueError,
         "Config() argument 'max_recursion_depth' must be between 1 and 4294967295"),
        ({"max_concurrent_tools": 0}, ValueError,
         "Config() argument 'max_concurrent_tools' must be between 1 and 4294967295"),
        ({"max_operations": 1.5}, TypeError,
         "Config() argument 'max_operations' must be int, not float"),
        ({"max_int_bits": "8"}, TypeError, "Config() argument 'max_int_bits' must be int, not str"),
        ({"max_execution_time": "1"}, TypeError,
         "Config() argument 'max_execution_time' must be a number, not str"),
        ({"max_execution_time": -1}, ValueError, TIME_MESSAGE),
        ({"max_execution_time": -1e-300}, ValueError, TIME_MESSAGE),
        ({"max_execution_time": math.nan}, ValueError, TIME_MESSAGE),
        ({"max_execution_time": math.inf}, ValueError, TIME_MESSAGE),
        ({"max_execution_time": -math.inf}, ValueError, TIME_MESSAGE),
        ({"bogus": 1}, TypeError, unknown_keyword("Config", "bogus")),
    ],
)
def test_config_refuses_bad_arguments(kwargs, error, message):
    with pytest.raises(error) as caught:
        Config(**kwargs)
    assert str(caught.value) == message


def test_config_refuses_a_ninth_argument():
    with pytest.raises(TypeError, match=r"Config\(\) takes at most 8 arguments \(9 given\)"):
        Config(*range(1, 10))


CONFIGS = [Config(), Config(5, max_execution_time=2.5), Config(max_execution_time=0.1),
           Config(max_execution_time=1e30, max_int_bits=2**64 - 1)]


@pytest.mark.parametrize("config", CONFIGS, ids=repr)
def test_config_is_a_value(config):
    shown = repr(config)
    assert shown.startswith("Config(max_operations=")
    assert eval(shown, {"Config": Config}) == config
    for again in [pickle.loads(pickle.dumps(config)), copy.copy(config), copy.deepcopy(config)]:
        assert again == config and hash(again) == hash(config) and repr(again) == shown
    assert (config != Config(max_stdout_bytes=3)) and config != limits_of(config)


def test_config_repr_shows_every_field():
    assert repr(Config(max_execution_time=2.5)) == (
        "Config(max_operations=10000000, max_while_iterations=100000, "
        "max_memory_bytes=134217728, max_stdout_bytes=65536, max_concurrent_tools=10, "
        "max_execution_time=2.5, max_recursion_depth=1000, max_int_bits=1048576)")


def test_config_attributes_are_read_only():
    config = Config()
    with pytest.raises(AttributeError):
        config.max_operations = 5
    with pytest.raises(AttributeError):
        config.other = 5


def test_tool_fields():
    def fetch():
        pass

    assert Tool(fetch).func is fetch
    assert Tool(fetch).parallelizable is False
    assert Tool(func=fetch, parallelizable=True).parallelizable is True
    assert Tool(5).func == 5  # a non-callable fails only when the run calls it
    with pytest.raises(AttributeError):
        Tool(fetch).parallelizable = True


@pytest.mark.parametrize(
    "args, kwargs, message",
    [
        ((), {}, "Tool() missing required argument 'func' (pos 1)"),
        ((print, True), {}, "Tool() takes at most 1 positional argument (2 given)"),
        ((print,), {"parallelizable": 1}, "Tool() argument 'parallelizable' must be bool, not int"),
        ((print,), {"parallelizable": None},
         "Tool() argument 'parallelizable' must be bool, not NoneType"),
    ],
)
def test_tool_refuses_bad_arguments(args, kwargs, message):
    with pytest.raises(TypeError) as caught:
        Tool(*args, **kwargs)
    assert str(caught.value) == message
