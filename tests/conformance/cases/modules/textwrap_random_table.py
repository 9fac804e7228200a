# textwrap.wrap and shorten on a fixed pseudo-random table of texts, widths and options.
import textwrap
words = ["a", "bb", "ccc", "dddd-eeee", "f.", "G!", "hello,", "x" * 12, "  ", "\t", "\n", "e.g.", "Mr.", "well-known", "--", "-x", "y-", "über", "日本語"]
seed = 12345
def rnd(n):
    global seed
    seed = (seed * 1103515245 + 12345) % 2**31
    return seed % n
out = []
for i in range(300):
    text = " ".join(words[rnd(len(words))] for _ in range(rnd(15)))
    width = 1 + rnd(20)
    kw = {}
    if rnd(3) == 0: kw["break_long_words"] = False
    if rnd(3) == 0: kw["break_on_hyphens"] = False
    if rnd(4) == 0: kw["fix_sentence_endings"] = True
    if rnd(4) == 0: kw["drop_whitespace"] = False
    if rnd(4) == 0: kw["initial_indent"] = "> "
    if rnd(4) == 0: kw["subsequent_indent"] = "."
    if rnd(5) == 0: kw["max_lines"] = 1 + rnd(3)
    try:
        out.append(repr(textwrap.wrap(text, width, **kw)))
    except ValueError as e:
        out.append("ValueError " + str(e))
    try:
        out.append(repr(textwrap.shorten(text, max(width, 6))))
    except ValueError as e:
        out.append("ValueError " + str(e))
print("\n".join(out))
