"""hashlib under the run's limits and through export: key derivation rounds are charged as
operations, output is charged before it is made, digest parameters survive a snapshot."""

import hashlib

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


# Every digest kind, fed far more than the memory limit in pieces: a running hash holds it, so
# the run ends with CPython's digests and the copies made on the way agree with them.
STREAMED = """
import hashlib
piece = bytes(range(256)) * 4096
for h in [hashlib.md5(), hashlib.sha1(), hashlib.sha256(b'start'), hashlib.sha3_512(),
          hashlib.shake_128(), hashlib.blake2b(key=b'k', salt=b's', last_node=True),
          hashlib.blake2s(digest_size=7)]:
    for i in range(40):
        h.update(piece)
        if i == 20:
            half = h.copy()
    half.update(b'tail')
    print(h.name, h.hexdigest(16) if h.name.startswith('shake') else h.hexdigest(),
          half.hexdigest(16) if h.name.startswith('shake') else half.hexdigest())
"""


def test_digests_of_streamed_input_past_the_memory_limit_match_cpython():
    namespace = {}
    expected = []
    namespace["print"] = lambda *a: expected.append(" ".join(map(str, a)) + "\n")
    exec(STREAMED, namespace)
    result = run(STREAMED, max_memory_bytes=32 * 2**20, max_operations=10**9)
    assert result.error is None, result.error
    assert result.stdout == "".join(expected)


def test_update_stopped_at_a_limit_leaves_the_digest_as_it_was():
    # A loaded machine may push making the 50 MB input past the short limit: then it is made
    # again in a new interpreter with twice the limit.
    limit = 0.05
    for _ in range(6):
        interp = quorvane.Interpreter(config=quorvane.Config(max_execution_time=limit,
                                                             max_operations=10**12))
        if interp.execute("import hashlib\nh = hashlib.sha3_512(b'x')\n"
                          "b = b'y' * (5 * 10**7)").error is None:
            break
        limit *= 2
    else:
        raise AssertionError("the set-up does not fit the time limit")
    # A machine fast enough hashes the input within the limit; else the update is stopped and
    # the digest is the one before it.
    result = interp.execute("h.update(b)")
    stopped = result.error is not None
    assert not stopped or "execution time exceeded" in str(result.error), result.error
    digest = interp.execute("print(h.hexdigest())").stdout
    expected = hashlib.sha3_512(b"x" + (b"" if stopped else b"y" * (5 * 10**7))).hexdigest()
    assert digest == expected + "\n"


def test_a_digest_past_its_kept_input_refuses_export_and_stays_usable():
    interp = quorvane.Interpreter()
    assert interp.execute("import hashlib\nh = hashlib.md5()\n"
                          "for _ in range(9):\n    h.update(b'z' * 2**20)").error is None
    with pytest.raises(quorvane.SandboxRuntimeError,
                       match="md5 hash object of 9437184 bytes of input cannot be serialized"):
        interp.export_state()
    result = interp.execute("print(h.hexdigest() == hashlib.md5(b'z' * 9 * 2**20).hexdigest())")
    assert result.stdout == "True\n"
