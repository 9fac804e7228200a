"""Generated cases for the hashing, set-table and text primitives, compared with the host
interpreter (CPython 3.11) through the prims_probe tool."""

import json
import math
import os
import random
import struct
import subprocess
import sys
import unicodedata

import pytest
from conftest import build_tool

PROBE = build_tool("prims_probe")


def ask(lines):
    result = subprocess.run(
        [str(PROBE)], input="\n".join(lines) + "\n", capture_output=True, text=True, check=True
    )
    answers = result.stdout.split("\n")[:-1]
    assert len(answers) == len(lines)
    return answers


def bits(x):
    return format(struct.unpack("<Q", struct.pack("<d", x))[0], "x")


def from_bits(text):
    return struct.unpack("<d", struct.pack("<Q", int(text, 16)))[0]


def hexs(text):
    return text.encode("utf-8", "surrogatepass").hex()


def unhexs(text):
    return bytes.fromhex(text).decode("utf-8", "surrogatepass")


def host_seeded(expression, items):
    """Evaluates `expression` over each item in a host interpreter with a zero hash key."""
    code = (
        "import json, sys\n"
        "items = json.loads(sys.stdin.read())\n"
        f"print(json.dumps([{expression} for x in items]))\n"
    )
    env = dict(os.environ, PYTHONHASHSEED="0")
    out = subprocess.run(
        [sys.executable, "-c", code], input=json.dumps(items), capture_output=True, text=True,
        env=env, check=True,
    )
    return json.loads(out.stdout)


def sample_doubles(rng, count):
    values = [0.0, -0.0, 1.0, 0.1, 0.5, 1.5, 2.5, 1e16, 1e-5, 1e22, 5e-324, 2.2250738585072014e-308,
              1.7976931348623157e308, 123456789012345678.0, 0.1 + 0.2, 9.995, 0.125, 1e15,
              9999999999999998.0, 1e-4, 0.00001234, 1234.5, 99.5, 0.05]
    for _ in range(count):
        kind = rng.randrange(4)
        if kind == 0:
            x = from_bits(format(rng.getrandbits(64), "x"))
            if math.isnan(x):
                continue
        elif kind == 1:
            x = rng.choice([-1, 1]) * rng.uniform(0, 10) * 10.0 ** rng.randint(-30, 30)
        elif kind == 2:
            x = rng.choice([-1, 1]) * rng.randint(0, 10**rng.randint(1, 20)) / 10 ** rng.randint(0, 8)
        else:
            x = float(f"{rng.randint(1, 99999)}e{rng.randint(-330, 310)}")
        values.append(x)
    values += [-v for v in values]
    return values


def test_float_repr_and_hash():
    values = sample_doubles(random.Random(1), 3000) + [math.inf, -math.inf]
    reprs = ask([f"repr {bits(x)}" for x in values])
    hashes = ask([f"hash_float {bits(x)}" for x in values])
    for x, text, h in zip(values, reprs, hashes):
        assert text == repr(x)
        assert int(h) == hash(x), repr(x)


SIGNS = {"": 0, "+": 1}
FLAG_SIGN, FLAG_ADD_DOT_0, FLAG_ALT, FLAG_NO_NEG_0 = 1, 2, 4, 8


def test_format_double():
    rng = random.Random(2)
    values = sample_doubles(rng, 300) + [math.inf, -math.inf, math.nan]
    cases = []
    for x in values:
        for _ in range(6):
            code = rng.choice("eEfFgG")
            precision = rng.choice([0, 1, 2, 3, 6, 10, 16, 17, 20, rng.randint(0, 60)])
            if code in "fF" and abs(x) > 1e30 and precision > 20:
                precision = 20
            sign = rng.choice(["", "+"])
            alt = rng.choice(["", "#"])
            z = rng.choice(["", "z"])
            flags = SIGNS[sign] | (FLAG_ALT if alt else 0) | (FLAG_NO_NEG_0 if z else 0)
            cases.append((x, f"{sign}{z}{alt}.{precision}{code}", code, precision, flags))
            # No type: 'g' that keeps a ".0" on integral results (repr-like without precision).
            cases.append((x, f"{sign}{z}{alt}.{precision}", "g", precision, flags | FLAG_ADD_DOT_0))
        cases.append((x, "+", "r", 0, FLAG_SIGN | FLAG_ADD_DOT_0))
    answers = ask([f"format {bits(x)} {code} {p} {flags}" for x, _, code, p, flags in cases])
    for (x, fmt, *_), text in zip(cases, answers):
        assert text == format(x, fmt), (x, fmt)


def test_complex_repr():
    rng = random.Random(3)
    parts = sample_doubles(rng, 100) + [math.inf, -math.inf, math.nan, -math.nan, 0.0, -0.0]
    pairs = [(rng.choice(parts), rng.choice(parts)) for _ in range(1500)]
    pairs += [(a, b) for a in (0.0, -0.0, math.nan, 1.0) for b in (0.0, -0.0, -math.nan, -1.0)]
    answers = ask([f"complex {bits(a)} {bits(b)}" for a, b in pairs])
    for (a, b), text in zip(pairs, answers):
        assert text == repr(complex(a, b)), (a, b)


def float_texts(rng):
    pieces = ["1", "0", "12", "3.5", ".5", "5.", "1e5", "1E-5", "1_000", "1__0", "_1", "1_",
              "1_.5", "1._5", "1e_5", "1e5_0", "1_0e1_0", "inf", "-Infinity", "nAn", "+nan",
              "in_f", "infinit", "0x10", "1e", "e5", ".", "", "+-1", "- 1", "1e400", "-1e400",
              "1e-400", "4.9e-324", "2.4703282292062328e-324", "2.4703282292062327e-324",
              "١٢٣", "١.٥", "\u00a01.5\u2003", "\u30001\u3000", "1\x00", "\x1c1", "1\x85",
              "\t\n 7 \x0b\x0c\r", "9" * 400, "0." + "0" * 400 + "1", "1.7976931348623159e308",
              "Ⅻ", "²", "1\u200b"]
    texts = list(pieces)
    for _ in range(1500):
        text = "".join(rng.choice(pieces[:30] + ["_", " ", "-", "+", ".", "e", "9"])
                       for _ in range(rng.randint(1, 4)))
        texts.append(text)
    return texts


def test_parse_float_text():
    texts = float_texts(random.Random(4))
    answers = ask([f"float {hexs(t)}" for t in texts])
    for text, answer in zip(texts, answers):
        try:
            expected = bits(float(text))
        except ValueError:
            expected = "error"
        assert answer == expected, repr(text)
    encoded = [t.encode("utf-8") for t in texts]
    answers = ask([f"float_bytes {b.hex()}" for b in encoded])
    for raw, answer in zip(encoded, answers):
        try:
            expected = bits(float(raw))
        except ValueError:
            expected = "error"
        assert answer == expected, raw


def test_float_hex_both_ways():
    rng = random.Random(5)
    values = sample_doubles(rng, 1000) + [math.inf, -math.inf, math.nan]
    answers = ask([f"hex {bits(x)}" for x in values])
    for x, text in zip(values, answers):
        assert text == x.hex()
    texts = [x.hex() for x in values] + [
        "0x1p-1074", "0x1p-1075", "0x3p-1076", "0x1.0000000000001p-1075", "0x1.fffffffffffff8p1023",
        "0x1.fffffffffffff7ffffp1023", "0x1p1024", "0x0p99999999999999999999", "1p1", "0x.8",
        "0x8.", "0x", "0x.", "0xp1", ".p1", "0x1p", "0x1p+", " 0x1.8p1 ", "\u00a00x1", "-0x0p0",
        "+inf", "-INFINITY", "nan", "0x1_0", "0x1p1_0", "0X1P-1", "0x0.00000000000000000001p80",
        "0x123456789abcdef0123456789p-100", "0x1.00000000000008p0", "0x1.00000000000008000001p0",
        "0x1.00000000000018p0", "0x1p-99999999999999999999", "1.5", "a", "0x0x1", "- 0x1",
    ]
    for _ in range(1500):
        digits = "".join(rng.choice("0123456789abcdefABCDEF") for _ in range(rng.randint(1, 30)))
        point = rng.randint(0, len(digits))
        text = digits[:point] + rng.choice([".", ""]) + digits[point:]
        texts.append(rng.choice(["", "-", "0x", "-0x"]) + text + f"p{rng.randint(-1200, 1100)}")
    answers = ask([f"fromhex {hexs(t)}" for t in texts])
    for text, answer in zip(texts, answers):
        try:
            expected = bits(float.fromhex(text))
        except OverflowError:
            expected = "overflow"
        except ValueError:
            expected = "invalid"
        assert answer == expected, text


def test_parse_int_text():
    rng = random.Random(6)
    pieces = ["0", "1", "7", "9", "a", "F", "z", "_", "x", "0x", "0o", "0b", "0X", "-", "+", " ",
              "10", "٣", "\u00a0"]
    texts = ["0", "00", "0_0", "010", "0_7", "0x_1f", "0x__1f", "0x", "0b1", "0b_", "1_", "_1",
             "1__2", " -12 ", "+ 1", "٣٤", "1\x00", "0o17", "0O17", "0B11", "z" * 30, "  0x1F\t"]
    for _ in range(3000):
        texts.append("".join(rng.choice(pieces) for _ in range(rng.randint(1, 6))))
    cases = [(t, base) for t in texts for base in (0, 2, 8, 10, 16, 36, rng.randint(2, 36))]
    answers = ask([f"int {hexs(t)} {base}" for t, base in cases])
    for (text, base), answer in zip(cases, answers):
        try:
            expected = int(text, base)
        except ValueError:
            expected = None
        if expected is None:
            assert answer == "error", (text, base)
        else:
            sign, resolved, digits = answer.split(" ")
            assert int(digits, int(resolved)) * (-1 if sign == "-" else 1) == expected
            assert base in (0, int(resolved))


def test_int64_to_text():
    values = [0, 1, -1, 255, -255, 2**63 - 1, -(2**63), 123456789]
    cases = [(v, base) for v in values for base in (2, 8, 16)]
    answers = ask([f"int_text {v} {base} 1" for v, base in cases])
    for (v, base), text in zip(cases, answers):
        assert text == {2: bin, 8: oct, 16: hex}[base](v)


def sample_texts(rng):
    interesting = ["'", '"', "\\", "\n", "\r", "\t", "\x00", "\x07", "\x1b", "\x7f", "\x80",
                   "\x9f", "\xa0", "\xad", "\xe9", "\xff", "\u0301", "\u200b", "\u200d", "\u2028",
                   "\u2029", "\u3000", "\u20ac", "\ud800", "\udfff", "\ue000", "\ufffd", "\uffff",
                   "\U0001F600", "\U000F0000", "\U0010FFFF", "\U000E0001", "\U0001D400", "a", " ",
                   "\u0378", "\u1680", "\U00016FE4", "\u0600", "\U0001F979", "\u0870"]
    texts = ["", "'", '"', "'\"", "it's", 'say "hi"', "both ' and \""]
    for _ in range(2000):
        texts.append("".join(rng.choice(interesting) for _ in range(rng.randint(1, 8))))
    for _ in range(500):
        texts.append("".join(chr(rng.randint(0, 0x10FFFF)) for _ in range(rng.randint(1, 5))))
    return texts


def unassigned_in_our_unicode():
    """The code points the system's Unicode 14.0 (CPython 3.11's) leaves unassigned."""
    step = 0x10000
    lines = [f"unicode {start} {min(start + step, 0x110000) - 1}" for start in range(0, 0x110000, step)]
    records = "".join(ask(lines)).split(";")[:-1]
    return {cp for cp, record in enumerate(records) if record.startswith("Cn")}


def test_repr_and_ascii_of_text():
    texts = sample_texts(random.Random(7))
    reprs = ask([f"repr_str {hexs(t)}" for t in texts])
    asciis = ask([f"ascii_str {hexs(t)}" for t in texts])
    # A host with a newer Unicode prints characters assigned since 14.0, which CPython 3.11
    # escapes: the texts holding one are left to ascii() there.
    newer = set()
    if unicodedata.unidata_version != "14.0.0":
        unassigned = unassigned_in_our_unicode()
        newer = {t for t in texts
                 if any(ord(c) in unassigned and unicodedata.category(c) != "Cn" for c in t)}
    for text, r, a in zip(texts, reprs, asciis):
        if text not in newer:
            assert unhexs(r) == repr(text), ascii(text)
        assert unhexs(a) == ascii(text), ascii(text)


def test_repr_bytes():
    rng = random.Random(8)
    samples = [b"", b"'", b'"', b"'\"", bytes(range(256))]
    samples += [bytes(rng.choice([0, 9, 10, 13, 34, 39, 65, 92, 126, 127, 128, 255])
                      for _ in range(rng.randint(1, 6))) for _ in range(500)]
    answers = ask([f"repr_bytes {b.hex()}" for b in samples])
    for raw, answer in zip(samples, answers):
        assert bytes.fromhex(answer).decode() == repr(raw)


@pytest.mark.skipif(unicodedata.unidata_version != "14.0.0",
                    reason="the system follows the Unicode version of CPython 3.11")
def test_unicode_properties_of_every_code_point():
    step = 0x10000
    lines = [f"unicode {start} {min(start + step, 0x110000) - 1}" for start in range(0, 0x110000, step)]
    records = "".join(ask(lines)).split(";")[:-1]
    assert len(records) == 0x110000
    mismatches = []
    for cp, record in enumerate(records):
        ch = chr(cp)
        expected = unicodedata.category(ch)
        if ch.isprintable():
            expected += "p"
        if ch.isspace():
            expected += "s"
        if unicodedata.decimal(ch, None) is not None:
            expected += str(unicodedata.decimal(ch))
        if record != expected:
            mismatches.append((hex(cp), record, expected))
    assert mismatches == []


def test_str_and_bytes_hashes():
    texts = sample_texts(random.Random(9))[:1500] + ["x" * n for n in range(20)] + ["é" * 9]
    answers = ask([f"hash_str {hexs(t)}" for t in texts])
    expected = host_seeded("hash(bytes.fromhex(x).decode('utf-8', 'surrogatepass'))",
                           [hexs(t) for t in texts])
    assert [int(a) for a in answers] == expected
    raw = [os.urandom(n).hex() for n in range(0, 40)]
    answers = ask([f"hash_bytes {b}" for b in raw])
    assert [int(a) for a in answers] == host_seeded("hash(bytes.fromhex(x))", raw)


def run_host_set(ops):
    s, popped = set(), []
    i = 0
    while i < len(ops):
        op = ops[i]
        if op == "a":
            s.add(int(ops[i + 1]))
            i += 2
        elif op == "d":
            s.discard(int(ops[i + 1]))
            i += 2
        elif op == "p":
            popped.append(s.pop())
            i += 1
        elif op == "c":
            s.clear()
            i += 1
        elif op == "x":
            s = s.copy()
            i += 1
        elif op == "u":
            end = ops.index(";", i)
            other = set()
            for k in ops[i + 1:end]:
                other.add(int(k))
            s |= other
            i = end + 1
    return "".join(f"{k} " for k in popped) + "|" + "".join(f" {k}" for k in s)


def test_set_operation_sequences():
    rng = random.Random(10)
    sequences = []
    for _ in range(400):
        keys = rng.choice([list(range(-3, 40)), [8 * i for i in range(-5, 30)],
                           [rng.randint(-2**63, 2**63 - 1) for _ in range(30)],
                           [2**61 - 1, 2**61, 2**62, -1, -2, 0, 1, -(2**63), 2**63 - 1]])
        ops, size = [], 0
        for _ in range(rng.randint(1, 150)):
            roll = rng.random()
            if roll < 0.55:
                ops += ["a", str(rng.choice(keys))]
                size += 1
            elif roll < 0.8:
                ops += ["d", str(rng.choice(keys))]
            elif roll < 0.9 and size > 0:
                ops += ["a", str(rng.choice(keys)), "p"]
            elif roll < 0.93:
                ops += ["x"]
            elif roll < 0.98:
                ops += ["u"] + [str(rng.choice(keys)) for _ in range(rng.randint(0, 12))] + [";"]
            else:
                ops += ["c"]
        sequences.append(ops)
    answers = ask(["set " + " ".join(ops) for ops in sequences])
    for ops, answer in zip(sequences, answers):
        assert answer == run_host_set(ops), " ".join(ops)
