# format() returns what __format__ gave: a str subclass's instance from a user __format__ stays
# itself, and str.__format__ gives back the very value it formats (an instance of a subclass, a
# str enum's member) when the format text leaves it as it is. An f-string or a str.format template
# that is that one field is the formatted value itself; a field joined with other text makes a
# plain str.
import enum


class Text(str):
    def __repr__(self):
        return "Text(" + str.__repr__(self) + ")"


class Shout(str):
    def __str__(self):
        return "SHOUT"


class Custom:
    def __format__(self, spec):
        return Text("c" + spec)


class Wrong:
    def __format__(self, spec):
        return 42


class Name(enum.StrEnum):
    ANN = "ann"


def show(f):
    try:
        r = f()
        print(type(r).__name__, repr(r))
    except Exception as e:
        print(type(e).__name__, e)


for v in [Text("ab"), Shout("ab"), Name.ANN, "ab"]:
    for spec in ["", "s", "2", "<2", "3", ".2", ".1", "*^2", "=2", "+"]:
        show(lambda: format(v, spec))
    show(lambda: v.__format__("s"))
    show(lambda: str.__format__(v, "<"))
    show(lambda: f"{v:s}|")
    show(lambda: "<{:s}>".format(v))
    show(lambda: f"{v:s}")
    show(lambda: f"{v:2}")
    show(lambda: f"{v!s:s}")
    show(lambda: "{:s}".format(v))
    show(lambda: "{0:{1}}".format(v, 2))
    show(lambda: "{x:s}".format_map({"x": v}))
for spec in ["", "x", ">9"]:
    show(lambda: format(Custom(), spec))
    show(lambda: Custom().__format__(spec))
    show(lambda: f"{Custom():{spec}}|")
    show(lambda: "<{0:{1}}>".format(Custom(), spec))
    show(lambda: f"{Custom():{spec}}")
    show(lambda: "{0:{1}}".format(Custom(), spec))
    show(lambda: "{0!r:{1}}".format(Custom(), spec)[:9])
    show(lambda: format(Wrong(), spec))
    show(lambda: f"{Wrong():{spec}}")


def compiled(v):
    # A function body's f-strings, the constant format text among them, as its compiled form
    # runs them.
    return [f"{v}", f"{v:s}", f"{v:>2}", f"<{v}>"]


for _ in range(3):
    for v in [Text("ab"), Custom(), Name.ANN, "ab"]:
        print([type(x).__name__ + repr(x) for x in compiled(v)])
