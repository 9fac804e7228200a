# The argument errors of functools, contextlib, typing, dataclasses, enum and abc, worded as CPython's.

import functools, contextlib, typing, dataclasses, enum, abc


@functools.singledispatch
def f(x):
    return 'base'


class C(enum.Enum):
    A = 1


def show(label, f):
    try:
        print(label, "->", repr(f()))
    except Exception as e:
        print(label, "!!", type(e).__name__, e)


show('f.register()', lambda: (f.register()))
show('f.dispatch()', lambda: (f.dispatch()))
show('f.dispatch(int,str)', lambda: (f.dispatch(int,str)))
show('f.register(int,lambda x:1,3)', lambda: (f.register(int,lambda x:1,3)))
show('f.register(cls=int)(lambda x: 2)(5)', lambda: (f.register(cls=int)(lambda x: 2)(5)))
show('functools.wraps(len)()', lambda: (functools.wraps(len)()))
show('functools.wraps(len)(1,2)', lambda: (functools.wraps(len)(1,2)))
show('functools.lru_cache(3)()', lambda: (functools.lru_cache(3)()))
show('functools.lru_cache(3)(1,2)', lambda: (functools.lru_cache(3)(1,2)))
show('f.register(int)()', lambda: (f.register(int)()))
show('f.register(int)(1,2)', lambda: (f.register(int)(1,2)))
show('contextlib.suppress(x=1)', lambda: (contextlib.suppress(x=1)))
show('contextlib.nullcontext(1,2)', lambda: (contextlib.nullcontext(1,2)))
show('contextlib.nullcontext(x=1)', lambda: (contextlib.nullcontext(x=1)))
show('contextlib.redirect_stdout()', lambda: (contextlib.redirect_stdout()))
show('contextlib.redirect_stdout(1,2)', lambda: (contextlib.redirect_stdout(1,2)))
show('contextlib.contextmanager()', lambda: (contextlib.contextmanager()))
show('contextlib.contextmanager(1,2)', lambda: (contextlib.contextmanager(1,2)))
show('contextlib.contextmanager(f=1)', lambda: (contextlib.contextmanager(f=1)))
show('typing.TypeVar()', lambda: (typing.TypeVar()))
show('typing.cast(1)', lambda: (typing.cast(1)))
show('typing.cast(1,2,3)', lambda: (typing.cast(1,2,3)))
show('typing.cast(typ=1, val=2)', lambda: (typing.cast(typ=1, val=2)))
show('typing.runtime_checkable()', lambda: (typing.runtime_checkable()))
show('typing.final()', lambda: (typing.final()))
show('typing.overload()', lambda: (typing.overload()))
show('typing.NewType("a")', lambda: (typing.NewType("a")))
show('dataclasses.fields()', lambda: (dataclasses.fields()))
show('dataclasses.is_dataclass()', lambda: (dataclasses.is_dataclass()))
show('dataclasses.asdict()', lambda: (dataclasses.asdict()))
show('dataclasses.astuple()', lambda: (dataclasses.astuple()))
show('dataclasses.replace()', lambda: (dataclasses.replace()))
show('dataclasses.field(1)', lambda: (dataclasses.field(1)))
show('dataclasses.field(x=1)', lambda: (dataclasses.field(x=1)))
show('enum.unique()', lambda: (enum.unique()))
show('abc.abstractmethod()', lambda: (abc.abstractmethod()))
show('abc.ABCMeta.register()', lambda: (abc.ABCMeta.register()))
show('typing.no_type_check()', lambda: (typing.no_type_check()))
show('typing.get_args()', lambda: (typing.get_args()))
show('typing.get_origin()', lambda: (typing.get_origin()))
show('typing.get_args(1,2)', lambda: (typing.get_args(1,2)))
show('typing.get_args(tp=int)', lambda: (typing.get_args(tp=int)))
show('dataclasses.make_dataclass()', lambda: (dataclasses.make_dataclass()))
show('C()', lambda: (C()))
show('C(1,2)', lambda: (C(1,2)))
show('C(1,x=2)', lambda: (C(1,x=2)))
show('C.A.__hash__(1)', lambda: (C.A.__hash__(1)))
show('C(value=1)', lambda: (C(value=1)))
show('C(1,2,3,4,5,6,7)', lambda: (C(1,2,3,4,5,6,7)))
show('C(1)', lambda: (C(1)))
show('typing.TypeVar("T")', lambda: (typing.TypeVar("T")))
show('typing.ParamSpec("P")', lambda: (typing.ParamSpec("P")))
