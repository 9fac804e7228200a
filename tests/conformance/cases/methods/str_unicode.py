# Case mapping and classification over Greek, German, Turkish dotted I, ligatures, titlecase
# digraphs, combining marks, astral and other scripts, as CPython's Unicode database answers.
samples = ["straße", "ΟΔΟΣ ΟΔΟΣ.", "σς Σ", "İstanbul ıi", "ﬁﬂ ﬃ", "ǅungla ǆ Ǆ", "ŉ ǰ ΐ",
           "a\u0345b", "ᾳ ᾼ", "𝐀𝐛 𐐀𐐨", "Ⅻ ⅻ", "Ꭰꭰ", "ǈubljana", "x٣y", "一二三", "½²³",
           "hello wORLD 1a", "they're", "ΣΑ", "aΣ b", "A\u0300", "\u00b5", "ǲ", "\u1e9e", "Ω"]
for s in samples:
    print(repr(s), s.upper(), s.lower(), s.casefold(), s.swapcase(), s.title(), s.capitalize())
for s in samples + ["", " ", "\u2028", "\x1c\x1f", "a b", "A1", "ǅ", "Ⅻ", "١٢", "𝟘", "_x", "x\u0301", "\u0301"]:
    print(repr(s), [s.isalpha(), s.isalnum(), s.isdecimal(), s.isdigit(), s.isnumeric(), s.isspace(),
                    s.isupper(), s.islower(), s.istitle(), s.isidentifier(), s.isprintable(), s.isascii()])
