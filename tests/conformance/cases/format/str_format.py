# str.format and str.format_map: numbering, keywords, attribute and index fields, nested fields.
from collections import defaultdict


def show(f):
    try:
        print(repr(f()))
    except Exception as e:
        print(type(e).__name__, e)


class P:
    def __init__(self):
        self.x = 1
        self.y = [10, 20]


show(lambda: "{} {} {}".format(1, "a", 2.5))
show(lambda: "{0}{1}{0}".format("ab", "cd"))
show(lambda: "{name}:{0:>5}".format(7, name="n"))
show(lambda: "{{}} {{{0}}}".format(3))
show(lambda: "{0.x} {0.y[1]} {1[k]} {2[0]} {3[1]}".format(P(), {"k": "v"}, "xyz", range(5)))
show(lambda: "{0[-1]}".format("xyz"))
show(lambda: "{2[-1]}".format(0, 0, {"-1": "str key"}))
show(lambda: "{:{}.{}f}|{:^{w}}".format(3.14159, 8, 2, "m", w=5))
show(lambda: "{0!r:>6}|{0!s}|{0!a}".format("é"))
show(lambda: "{a}-{b}".format_map(defaultdict(str, a="A")))
show(lambda: "{}".format_map({}))
show(lambda: "{} {}".format(1))
show(lambda: "{}{0}".format(1, 2))
show(lambda: "{0}{}".format(1, 2))
show(lambda: "{a}".format(b=1))
show(lambda: "{0[5]}".format([1]))
show(lambda: "{0.a}".format({"a": 1}))
show(lambda: "{0.nope}".format(P()))
show(lambda: "{".format())
show(lambda: "}".format())
show(lambda: "{0!x}".format(1))
show(lambda: "{0[}".format(1))
show(lambda: "{0]".format(1))
show(lambda: "{:{:{}}}".format(1, 2, 3))
show(lambda: "{0.}".format(1))
show(lambda: "{0[0]x}".format([1]))
