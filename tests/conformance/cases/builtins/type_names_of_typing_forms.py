# typing's names are of typing's own classes (_SpecialForm, _SpecialGenericAlias, ...) and
# collections.abc's classes of ABCMeta; a missing attribute of a typing alias is refused as its
# origin class refuses it, of a special form (Union, Literal) with the name alone.
import collections
import collections.abc
import typing

for n in ["Union", "Optional", "ClassVar", "Final", "NoReturn", "Literal", "Callable", "Tuple",
          "List", "Dict", "Deque", "Type", "Iterable", "Any", "Generic", "Protocol", "Annotated",
          "TypeAlias", "Concatenate", "TypeGuard", "Never", "Self", "LiteralString", "Required",
          "NotRequired", "Sequence", "Mapping"]:
    print(n, type(getattr(typing, n)).__name__)
for n in ["Callable", "Iterable", "Mapping", "Sequence"]:
    print(n, type(getattr(collections.abc, n)).__name__)
for v in [typing.Union, typing.List, typing.Any, typing.Callable, collections.abc.Callable,
          collections.abc.Callable[[int], str], typing.List[int], list[int], typing.Optional[int],
          typing.Protocol]:
    print(type(v), type(v).__name__)


class G(list):
    pass


for v in [typing.List[int], typing.Dict[str, int], typing.Optional[int], typing.Union[int, str],
          typing.Callable[[int], str], typing.Tuple[int, ...], typing.List, typing.Any,
          typing.Deque[int], typing.Type[int], typing.Literal[1], typing.Union, typing.Callable,
          typing.Tuple, collections.abc.Callable, collections.abc.Callable[[int], str],
          collections.abc.Iterable[int], list[int], G[int], collections.ChainMap[str, int],
          typing.Counter[str], typing.Iterable, typing.Iterable[int]]:
    try:
        print(v.nope)
    except AttributeError as e:
        print(repr(e))
    print(hasattr(v, "nope"))
