# re on a fixed pseudo-random table of patterns and texts: findall, sub, finditer and split, or
# the pattern's error.
import re
seed = 77
def rnd(n):
    global seed
    seed = (seed * 1103515245 + 12345) % 2**31
    return seed % n
A = ["\\Z", "\\A", "[a-c]", "[\\w-]", "(?s)", "(?m)", "(?x)", "#", "\\n", "(?(1)a|b)", "{,2}", "{3,}", "\\B", "(?a)", "\\S", "\\W", "\\D", "[]a]", "(?i:a)", "\\0", "\\x41", "\\u00e9", "é", "(?#c)", "a", "b", ".", "*", "+", "?", "|", "(", ")", "(?:", "[ab]", "[^a]", "\\b", "^", "$", "{2}", "{1,3}", "\\w", "\\s", "\\d", "(?=a)", "(?!b)", "(?<=a)", "*?", "+?", "\\1", "(?P<n>", "(?P=n)", "(?i)", " "]
texts = ["é É", "a\n\nb", "A\x00b", "", "a", "ab", "aab ba", "b a\nab", "abab1 2", "AaBb", "ba\tab"]
for i in range(400):
    p = "".join(A[rnd(len(A))] for _ in range(1 + rnd(6)))
    t = texts[rnd(len(texts))]
    try:
        r = (re.findall(p, t), re.sub(p, "-", t), [m.span() for m in re.finditer(p, t)], re.split(p, t))
    except re.error as e:
        r = "error " + str(e)
    except Exception as e:
        r = type(e).__name__ + " " + str(e)
    print(repr(p), repr(t), r)
