import contextlib, typing, enum, abc
try:
    print('contextlib.nullcontext(enter_result=5).enter_result', '->', repr((contextlib.nullcontext(enter_result=5).enter_result)))
except BaseException as _e:
    print('contextlib.nullcontext(enter_result=5).enter_result', '!>', type(_e).__name__, _e)
try:
    print('contextlib.nullcontext(foo=1)', '->', repr((contextlib.nullcontext(foo=1))))
except BaseException as _e:
    print('contextlib.nullcontext(foo=1)', '!>', type(_e).__name__, _e)
try:
    print('contextlib.closing(thing=None).thing', '->', repr((contextlib.closing(thing=None).thing)))
except BaseException as _e:
    print('contextlib.closing(thing=None).thing', '!>', type(_e).__name__, _e)
try:
    print('contextlib.redirect_stdout(new_target=None)._new_target', '->', repr((contextlib.redirect_stdout(new_target=None)._new_target)))
except BaseException as _e:
    print('contextlib.redirect_stdout(new_target=None)._new_target', '!>', type(_e).__name__, _e)
try:
    print('contextlib.contextmanager()', '->', repr((contextlib.contextmanager())))
except BaseException as _e:
    print('contextlib.contextmanager()', '!>', type(_e).__name__, _e)
try:
    print('contextlib.contextmanager(5)()', '->', repr((contextlib.contextmanager(5)())))
except BaseException as _e:
    print('contextlib.contextmanager(5)()', '!>', type(_e).__name__, _e)
try:
    print('contextlib.ExitStack(1)', '->', repr((contextlib.ExitStack(1))))
except BaseException as _e:
    print('contextlib.ExitStack(1)', '!>', type(_e).__name__, _e)
try:
    print('contextlib.ExitStack().callback(callback=print)', '->', repr((contextlib.ExitStack().callback(callback=print))))
except BaseException as _e:
    print('contextlib.ExitStack().callback(callback=print)', '!>', type(_e).__name__, _e)
try:
    print('contextlib.ExitStack().push()', '->', repr((contextlib.ExitStack().push())))
except BaseException as _e:
    print('contextlib.ExitStack().push()', '!>', type(_e).__name__, _e)
try:
    print('contextlib.ExitStack().enter_context()', '->', repr((contextlib.ExitStack().enter_context())))
except BaseException as _e:
    print('contextlib.ExitStack().enter_context()', '!>', type(_e).__name__, _e)
try:
    print('contextlib.ExitStack().close(1)', '->', repr((contextlib.ExitStack().close(1))))
except BaseException as _e:
    print('contextlib.ExitStack().close(1)', '!>', type(_e).__name__, _e)
try:
    print('contextlib.AsyncExitStack().push_async_callback(print)', '->', repr((contextlib.AsyncExitStack().push_async_callback(print))))
except BaseException as _e:
    print('contextlib.AsyncExitStack().push_async_callback(print)', '!>', type(_e).__name__, _e)
try:
    print('contextlib.aclosing(1).thing', '->', repr((contextlib.aclosing(1).thing)))
except BaseException as _e:
    print('contextlib.aclosing(1).thing', '!>', type(_e).__name__, _e)
try:
    print('contextlib.suppress(ValueError).__exit__(ValueError, None, None)', '->', repr((contextlib.suppress(ValueError).__exit__(ValueError, None, None))))
except BaseException as _e:
    print('contextlib.suppress(ValueError).__exit__(ValueError, None, None)', '!>', type(_e).__name__, _e)
try:
    print('contextlib.suppress(ValueError).__exit__(KeyError, None, None)', '->', repr((contextlib.suppress(ValueError).__exit__(KeyError, None, None))))
except BaseException as _e:
    print('contextlib.suppress(ValueError).__exit__(KeyError, None, None)', '!>', type(_e).__name__, _e)
try:
    print('contextlib.suppress(ValueError).__exit__(None, None, None)', '->', repr((contextlib.suppress(ValueError).__exit__(None, None, None))))
except BaseException as _e:
    print('contextlib.suppress(ValueError).__exit__(None, None, None)', '!>', type(_e).__name__, _e)
try:
    print('contextlib.suppress(LookupError).__exit__(KeyError, KeyError(), None)', '->', repr((contextlib.suppress(LookupError).__exit__(KeyError, KeyError(), None))))
except BaseException as _e:
    print('contextlib.suppress(LookupError).__exit__(KeyError, KeyError(), None)', '!>', type(_e).__name__, _e)
try:
    print('contextlib.nullcontext().__exit__()', '->', repr((contextlib.nullcontext().__exit__())))
except BaseException as _e:
    print('contextlib.nullcontext().__exit__()', '!>', type(_e).__name__, _e)
try:
    print('contextlib.AbstractContextManager.__exit__(None, 1, 2, 3)', '->', repr((contextlib.AbstractContextManager.__exit__(None, 1, 2, 3))))
except BaseException as _e:
    print('contextlib.AbstractContextManager.__exit__(None, 1, 2, 3)', '!>', type(_e).__name__, _e)
try:
    print('contextlib.AbstractContextManager.__subclasshook__(int)', '->', repr((contextlib.AbstractContextManager.__subclasshook__(int))))
except BaseException as _e:
    print('contextlib.AbstractContextManager.__subclasshook__(int)', '!>', type(_e).__name__, _e)
try:
    print('contextlib.AbstractContextManager.__subclasshook__(contextlib.ExitStack)', '->', repr((contextlib.AbstractContextManager.__subclasshook__(contextlib.ExitStack))))
except BaseException as _e:
    print('contextlib.AbstractContextManager.__subclasshook__(contextlib.ExitStack)', '!>', type(_e).__name__, _e)
try:
    print('issubclass(type(open) if False else dict, contextlib.AbstractContextManager)', '->', repr((issubclass(type(open) if False else dict, contextlib.AbstractContextManager))))
except BaseException as _e:
    print('issubclass(type(open) if False else dict, contextlib.AbstractContextManager)', '!>', type(_e).__name__, _e)
try:
    print('contextlib.ContextDecorator()._recreate_cm() is not None', '->', repr((contextlib.ContextDecorator()._recreate_cm() is not None)))
except BaseException as _e:
    print('contextlib.ContextDecorator()._recreate_cm() is not None', '!>', type(_e).__name__, _e)
try:
    print('typing.cast(typ=int, val=3)', '->', repr((typing.cast(typ=int, val=3))))
except BaseException as _e:
    print('typing.cast(typ=int, val=3)', '!>', type(_e).__name__, _e)
try:
    print('typing.cast(int, val=3)', '->', repr((typing.cast(int, val=3))))
except BaseException as _e:
    print('typing.cast(int, val=3)', '!>', type(_e).__name__, _e)
try:
    print('typing.cast(1, 2, 3)', '->', repr((typing.cast(1, 2, 3))))
except BaseException as _e:
    print('typing.cast(1, 2, 3)', '!>', type(_e).__name__, _e)
try:
    print("typing.TypeVar(name='T')", '->', repr((typing.TypeVar(name='T'))))
except BaseException as _e:
    print("typing.TypeVar(name='T')", '!>', type(_e).__name__, _e)
try:
    print("typing.TypeVar('T', bound=(1, 2))", '->', repr((typing.TypeVar('T', bound=(1, 2)))))
except BaseException as _e:
    print("typing.TypeVar('T', bound=(1, 2))", '!>', type(_e).__name__, _e)
try:
    print("typing.TypeVar('T', int, (1, 2))", '->', repr((typing.TypeVar('T', int, (1, 2)))))
except BaseException as _e:
    print("typing.TypeVar('T', int, (1, 2))", '!>', type(_e).__name__, _e)
try:
    print("typing.TypeVar('T', foo=1)", '->', repr((typing.TypeVar('T', foo=1))))
except BaseException as _e:
    print("typing.TypeVar('T', foo=1)", '!>', type(_e).__name__, _e)
try:
    print("typing.ParamSpec('P', 1)", '->', repr((typing.ParamSpec('P', 1))))
except BaseException as _e:
    print("typing.ParamSpec('P', 1)", '!>', type(_e).__name__, _e)
try:
    print("typing.NewType('N', int)(3)", '->', repr((typing.NewType('N', int)(3))))
except BaseException as _e:
    print("typing.NewType('N', int)(3)", '!>', type(_e).__name__, _e)
try:
    print("typing.NewType('N')", '->', repr((typing.NewType('N'))))
except BaseException as _e:
    print("typing.NewType('N')", '!>', type(_e).__name__, _e)
try:
    print("typing.NewType(name='N', tp=int)", '->', repr((typing.NewType(name='N', tp=int))))
except BaseException as _e:
    print("typing.NewType(name='N', tp=int)", '!>', type(_e).__name__, _e)
try:
    print('typing.get_origin()', '->', repr((typing.get_origin())))
except BaseException as _e:
    print('typing.get_origin()', '!>', type(_e).__name__, _e)
try:
    print('typing.get_args(tp=typing.List[int])', '->', repr((typing.get_args(tp=typing.List[int]))))
except BaseException as _e:
    print('typing.get_args(tp=typing.List[int])', '!>', type(_e).__name__, _e)
try:
    print('typing.get_type_hints(5)', '->', repr((typing.get_type_hints(5))))
except BaseException as _e:
    print('typing.get_type_hints(5)', '!>', type(_e).__name__, _e)
try:
    print('typing.get_type_hints(None)', '->', repr((typing.get_type_hints(None))))
except BaseException as _e:
    print('typing.get_type_hints(None)', '!>', type(_e).__name__, _e)
try:
    print('typing.assert_never()', '->', repr((typing.assert_never())))
except BaseException as _e:
    print('typing.assert_never()', '!>', type(_e).__name__, _e)
try:
    print('typing.assert_type(1)', '->', repr((typing.assert_type(1))))
except BaseException as _e:
    print('typing.assert_type(1)', '!>', type(_e).__name__, _e)
try:
    print('typing.reveal_type()', '->', repr((typing.reveal_type())))
except BaseException as _e:
    print('typing.reveal_type()', '!>', type(_e).__name__, _e)
try:
    print('typing.final()', '->', repr((typing.final())))
except BaseException as _e:
    print('typing.final()', '!>', type(_e).__name__, _e)
try:
    print('typing.runtime_checkable(5)', '->', repr((typing.runtime_checkable(5))))
except BaseException as _e:
    print('typing.runtime_checkable(5)', '!>', type(_e).__name__, _e)
try:
    print('typing.Optional[int, str]', '->', repr((typing.Optional[int, str])))
except BaseException as _e:
    print('typing.Optional[int, str]', '!>', type(_e).__name__, _e)
try:
    print('typing.Optional[()]', '->', repr((typing.Optional[()])))
except BaseException as _e:
    print('typing.Optional[()]', '!>', type(_e).__name__, _e)
try:
    print('typing.ClassVar[int, str]', '->', repr((typing.ClassVar[int, str])))
except BaseException as _e:
    print('typing.ClassVar[int, str]', '!>', type(_e).__name__, _e)
try:
    print('typing.Union[()]', '->', repr((typing.Union[()])))
except BaseException as _e:
    print('typing.Union[()]', '!>', type(_e).__name__, _e)
try:
    print('typing.List[int, str]', '->', repr((typing.List[int, str])))
except BaseException as _e:
    print('typing.List[int, str]', '!>', type(_e).__name__, _e)
try:
    print('typing.Dict[int]', '->', repr((typing.Dict[int])))
except BaseException as _e:
    print('typing.Dict[int]', '!>', type(_e).__name__, _e)
try:
    print('typing.Callable[int, str]', '->', repr((typing.Callable[int, str])))
except BaseException as _e:
    print('typing.Callable[int, str]', '!>', type(_e).__name__, _e)
try:
    print('typing.Literal[[1]]', '->', repr((typing.Literal[[1]])))
except BaseException as _e:
    print('typing.Literal[[1]]', '!>', type(_e).__name__, _e)
try:
    print('typing.Literal[{}]', '->', repr((typing.Literal[{}])))
except BaseException as _e:
    print('typing.Literal[{}]', '!>', type(_e).__name__, _e)
try:
    print('typing.Generic[int]', '->', repr((typing.Generic[int])))
except BaseException as _e:
    print('typing.Generic[int]', '!>', type(_e).__name__, _e)
try:
    print("typing.Generic[typing.TypeVar('T'), typing.TypeVar('T')]", '->', repr((typing.Generic[typing.TypeVar('T'), typing.TypeVar('T')])))
except BaseException as _e:
    print("typing.Generic[typing.TypeVar('T'), typing.TypeVar('T')]", '!>', type(_e).__name__, _e)
try:
    print('typing.Tuple[int, ...].__args__', '->', repr((typing.Tuple[int, ...].__args__)))
except BaseException as _e:
    print('typing.Tuple[int, ...].__args__', '!>', type(_e).__name__, _e)
try:
    print('typing.is_typeddict(5)', '->', repr((typing.is_typeddict(5))))
except BaseException as _e:
    print('typing.is_typeddict(5)', '!>', type(_e).__name__, _e)
try:
    print('typing.TypedDict()', '->', repr((typing.TypedDict())))
except BaseException as _e:
    print('typing.TypedDict()', '!>', type(_e).__name__, _e)
try:
    print('typing.NamedTuple()', '->', repr((typing.NamedTuple())))
except BaseException as _e:
    print('typing.NamedTuple()', '!>', type(_e).__name__, _e)
try:
    print("typing.NamedTuple('X', [('a', int)], b=int)", '->', repr((typing.NamedTuple('X', [('a', int)], b=int))))
except BaseException as _e:
    print("typing.NamedTuple('X', [('a', int)], b=int)", '!>', type(_e).__name__, _e)
try:
    print('enum.unique()', '->', repr((enum.unique())))
except BaseException as _e:
    print('enum.unique()', '!>', type(_e).__name__, _e)
try:
    print('enum.unique(5)', '->', repr((enum.unique(5))))
except BaseException as _e:
    print('enum.unique(5)', '!>', type(_e).__name__, _e)
try:
    print('enum.unique(int)', '->', repr((enum.unique(int))))
except BaseException as _e:
    print('enum.unique(int)', '!>', type(_e).__name__, _e)
try:
    print("enum.Enum('E', 'A B')", '->', repr((enum.Enum('E', 'A B'))))
except BaseException as _e:
    print("enum.Enum('E', 'A B')", '!>', type(_e).__name__, _e)
try:
    print("list(enum.Enum('E', 'A B'))", '->', repr((list(enum.Enum('E', 'A B')))))
except BaseException as _e:
    print("list(enum.Enum('E', 'A B'))", '!>', type(_e).__name__, _e)
try:
    print("list(enum.IntFlag('F', 'A B C'))", '->', repr((list(enum.IntFlag('F', 'A B C')))))
except BaseException as _e:
    print("list(enum.IntFlag('F', 'A B C'))", '!>', type(_e).__name__, _e)
try:
    print("enum.Enum('E', names='A B', start=5).A.value", '->', repr((enum.Enum('E', names='A B', start=5).A.value)))
except BaseException as _e:
    print("enum.Enum('E', names='A B', start=5).A.value", '!>', type(_e).__name__, _e)
try:
    print("enum.Enum('E')", '->', repr((enum.Enum('E'))))
except BaseException as _e:
    print("enum.Enum('E')", '!>', type(_e).__name__, _e)
try:
    print('enum.Enum()', '->', repr((enum.Enum())))
except BaseException as _e:
    print('enum.Enum()', '!>', type(_e).__name__, _e)
try:
    print('enum.Enum(5)', '->', repr((enum.Enum(5))))
except BaseException as _e:
    print('enum.Enum(5)', '!>', type(_e).__name__, _e)
try:
    print('enum.verify(5)(5)', '->', repr((enum.verify(5)(5))))
except BaseException as _e:
    print('enum.verify(5)(5)', '!>', type(_e).__name__, _e)
try:
    print('enum.member()', '->', repr((enum.member())))
except BaseException as _e:
    print('enum.member()', '!>', type(_e).__name__, _e)
try:
    print('enum.nonmember(1, 2)', '->', repr((enum.nonmember(1, 2))))
except BaseException as _e:
    print('enum.nonmember(1, 2)', '!>', type(_e).__name__, _e)
try:
    print('enum.global_enum(5)', '->', repr((enum.global_enum(5))))
except BaseException as _e:
    print('enum.global_enum(5)', '!>', type(_e).__name__, _e)
try:
    print('enum.show_flag_values(-1) if False else 0', '->', repr((enum.show_flag_values(-1) if False else 0)))
except BaseException as _e:
    print('enum.show_flag_values(-1) if False else 0', '!>', type(_e).__name__, _e)
try:
    print('enum.show_flag_values(0)', '->', repr((enum.show_flag_values(0))))
except BaseException as _e:
    print('enum.show_flag_values(0)', '!>', type(_e).__name__, _e)
try:
    print('abc.abstractmethod(f=1)', '->', repr((abc.abstractmethod(f=1))))
except BaseException as _e:
    print('abc.abstractmethod(f=1)', '!>', type(_e).__name__, _e)
try:
    print('abc.ABCMeta.register(abc.ABC)', '->', repr((abc.ABCMeta.register(abc.ABC))))
except BaseException as _e:
    print('abc.ABCMeta.register(abc.ABC)', '!>', type(_e).__name__, _e)
try:
    print('abc.get_cache_token() == abc.get_cache_token()', '->', repr((abc.get_cache_token() == abc.get_cache_token())))
except BaseException as _e:
    print('abc.get_cache_token() == abc.get_cache_token()', '!>', type(_e).__name__, _e)
try:
    print("type(abc.ABCMeta('X', (), {}))", '->', repr((type(abc.ABCMeta('X', (), {})))))
except BaseException as _e:
    print("type(abc.ABCMeta('X', (), {}))", '!>', type(_e).__name__, _e)
try:
    print('typing.Callable[int]', '->', repr((typing.Callable[int])))
except BaseException as _e:
    print('typing.Callable[int]', '!>', type(_e).__name__, _e)
try:
    print('typing.Callable[int, str]', '->', repr((typing.Callable[int, str])))
except BaseException as _e:
    print('typing.Callable[int, str]', '!>', type(_e).__name__, _e)
try:
    print('typing.get_args(typing.Callable[int, str])', '->', repr((typing.get_args(typing.Callable[int, str]))))
except BaseException as _e:
    print('typing.get_args(typing.Callable[int, str])', '!>', type(_e).__name__, _e)
try:
    print('typing.Callable[[int], str, int]', '->', repr((typing.Callable[[int], str, int])))
except BaseException as _e:
    print('typing.Callable[[int], str, int]', '!>', type(_e).__name__, _e)
try:
    print('typing.Callable[..., int]', '->', repr((typing.Callable[..., int])))
except BaseException as _e:
    print('typing.Callable[..., int]', '!>', type(_e).__name__, _e)
try:
    print('typing.Callable[(), int]', '->', repr((typing.Callable[(), int])))
except BaseException as _e:
    print('typing.Callable[(), int]', '!>', type(_e).__name__, _e)
try:
    print('typing.get_args(typing.Callable[(), int])', '->', repr((typing.get_args(typing.Callable[(), int]))))
except BaseException as _e:
    print('typing.get_args(typing.Callable[(), int])', '!>', type(_e).__name__, _e)
