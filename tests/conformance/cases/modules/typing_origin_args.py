# typing.get_origin and get_args, and the __origin__ and __args__ of aliases, as CPython
# answers them for builtin, collections, typing and user aliases.
import collections
import collections.abc
import typing
from typing import Annotated, Callable, Dict, List, Literal, Optional, Tuple, Union, get_args, get_origin


class C:
    pass


class L(list):
    pass


cases = [
    list[int], List[int], dict[str, int], Dict[str, int], Optional[int], Union[int, str],
    Union[None, str], Callable[[int], str], Callable[..., int], Literal[1, "a", None],
    tuple[int, ...], Tuple[int, str], tuple[()], typing.Set[C], set[C], L[int],
    collections.deque[int], typing.Deque[int], typing.Iterable[int],
    collections.abc.Iterable[str], typing.Type[C], type[int], frozenset[int], typing.ClassVar[int],
    typing.Final[int], list[list[int]], typing.DefaultDict[str, int],
    collections.defaultdict[str, int], typing.Mapping[str, int], typing.Sequence[int],
    typing.Generator[int, None, None], Optional[List[int]], int | str, int | None,
    int, None, List, typing.Any, Union, C, 5,
]
for tp in cases:
    print(repr(tp), "|", get_origin(tp), "|", get_args(tp))

a = Annotated[int, "meta", None]
print(get_origin(a) is Annotated, get_args(a), a.__origin__, a.__metadata__)
print(get_origin(list[int]) is list, get_origin(List[int]) is list, get_origin(L[int]) is L)
print(get_origin(Optional[int]) is Union, get_args(Optional[int])[1] is type(None))
print(get_origin(collections.deque[int]) is collections.deque, get_origin(Literal[1]) is Literal)
print(list[int].__origin__, dict[str, int].__args__, List[int].__origin__, list[int].__parameters__)
print(Optional[int].__args__, Callable[[int], str].__args__, Callable[[int], str].__origin__)
print(get_origin(tp=list[int]), get_args(tp=dict[str, int]))
for call in (lambda: get_origin(), lambda: get_args(1, 2), lambda: get_origin(x=1),
             lambda: list.__origin__, lambda: int.__args__):
    try:
        call()
    except (TypeError, AttributeError) as e:
        print(type(e).__name__, e)
