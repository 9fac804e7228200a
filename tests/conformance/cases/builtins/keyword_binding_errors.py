# Keywords given to builtins and methods: bound as CPython binds them, and refused with its words.
calls = [
    ("sorted key", lambda: sorted([3, 1, 2], key=lambda x: -x)),
    ("sorted both", lambda: sorted([3, 1, 2], reverse=True, key=None)),
    ("min key", lambda: min([3, -5, 2], key=abs)),
    ("max default", lambda: max([], default="none")),
    ("split keywords", lambda: "a b c".split(maxsplit=1, sep=None)),
    ("sorted unknown", lambda: sorted([1], foo=1)),
    ("sorted too many", lambda: sorted([1], key=None, reverse=1, x=2)),
    ("min unknown", lambda: min([1], bad=2)),
    ("max default with many", lambda: max(1, 2, default=3)),
    ("split too many", lambda: "a b".split(maxsplit=1, sep=None, x=1)),
    ("split positional", lambda: "a".split(1, 2, 3)),
    ("print unknown", lambda: print(1, sepp="")),
    ("int too many", lambda: int("3", base=10, x=1)),
    ("sort positional", lambda: [].sort(1)),
    ("encode unknown", lambda: "abc".encode(encodin="x")),
    ("split twice", lambda: "a b".split(" ", sep=" ")),
]
for label, call in calls:
    try:
        print(label, "->", call())
    except Exception as e:
        print(label, "!", type(e).__name__, e)
