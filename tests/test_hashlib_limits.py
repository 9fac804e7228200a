"""The run's limits inside hashlib: key derivation rounds are charged as operations."""

import quorvane


def run(code, **limits):
    return quorvane.Interpreter(config=quorvane.Config(**limits)).execute(code)


def test_pbkdf2_rounds_end_at_the_operation_limit():
    code = "import hashlib\nhashlib.pbkdf2_hmac('sha256', b'p', b's', 2_000_000_000)"
    result = run(code, max_operations=10_000)
    assert isinstance(result.error, quorvane.LimitExceededError)


def test_pbkdf2_rounds_end_at_the_time_limit():
    code = "import hashlib\nhashlib.pbkdf2_hmac('sha256', b'p', b's', 2_000_000_000)"
    result = run(code, max_execution_time=0.3)
    assert "execution time exceeded" in str(result.error)
