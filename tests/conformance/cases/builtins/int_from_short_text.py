# int() of short texts in every base: the largest values of twelve digits, signs, underscores,
# whitespace, prefixes and letters in both cases.
cases = [("0", 10), ("-0", 10), ("12", 10), (" -42 ", 10), ("+7", 10), ("1_000", 10),
         ("999999999999", 10), ("9999999999999", 10), ("zzzzzzzzzzzz", 36), ("ZZZZZZZZZZZZ", 36),
         ("-zzzzzzzzzzzz", 36), ("zzzzzzzzzzzzz", 36), ("0x_fF", 16), ("0o17", 0), ("0b101", 0),
         ("0xABCDEF", 0), ("777777777777", 8), ("111111111111", 2), ("\u0661\u0662", 10),
         ("000000000012", 10), ("-9223372036854775808", 10)]
for text, base in cases:
    v = int(text, base)
    print(repr(text), base, v, type(v).__name__, v.bit_length())
for text, base in [("", 10), ("1__0", 10), ("12a", 10), ("0x", 16), ("_1", 10), ("08", 0)]:
    try:
        int(text, base)
    except ValueError as e:
        print(e)
