# re: match walks, templates checked before matching, counts, and match indexing.
import re

text = "héllo wörld " * 3
print(re.findall(r"\w+", text), [m.span() for m in re.finditer(r"ö\w", text)])
print(re.split(r"(\s)", "é b  c"), re.split(r"x*", "axbé"), re.sub(r"", "-", "éa"), re.subn(r"(?<=é)", "!", "éé"))
print(re.sub("a", "b", "aaa", -1), re.subn("a", "b", "aaa", -1), re.sub("a", "b", "aaa", 2), re.sub("(a)", r"\0|\g<0>|\g<1>", "a"))
print(re.sub("(a)", r"\141\1a\n", "a"), re.sub("x", lambda m: m.group().upper(), "axbx"))
for repl in [r"\g<99999999999999999999999>", r"\g<x y>", r"\g<>", r"\g<-1>", r"\g<foo>", r"\5",
             r"\99", r"\q", r"\g", r"\g<1", "\\", r"\400"]:
    for call in [lambda: re.sub("(a)", repl, "b"), lambda: re.match("(a)", "a").expand(repl)]:
        try:
            print(repr(call()))
        except (re.error, IndexError) as e:
            print(type(e).__name__, e)
m = re.search(r"(?P<x>a)(b)?", "xab")
print(m[0], m[1], m["x"], m[2], m[True], m.group(0, "x"), m.expand(r"[\2\g<x>]"))
for g in [3, -1, "y", 1.0]:
    try:
        print(m[g])
    except IndexError as e:
        print("IndexError", e)
p: re.Pattern = re.compile("a")
print(isinstance(p, re.Pattern), isinstance(m, re.Match), isinstance("a", re.Pattern))
print(re.compile(r"\d").sub("#", "a1b22", 1), re.compile(r"\d").split("a1b2", 1), re.compile("o").subn("0", "foo"))
deep = "ab" * 200_000
print(len(re.match(r"(a|b)*", deep).group()), re.fullmatch(r"(?:(a)|b)*", deep) is not None, len(re.search(r"(?:a|b)*$", deep).group()))
