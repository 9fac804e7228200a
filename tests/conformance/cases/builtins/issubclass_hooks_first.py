# issubclass asks the second argument's __subclasscheck__ (its class's, or its metaclass's)
# before it requires the first to be a class, as CPython does.
class Check:
    def __subclasscheck__(self, c):
        print("asked", c)
        return True


class Meta(type):
    def __subclasscheck__(cls, c):
        print("meta asked", c)
        return False


class W(metaclass=Meta):
    pass


print(issubclass(1, Check()), issubclass(int, Check()), issubclass(int, (str, Check())))
print(issubclass(int, W), issubclass(1, W))
for a, b in ((1, int), (int, 1), (1, 1), (1, (int, str))):
    try:
        issubclass(a, b)
    except TypeError as e:
        print(e)
