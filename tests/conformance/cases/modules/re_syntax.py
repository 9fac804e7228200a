# re: Python's pattern syntax, and its errors with their texts and positions.
import re

print(re.findall(r"[\u4e00-\u9fff]+", "ab中文cd字"), re.findall(r"\U0001F600|\x41", "A😀"))
print(re.findall(r"\N{LATIN SMALL LETTER A}+", "baac"), re.findall(r"a{,2}", "aaa"), re.findall(r"\v|\0", "\x0b\x00"))
print(re.findall(r"(?a)\w+", "héllo"), re.findall(r"(?u)\w+", "héllo"), re.findall(r"(?i:A)b", "ab Ab aB"))
print(re.findall(r"(?x) a b # comment with \q", "ab"), re.findall(r"(?x)[ ]a", " a"), re.findall(r"a++|(?>b)", "aab"))
print(re.findall(r"(?P<q>['\"]).*?(?P=q)", "'a' \"b\""), re.findall(r"(a)?(?(1)b|c)", "ab c"), re.findall(r"\141\08", "a\x008"))
print(re.findall(r"[\b]|\b", "a\x08"), re.findall(r"x\Z", "x\n"), re.findall(r"x$", "x\n"), re.findall(r"[]a]", "]a"))
print(re.compile("(?i)a").flags, re.compile("a", re.A).flags, re.compile("(?x)a").flags, re.compile("a").groups)
print(re.search(r"(?P<é>x)", "x").group("é"))
print(re.escape("a:b!-_ é\t#&~"), re.escape(""), re.escape("1.5*x"))
print(int(re.L), int(re.LOCALE), int(re.NOFLAG), re.DEBUG == 128)
for pattern in [
    "((a)", "(a", "a)", "[abc", "*a", "a**", r"\q", r"\u12", r"\U0001F60", r"\N{foo}", r"\x1",
    "(?R)", r"\K", r"\h", "(?<=a+)b", "(?P<n>a)(?P<n>b)", "(?<n>a)", "(?|a)", "(*FAIL)", "a{2,1}",
    "(?P>n)", r"\k<n>", r"\p{L}", "a(?i)b", "(?L)a", "(?au)a", r"\1(a)", r"(a\1)", r"[\A]", r"\Qa\E",
    "(?i", "(?", r"\e", r"\cA", "(?P<1a>x)", r"\777", "ab\\", "(?P=x)", "(?(x)b)", r"\8", "^*",
    "a|*", "(?i-i:a)", "(?P<a>x(?P=a))", "(?(5)a)", "(?(1)a)(b)", "(?(0)a)", "(?(99999999999999999999)a)",
    "(a)(?(1)a|b|c)", "(?(1)a|b|c)", "(?(1)a|b|c)(a)", "(?(1)(a|b|c))(x)",
]:
    try:
        re.compile(pattern)
        print(repr(pattern), "compiles")
    except re.error as e:
        print(repr(pattern), "re.error:", e)
for flags in [re.L, re.A | re.U]:
    try:
        re.compile("a", flags)
    except ValueError as e:
        print("ValueError:", e)
