# typing.Protocol classes: runtime_checkable ones answer isinstance and issubclass by their
# members, others refuse the checks, as in CPython.
from typing import Protocol, runtime_checkable
import typing

@runtime_checkable
class Closer(Protocol):
    def close(self): ...

@runtime_checkable
class Named(Protocol):
    name: str
    def greet(self) -> str: ...

class Plain(Protocol):
    def f(self): ...

class HasClose:
    def close(self): pass
class NoClose:
    pass
class Greeter:
    name = 'g'
    def greet(self): return 'hi'
class Half:
    def greet(self): return 'hi'
class Impl(Closer):
    pass

print(isinstance(HasClose(), Closer), isinstance(NoClose(), Closer), isinstance(1, Closer))
print(isinstance(Greeter(), Named), isinstance(Half(), Named))
print(issubclass(HasClose, Closer), issubclass(NoClose, Closer), isinstance(Impl(), Closer))
for call in (lambda: isinstance(HasClose(), Plain), lambda: runtime_checkable(HasClose), lambda: issubclass(HasClose, Plain)):
    try:
        print(call())
    except TypeError as e:
        print('TypeError', str(e)[:60])

@runtime_checkable
class Sized2(Protocol):
    def __len__(self): ...
print(isinstance([], Sized2), isinstance(1, Sized2), isinstance('ab', Sized2))
