# super().__init__(...) and super(C, self).__init__(...) that reach object.__init__: nothing
# happens without arguments, the TypeErrors with them, and a base gaining an __init__ later is
# called from then on.


class Plain:
    def __init__(self, *args, **kwargs):
        super(Plain, self).__init__(*args[1:], **kwargs)
        self.made = True


class Fixed:
    def __init__(self, n=0):
        if n == 0:
            super(Fixed, self).__init__()
        elif n == 1:
            super(Fixed, self).__init__(n)
        elif n == 2:
            super().__init__()
        else:
            super().__init__(n, k=n)
        self.made = n


class Zero:
    def __init__(self, *args):
        super().__init__(*args)
        self.made = True


class Mid(Zero):
    pass


class Leaf(Mid):
    def __init__(self, *args):
        super().__init__(*args)
        super(Mid, self).__init__(*args)


class WithNew:
    def __new__(cls, *args):
        return super().__new__(cls)

    def __init__(self, *args):
        super().__init__(*args)


class Listy(list):
    def __init__(self, *args):
        super().__init__(*args)


def attempt(make, *args, **kwargs):
    try:
        o = make(*args, **kwargs)
        return type(o).__name__, getattr(o, "made", None)
    except TypeError as e:
        return "TypeError", str(e)


def main():
    for _ in range(2):
        print(attempt(Plain), attempt(Plain, 1), attempt(Plain, 1, 2), attempt(Plain, k=1))
        print(attempt(Zero), attempt(Zero, 1), attempt(Leaf), attempt(Leaf, 1))
        print([attempt(Fixed, n) for n in range(4)])
        print(attempt(WithNew), attempt(WithNew, 1), attempt(Listy, (1, 2)), Listy("ab"))
    Mid.__init__ = lambda self, *args: print("Mid.__init__", args)
    print(attempt(Leaf), attempt(Leaf, 3))
    del Mid.__init__
    print(attempt(Leaf))


main()
