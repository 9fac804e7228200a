import contextlib, typing
try:
    print('contextlib.AbstractContextManager[int]', '->', repr((contextlib.AbstractContextManager[int])))
except BaseException as _e:
    print('contextlib.AbstractContextManager[int]', '!>', type(_e).__name__, _e)
try:
    print('contextlib.AbstractAsyncContextManager[int]', '->', repr((contextlib.AbstractAsyncContextManager[int])))
except BaseException as _e:
    print('contextlib.AbstractAsyncContextManager[int]', '!>', type(_e).__name__, _e)
try:
    print('typing.ContextManager[int]', '->', repr((typing.ContextManager[int])))
except BaseException as _e:
    print('typing.ContextManager[int]', '!>', type(_e).__name__, _e)
try:
    print('typing.AsyncContextManager[str]', '->', repr((typing.AsyncContextManager[str])))
except BaseException as _e:
    print('typing.AsyncContextManager[str]', '!>', type(_e).__name__, _e)
try:
    print('typing.ContextManager', '->', repr((typing.ContextManager)))
except BaseException as _e:
    print('typing.ContextManager', '!>', type(_e).__name__, _e)
try:
    print('issubclass(contextlib.ExitStack, typing.ContextManager)', '->', repr((issubclass(contextlib.ExitStack, typing.ContextManager))))
except BaseException as _e:
    print('issubclass(contextlib.ExitStack, typing.ContextManager)', '!>', type(_e).__name__, _e)
try:
    print('isinstance(contextlib.nullcontext(), typing.ContextManager)', '->', repr((isinstance(contextlib.nullcontext(), typing.ContextManager))))
except BaseException as _e:
    print('isinstance(contextlib.nullcontext(), typing.ContextManager)', '!>', type(_e).__name__, _e)
try:
    print('contextlib.suppress.__qualname__, contextlib.suppress.__module__, contextlib.suppress.__name__', '->', repr((contextlib.suppress.__qualname__, contextlib.suppress.__module__, contextlib.suppress.__name__)))
except BaseException as _e:
    print('contextlib.suppress.__qualname__, contextlib.suppress.__module__, contextlib.suppress.__name__', '!>', type(_e).__name__, _e)
try:
    print('contextlib.contextmanager.__name__, contextlib.contextmanager.__module__', '->', repr((contextlib.contextmanager.__name__, contextlib.contextmanager.__module__)))
except BaseException as _e:
    print('contextlib.contextmanager.__name__, contextlib.contextmanager.__module__', '!>', type(_e).__name__, _e)
try:
    print('contextlib.ExitStack.__qualname__', '->', repr((contextlib.ExitStack.__qualname__)))
except BaseException as _e:
    print('contextlib.ExitStack.__qualname__', '!>', type(_e).__name__, _e)
try:
    print('contextlib.suppress(KeyError).__enter__()', '->', repr((contextlib.suppress(KeyError).__enter__())))
except BaseException as _e:
    print('contextlib.suppress(KeyError).__enter__()', '!>', type(_e).__name__, _e)
try:
    print('contextlib.closing.__mro__ if False else 0', '->', repr((contextlib.closing.__mro__ if False else 0)))
except BaseException as _e:
    print('contextlib.closing.__mro__ if False else 0', '!>', type(_e).__name__, _e)
try:
    print('type(contextlib.redirect_stdout(None)).__mro__ if False else 0', '->', repr((type(contextlib.redirect_stdout(None)).__mro__ if False else 0)))
except BaseException as _e:
    print('type(contextlib.redirect_stdout(None)).__mro__ if False else 0', '!>', type(_e).__name__, _e)
try:
    print('contextlib.redirect_stderr(None).__exit__(None, None, None)', '->', repr((contextlib.redirect_stderr(None).__exit__(None, None, None))))
except BaseException as _e:
    print('contextlib.redirect_stderr(None).__exit__(None, None, None)', '!>', type(_e).__name__, _e)
try:
    print('contextlib.ExitStack().__exit__(None, None, None)', '->', repr((contextlib.ExitStack().__exit__(None, None, None))))
except BaseException as _e:
    print('contextlib.ExitStack().__exit__(None, None, None)', '!>', type(_e).__name__, _e)
try:
    print('contextlib.ExitStack().__exit__(ValueError, ValueError(), None)', '->', repr((contextlib.ExitStack().__exit__(ValueError, ValueError(), None))))
except BaseException as _e:
    print('contextlib.ExitStack().__exit__(ValueError, ValueError(), None)', '!>', type(_e).__name__, _e)
try:
    print('contextlib.ExitStack().__enter__().__class__.__name__', '->', repr((contextlib.ExitStack().__enter__().__class__.__name__)))
except BaseException as _e:
    print('contextlib.ExitStack().__enter__().__class__.__name__', '!>', type(_e).__name__, _e)
