"""A missing attribute of a typing name, and of its subscript, is refused as CPython 3.11 refuses
it: naming the class the name stands for (`type object 'list' has no attribute 'x'` for
typing.List), or with the attribute alone for the special forms; the names that are not generic
refuse the subscript itself."""

import quorvane

# name: the class the refusal names for `typing.NAME.x` and for `typing.NAME[...].x`; None where
# the refusal is the attribute's name alone, "refused" where the subscript itself is refused, and
# a quoted type name where the refusal names the object's type.
REFUSALS = {
    "Any": ("Any", "refused"),
    "List": ("list", "list"),
    "Dict": ("dict", "dict"),
    "Set": ("set", "set"),
    "FrozenSet": ("frozenset", "frozenset"),
    "Tuple": ("tuple", "tuple"),
    "Type": ("type", "type"),
    "Text": ("str", "refused"),
    "Deque": ("collections.deque", "collections.deque"),
    "DefaultDict": ("collections.defaultdict", "collections.defaultdict"),
    "OrderedDict": ("collections.OrderedDict", "collections.OrderedDict"),
    "Counter": ("Counter", "Counter"),
    "ChainMap": ("ChainMap", "ChainMap"),
    "Optional": (None, None),
    "Union": (None, "int"),
    "Literal": (None, None),
    "Generic": ("Generic", "refused"),
    "Protocol": ("Protocol", "refused"),
    "ClassVar": (None, None),
    "Final": (None, None),
    "NoReturn": (None, "refused"),
    "Annotated": ("Annotated", "int"),
    "TypeAlias": (None, "refused"),
    "Self": (None, "refused"),
    "Never": (None, "refused"),
    "TypeGuard": (None, None),
    "Concatenate": (None, None),
    "LiteralString": (None, "refused"),
    "Required": (None, None),
    "NotRequired": (None, None),
    "Unpack": (None, None),
    "AbstractSet": ("Set", "Set"),
    "ContextManager": ("AbstractContextManager", "AbstractContextManager"),
    "AsyncContextManager": ("AbstractAsyncContextManager", "AbstractAsyncContextManager"),
    **{name: (name, name) for name in [
        "Callable", "Iterable", "Iterator", "Sequence", "Mapping", "MutableMapping",
        "MutableSequence", "MutableSet", "Generator", "Awaitable", "Coroutine", "AsyncIterator",
        "AsyncIterable", "Collection", "Container", "Reversible", "SupportsAbs", "SupportsRound",
        "AsyncGenerator", "MappingView", "KeysView", "ItemsView", "ValuesView"]},
    # Not generic: their subscripts are refused.
    **{name: (name, "refused") for name in [
        "Hashable", "Sized", "ByteString", "SupportsInt", "SupportsIndex", "SupportsFloat",
        "SupportsComplex", "SupportsBytes"]},
}

# The arguments each name is subscripted with; one type for the others.
ARGUMENTS = {
    "Callable": "[int], str", "Generator": "int, int, int", "Coroutine": "int, int, int",
    "AsyncGenerator": "int, int", "Annotated": "int, 'x'", "Concatenate": "int, P",
    **{name: "str, int" for name in
       ["Dict", "DefaultDict", "OrderedDict", "Mapping", "MutableMapping", "ChainMap", "ItemsView"]},
}

PROGRAM = """
import typing
P = typing.ParamSpec('P')
def refusal(make):
    try:
        make().missing_name
    except AttributeError as e:
        return str(e)
    except TypeError:
        return 'not subscriptable'
for name, subscript in SUBSCRIPTS:
    print(refusal(lambda: getattr(typing, name)), '|', refusal(subscript))
"""


def message(cls):
    if cls is None:
        return "missing_name"
    if cls.startswith("'"):
        return f"{cls} object has no attribute 'missing_name'"
    return f"type object '{cls}' has no attribute 'missing_name'"


def test_every_typing_name_is_refused_by_the_class_it_stands_for():
    subscripts = ", ".join(f"({name!r}, lambda: typing.{name}[{ARGUMENTS.get(name, 'int')}])"
                           for name in REFUSALS)
    result = quorvane.Interpreter().execute(f"SUBSCRIPTS = [{subscripts}]" + PROGRAM)
    assert result.error is None, result.error
    got = dict(zip(REFUSALS, result.stdout.splitlines()))
    for name, (plain, subscripted) in REFUSALS.items():
        sub = "not subscriptable" if subscripted == "refused" else message(subscripted)
        assert got[name] == f"{message(plain)} | {sub}", name
