class AppError(Exception):
    def __init__(self, message, code=500):
        super().__init__(message)
        self.code = code

    @property
    def label(self):
        return f"[{self.code}] {self.args[0]}"


class NotFound(AppError):
    def __init__(self, what):
        super().__init__(f"{what} not found", code=404)
        self.what = what

    def __str__(self):
        return "missing: " + self.what


try:
    raise NotFound("page")
except AppError as e:
    print(type(e).__name__, e.code, e.what, e.args, str(e), repr(e), e.label)
    print(isinstance(e, NotFound), isinstance(e, Exception), isinstance(e, ValueError))

try:
    raise AppError("boom")
except Exception as e:
    print(e, e.code, e.label)


class Plain(ValueError):
    pass


try:
    raise Plain("a", 2)
except ValueError as e:
    print(repr(e), e.args)


class WithSlots(Exception):
    def __init__(self):
        self.extra = [1]
        self.extra.append(2)


try:
    raise WithSlots()
except WithSlots as e:
    e.more = "x"
    print(e.extra, e.more, e.args)
