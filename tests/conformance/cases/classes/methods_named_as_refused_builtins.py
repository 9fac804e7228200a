# A class body may define methods and attributes named as the builtins the sandbox refuses as
# values: they live in the class's namespace and never shadow the builtin.
class Door:
    """A door that opens."""

    state = "closed"
    eval = "attribute"
    exec, compile = 1, 2

    def open(self):
        self.state = "open"
        return self

    def dir(self):
        return ["in", "out"]

    def file(self, name):
        return "filed " + name

    @classmethod
    def globals(cls):
        return cls.__name__

    @staticmethod
    def locals():
        return "static"


d = Door().open()
print(d.state, d.dir(), d.file("x"), Door.eval, Door.exec, Door.compile)
print(Door.globals(), Door.locals(), Door.open.__name__, Door.open.__qualname__)
print(getattr(d, "open").__name__, hasattr(Door, "dir"))


class Directory:
    for exec in range(3):
        pass


print(Directory.exec)


class Opener(Door):
    def open(self):
        return "sub " + super().open().state


print(Opener().open())
