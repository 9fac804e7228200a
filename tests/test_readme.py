"""Every python snippet of the README runs as shown, each in a fresh process."""

import os
import pathlib
import re
import subprocess
import sys

import pytest

import quorvane

README = pathlib.Path(__file__).resolve().parent.parent / "README.md"
SNIPPETS = re.findall(r"^```python\n(.*?)^```$", README.read_text(encoding="utf-8"), re.M | re.S)
PACKAGE_ROOT = pathlib.Path(os.path.abspath(quorvane.__file__)).parent.parent


def test_the_readme_has_snippets():
    assert SNIPPETS


@pytest.mark.parametrize("snippet", SNIPPETS, ids=[f"snippet{i}" for i in range(len(SNIPPETS))])
def test_snippet_runs(snippet, tmp_path):
    env = dict(os.environ, PYTHONPATH=str(PACKAGE_ROOT))
    result = subprocess.run([sys.executable, "-c", snippet], capture_output=True, text=True,
                            env=env, cwd=tmp_path, timeout=60)
    assert result.returncode == 0, result.stderr
    # A comment after a print names what it prints.
    for shown in re.findall(r"print\(.*\)\s+# (.+)$", snippet, re.M):
        assert shown.split(",")[0].strip() in result.stdout
