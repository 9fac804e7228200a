# The docstrings of contextlib's classes, functions and ExitStack methods are CPython's; a
# @contextmanager object takes its generator function's docstring, else its class's.
import contextlib

for name in ['AbstractAsyncContextManager', 'AbstractContextManager', 'AsyncContextDecorator',
             'AsyncExitStack', 'ContextDecorator', 'ExitStack', '_AsyncGeneratorContextManager',
             '_BaseExitStack', '_GeneratorContextManager', '_GeneratorContextManagerBase',
             '_RedirectStream', 'aclosing', 'asynccontextmanager', 'closing', 'contextmanager',
             'nullcontext', 'redirect_stderr', 'redirect_stdout', 'suppress']:
    print(name, repr(getattr(contextlib, name).__doc__))
for cls in [contextlib.ExitStack, contextlib.AsyncExitStack]:
    for method in ['enter_context', 'callback', 'push', 'pop_all', 'close', '__enter__']:
        f = getattr(cls, method, None)
        if f is not None:
            print(cls.__name__, method, repr(f.__doc__))


def documented():
    "my doc"
    yield


def plain():
    yield


print(repr(contextlib.contextmanager(documented).__doc__),
      repr(contextlib.contextmanager(documented)().__doc__),
      repr(contextlib.contextmanager(plain)().__doc__))
