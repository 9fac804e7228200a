# A user exception class that defines no __init__ or __new__ has its builtin exception class's,
# so a subclass may call them by the class's name. The slots an exception class reads show and
# are named as the class that defines them: its own __init__, the nearest own __str__,
# BaseException's repr and methods, object's comparisons.
class AppError(ValueError):
    pass


class NotFound(AppError):
    def __init__(self, name):
        AppError.__init__(self, name, "missing")
        self.name = name


class Made(AppError):
    def __new__(cls, *args):
        return AppError.__new__(cls, *args)


e = NotFound("cfg")
print(e.args, e.name, Made("m").args, type(Made("m")).__name__)
print(AppError.__init__ is not None, AppError.__init__.__qualname__)


def shown(m):
    r = repr(m)
    return r[:r.find(" at ")] + ">" if " at " in r else r


for m in [ValueError.__init__, ValueError.__str__, KeyError.__str__, FileNotFoundError.__str__,
          ExceptionGroup.__init__, ValueError.__repr__, ValueError.__eq__, ValueError.add_note,
          AppError.__init__, AppError.__str__, ValueError.__new__]:
    print(type(m).__name__, shown(m), m.__qualname__)
