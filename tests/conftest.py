"""Shared helpers of the Python suites."""

import os
import pathlib
import sys

import pytest

import quorvane

BUILD = pathlib.Path(os.environ.get("QUORVANE_BUILD_DIR", "build/py"))


def run(code, **limits):
    """Runs `code` in a new Interpreter, with a Config of `limits` when any are given."""
    config = quorvane.Config(**limits) if limits else None
    return quorvane.Interpreter(config=config).execute(code)


def unknown_keyword(function, name):
    """The host argument parser's text for a keyword `function` does not take: CPython 3.13
    words it differently from 3.11 and 3.12."""
    if sys.version_info >= (3, 13):
        return f"{function}() got an unexpected keyword argument '{name}'"
    return f"'{name}' is an invalid keyword argument for {function}()"


def build_tool(name):
    """A command-line tool of the test build. A suite that needs one fails without it: the
    test build (QUORVANE_TESTS=ON) always makes them."""
    path = BUILD / name
    if not path.exists():
        pytest.fail(f"{path} is missing: build with QUORVANE_TESTS=ON", pytrace=False)
    return path
