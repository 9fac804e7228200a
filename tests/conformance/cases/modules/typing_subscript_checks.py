# The argument checks of typing's generic names, and unions flattened as CPython flattens them.
import typing
def t(f):
    try:
        print(repr(f()))
    except Exception as e:
        print(type(e).__name__, e)
for n, a in [('List', (int, str)), ('Dict', (int,)), ('Set', (int, int)), ('Type', (int, int)), ('Deque', (int, int)), ('DefaultDict', (int,)), ('Counter', (int, int)), ('ChainMap', (int,)), ('OrderedDict', (int,)), ('FrozenSet', (int, int)), ('Optional', (int, str)), ('Mapping', (int,)), ('Iterable', (int, int)), ('Generator', (int,)), ('ClassVar', (int, str)), ('Final', (int, str)), ('Tuple', (int, str)), ('Sequence', (int, int)), ('Awaitable', (int, int)), ('Coroutine', (int,)), ('Dict', (int, str)), ('List', int)]:
    t(lambda: getattr(typing, n)[a])
t(lambda: typing.Union[int, typing.Union[str, bytes]])
t(lambda: typing.Union[int, typing.Optional[str]])
t(lambda: typing.Optional[typing.Union[int, str]])
t(lambda: typing.get_args(typing.Union[int, typing.Union[str, None]]))
print(typing.Optional[int], typing.Optional[None], typing.get_args(typing.Optional[int]), typing.get_origin(typing.Optional[int]), typing.Optional[int] == typing.Union[int, None])
