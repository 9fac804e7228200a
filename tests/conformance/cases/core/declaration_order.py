# Declarations are checked in the order the symbol table meets names: a handler's name is
# bound after the try body, an annotated module name may be global, and iteration variables
# are matched against an assignment expression's target as written.
def handler():
    try:
        global caught
        caught = "body"
    except ValueError as caught:
        pass
    return caught


print(handler(), caught)

global annotated
annotated: int = 3
print(annotated)


class Private:
    def values(self):
        return [(__y := __y * 2) for __y in range(3)]


print(Private().values())
