# __bool__ and __len__ in every truth test, and len().
def show(f):
    try:
        print(repr(f()))
    except Exception as e:
        print(type(e).__name__, e)


def returning(method, value):
    class C:
        pass

    setattr(C, method, lambda self: value)
    return C()


for value in [True, False, 0, 3, -1, 2**70, None, "x", 1.5]:
    show(lambda: bool(returning("__bool__", value)))
    show(lambda: bool(returning("__len__", value)))
    show(lambda: len(returning("__len__", value)))


class Both:
    def __bool__(self):
        print("bool called")
        return False

    def __len__(self):
        print("len called")
        return 1


show(lambda: bool(Both()))


class Plain:
    pass


show(lambda: bool(Plain()))
show(lambda: len(Plain()))

empty = returning("__len__", 0)
full = returning("__len__", 2)
show(lambda: [x for x in (empty, full, empty) if x] == [full])
show(lambda: (empty or "fallback", full and "second", not empty, not full))
show(lambda: "yes" if full else "no")
show(lambda: (any([empty, empty]), all([full, full]), all([full, empty])))
n = 0
while returning("__len__", 3 - n):
    n += 1
print(n)
if returning("__bool__", False):
    print("wrong branch")
elif full:
    print("elif taken")
try:
    assert empty, "empty is false"
except AssertionError as e:
    print("AssertionError", e)


class Counted:
    def __init__(self, n):
        self.n = n

    def __len__(self):
        return self.n


show(lambda: (len(Counted(4)), len(Counted(True)), bool(Counted(True))))
