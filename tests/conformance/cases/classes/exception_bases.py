# A user exception class may derive from several builtin exception classes when their instance
# layouts agree; it is then caught by, and an instance and subclass of, each of them.
class AppError(Exception):
    pass


class NotFound(AppError, LookupError):
    pass


class BadKey(ValueError, KeyError):
    pass


class KeyFirst(KeyError, ValueError):
    pass


class Mixed(ValueError, OSError):
    pass


class Wide(ValueError):
    pass


class Narrow(KeyError):
    pass


class Both(Wide, Narrow):
    pass


handlers = (LookupError, KeyError, ValueError, AppError, OSError, Exception, TypeError)
for cls in (NotFound, BadKey, KeyFirst, Mixed, Both):
    e = cls("x")
    caught = []
    for h in handlers:
        try:
            raise e
        except h:
            caught.append(h.__name__)
        except BaseException:
            pass
    print(cls.__name__, str(e), repr(e), caught)
    print("  ", [h.__name__ for h in handlers if isinstance(e, h)] == caught,
          [h.__name__ for h in handlers if issubclass(cls, h)] == caught)
print([k.__name__ for k in BadKey.mro()], [k.__name__ for k in KeyFirst.mro()])
print([k.__name__ for k in NotFound.mro()], str(Mixed(2, "no such file")))

try:
    {}["k"]
except NotFound:
    print("wrong handler")
except LookupError as err:
    print("lookup", repr(err))

for bases in [(Exception, ValueError), (LookupError, KeyError), (Exception, AppError),
              (AttributeError, OSError), (StopIteration, NameError), (Wide, TypeError),
              (OSError, UnicodeDecodeError), (KeyError, int)]:
    try:
        made = type("Made", bases, {})
        print([k.__name__ for k in made.mro()])
    except TypeError as err:
        print("TypeError", err)
