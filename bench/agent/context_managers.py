# Resource handling with contextmanager, classes with __enter__/__exit__ and suppress.
from contextlib import contextmanager, suppress


class Transaction:
    def __init__(self, log):
        self.log = log

    def __enter__(self):
        self.log.append("begin")
        return self

    def __exit__(self, kind, value, tb):
        self.log.append("rollback" if kind else "commit")
        return False


@contextmanager
def tag(log, name):
    log.append("<" + name + ">")
    try:
        yield name
    finally:
        log.append("</" + name + ">")


@contextmanager
def swallow(kind):
    try:
        yield
    except kind:
        pass


log = []
errors = 0
for i in range(15000):
    with tag(log, "row") as t:
        with Transaction(log):
            if i % 5 == 0:
                with suppress(KeyError):
                    {}[i]
    with swallow(ZeroDivisionError):
        if i % 3 == 0:
            1 / 0
    try:
        with Transaction(log):
            if i % 7 == 0:
                raise ValueError(i)
    except ValueError:
        errors += 1
    if len(log) > 1000:
        del log[:900]
print(errors, len(log), log[-6:])
