"""hashlib under the run's limits and through export: key derivation rounds are charged as
operations, output is charged before it is made, digest parameters survive a snapshot."""

import pytest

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


def test_shake_output_is_charged_before_it_is_made():
    code = "import hashlib\nhashlib.shake_256(b'x').hexdigest(10**11)"
    result = run(code, max_memory_bytes=50_000_000)
    assert isinstance(result.error, quorvane.LimitExceededError)


def test_digest_parameters_survive_export():
    interp = quorvane.Interpreter()
    setup = (
        "import hashlib\n"
        "b = hashlib.blake2b(b'ab', key=b'k', digest_size=9, salt=b's', last_node=True)\n"
        "s = hashlib.sha3_256(b'x')\nx = hashlib.shake_128(b'q')\n"
        "before = b.hexdigest(), s.hexdigest(), x.hexdigest(5)"
    )
    assert interp.execute(setup).error is None
    again = quorvane.Interpreter()
    again.import_state(interp.export_state())
    result = again.execute("print((b.hexdigest(), s.hexdigest(), x.hexdigest(5)) == before)")
    assert result.stdout == "True\n"


def test_import_refuses_inconsistent_blake2_parameters():
    interp = quorvane.Interpreter()
    interp.execute("import hashlib\nb = hashlib.blake2s(b'ab', key=b'kk')")
    state = interp.export_state()
    # A digest size past BLAKE2s's 32 bytes.
    broken = state.replace(b'"params":[32,', b'"params":[33,')
    assert broken != state
    with pytest.raises(Exception, match="invalid parameters of hash algorithm 'blake2s'"):
        quorvane.Interpreter().import_state(broken)
