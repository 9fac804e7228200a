import typing
for n in ['List','Dict','Set','FrozenSet','Tuple','Type','Deque','DefaultDict','OrderedDict','Counter','ChainMap','Any','Union','Optional','Literal','ClassVar','Final','NoReturn','Never','Self','Annotated']:
    x = getattr(typing, n)
    try: print(n, repr(x()))
    except Exception as e: print(n, type(e).__name__, e)
for e in [lambda: typing.List[int](), lambda: typing.Dict[str, int](), lambda: typing.Tuple[int](), lambda: typing.Deque[int]([1, 2]), lambda: typing.Union[int, str](), lambda: typing.Literal[1](), lambda: typing.Type[int](), lambda: typing.Optional[int]()]:
    try: print(repr(e()))
    except Exception as ex: print(type(ex).__name__, ex)
