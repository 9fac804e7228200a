# A member of a str enum is a str wherever one is taken: as the argument of str and bytes
# methods, as an item joined, and as a container it has the length, items, slices and membership
# of its text; partition gives back the separator found as it was given. A refused argument is
# named by its own class (an int subclass, an IntEnum).
import enum


class Sep(str, enum.Enum):
    COMMA = ","


class Word(enum.StrEnum):
    AB = "ab"


class Two(enum.IntEnum):
    TWO = 2


class Int(int):
    pass


class Text(str):
    def __repr__(self):
        return "Text(" + str.__repr__(self) + ")"


def show(f):
    try:
        print(repr(f()))
    except Exception as e:
        print(type(e).__name__, e)


for m in [Sep.COMMA, Word.AB]:
    for f in [
        lambda: "a,ab,b".split(m),
        lambda: "a,ab,b".rsplit(m, 1),
        lambda: "a,ab,b".count(m),
        lambda: "a,ab,b".find(m),
        lambda: "a,ab,b".rindex(m),
        lambda: "a,ab,b".replace(m, "-"),
        lambda: "x".replace("x", m),
        lambda: "a,ab,b".strip(m),
        lambda: "a,ab,b".startswith(m, 2),
        lambda: "a,ab,b".endswith(("q", m)),
        lambda: "a,ab,b".removeprefix(m),
        lambda: "a,ab,b".partition(m),
        lambda: "a,ab,b".rpartition(m),
        lambda: "xyz".partition(m),
        lambda: "-".join([m, "x", m]),
        lambda: "".join([m]),
        lambda: "x".center(5, m[0]),
        lambda: str.maketrans(m, "z" * len(m)),
        lambda: "a,b".translate({97: m}),
        lambda: len(m),
        lambda: list(m),
        lambda: m[0],
        lambda: m[::-1],
        lambda: "a" in m,
        lambda: sorted(m),
        lambda: [c for c in m],
    ]:
        show(f)
for v in [Two.TWO, Int(2)]:
    for f in [
        lambda: "a,b".startswith(v),
        lambda: "a,b".endswith((v,)),
        lambda: "a".center(5, v),
        lambda: "ab".translate({97: v}),
        lambda: "-".join([v]),
        lambda: b"a\x02b".count(v),
        lambda: b"a\x02b".find(v),
        lambda: b"ab".center(5, v),
        lambda: b"a\x02".split(v),
    ]:
        show(f)
for sep in [Text(","), Text("q")]:
    show(lambda: "a,b,c".partition(sep))
    show(lambda: "a,b,c".rpartition(sep))
