# `text % value` asks the value's __rmod__ first when its class derives from the text's type and
# defines its own; any other class's __rmod__ is never reached, as the text formats at once.
class Str(str):
    def __rmod__(self, other):
        return ("Str.__rmod__", other)


class Bytes(bytes):
    def __rmod__(self, other):
        return ("Bytes.__rmod__", other)


class Declines(str):
    def __rmod__(self, other):
        return NotImplemented


class Plain(str):
    pass


class Unrelated:
    def __rmod__(self, other):
        return "never"

    def __str__(self):
        return "unrelated"


class Deeper(Str):
    pass


print("%s" % Str("x"), b"%s" % Bytes(b"x"), bytearray(b"%s") % Bytes(b"y"))
print("<%s>" % Declines("d"), "<%s>" % Unrelated(), Plain("<%s>") % Str("s"))
print(Str("<%s>") % Deeper("z"), Plain("%s") % Unrelated(), "%s" % Deeper("q"))
