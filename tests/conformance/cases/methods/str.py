# str searching, splitting, trimming, case and classification.
s = "  Hello, Wörld!  "
print(s.strip(), s.lstrip(), s.rstrip("! "), s.split(), s.split(",", 1), s.rsplit(None, 1))
print("abc".find("", 5), "abc".find("", 2, 1), "abc".startswith("", 10), "abcabc".rfind("c", 0, 5))
print("ab".center(5), "a".center(4, "*"), "42".zfill(5), "-7".zfill(4), "a\tb".expandtabs(4))
print("straße".upper(), "ΟΔΟΣ".lower(), "ǅ".swapcase(), "ﬁ".casefold(), "hello wORLD".title())
print("ǅa".istitle(), "一".isnumeric(), "²".isdigit(), "٣".isdecimal(), "\x1c".isspace())
print("a,b,,c".split(","), "x".join(["1", "2", "3"]), "a\nb\r\nc".splitlines(True))
print("aaa".replace("a", "b", 2), "abc".replace("", "-"), "ab:cd".partition(":"))
print("prefix.txt".removeprefix("prefix").removesuffix(".txt"), "abc".translate({97: "x", 98: None}))
for bad in [lambda: "a".center(3, "ab"), lambda: "a".split(""), lambda: "a".index("b")]:
    try:
        bad()
    except (TypeError, ValueError) as e:
        print(type(e).__name__, e)
