# A parameterized alias reads from its origin every attribute that is not its own: a builtin
# one (`list[int].append`) every name, typing's aliases names that are no dunder.
import collections.abc
import typing

reads = {
    "set[int].add": lambda: set[int].add,
    "set[int].add(1)": lambda: set[int].add(1),
    "list[int].append": lambda: list[int].append,
    "dict[str, int].fromkeys('ab')": lambda: dict[str, int].fromkeys("ab"),
    "tuple[int].count((1, 1), 1)": lambda: tuple[int].count((1, 1), 1),
    "tuple[int, ...].index": lambda: tuple[int, ...].index,
    "type[int].mro": lambda: type[int].mro,
    "list[int].__name__": lambda: list[int].__name__,
    "list[int].__qualname__": lambda: list[int].__qualname__,
    "list[int].__module__": lambda: list[int].__module__,
    "list[int].__origin__": lambda: list[int].__origin__,
    "list[int].__args__": lambda: list[int].__args__,
    "dict[str, int].__parameters__": lambda: dict[str, int].__parameters__,
    "list[int].nope": lambda: list[int].nope,
    "typing.List[int].append": lambda: typing.List[int].append,
    "typing.Dict[str, int].fromkeys('a')": lambda: typing.Dict[str, int].fromkeys("a"),
    "typing.List[int].__origin__": lambda: typing.List[int].__origin__,
    "typing.List[int].nope": lambda: typing.List[int].nope,
    "typing.Annotated[int, 'x'].bit_length": lambda: typing.Annotated[int, "x"].bit_length,
    "typing.Annotated[int, 'x'].__metadata__": lambda: typing.Annotated[int, "x"].__metadata__,
    "Callable[[int], str].__args__": lambda: collections.abc.Callable[[int], str].__args__,
    "typing.Optional[int].bit_length": lambda: typing.Optional[int].bit_length,
}
for text, read in reads.items():
    try:
        print(text, "|", read())
    except (AttributeError, TypeError) as e:
        print(text, "|", type(e).__name__, e)
