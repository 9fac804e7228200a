# int() and float() of short decimal text at the bounds of the one-pass reading: 18 and 19
# digits, 15 and 16 significant digits, every place of the point, signs, whitespace, and the
# forms only the full parse takes (underscores, exponents, other whitespace, other scripts).
for text in ["0", "-0", "+0", "007", " \t42\n ", "\x0b-13\x0c", "999999999999999999",
             "-999999999999999999", "1000000000000000000", "9223372036854775807",
             "1_0", "\u0661\u0662", " \x855"]:
    print(repr(text), int(text), int(text.encode("utf-8")) if text.isascii() else "-")
for text in ["0", "-0", "-0.0", "1.", ".5", "-.5", "12.99", " 0.1 ", "123456789012345",
             "1234567890123456", "1.23456789012345", "12345678.9012345", "9007199254740993",
             "0.000000000000001", "000000000000000.1", "1_0.5", "1e5", "-1.5E-3", "inf"]:
    print(repr(text), float(text).hex(), float(text.encode()).hex())
for text in ["", " ", "-", "+", ".", "..1", "1..", "1.2.3", "- 1", "+-1", "1 2", "12a", "3\x1c",
             "\x1c3", "0x10"]:
    for convert in (int, float):
        try:
            print(repr(text), convert.__name__, convert(text))
        except ValueError as e:
            print(repr(text), convert.__name__, e)
# Every length and place of the point, with digits from a fixed sequence.
seed, lines = 12345, []
for n in range(1, 18):
    for point in range(n + 1):
        digits = ""
        for _ in range(n):
            seed = (seed * 1103515245 + 12345) % 2**31
            digits += str(seed % 10)
        text = digits[:point] + "." + digits[point:]
        lines.append(f"{text} {float(text).hex()} {float('-' + digits).hex()} {int(digits)}")
print(len(lines), hash("\n".join(lines)))
