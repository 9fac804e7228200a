class A:
    def __init__(self):
        super().__init__()


class A2:
    def __init__(self):
        super().__init__(1)


A()
try:
    A2()
except TypeError as e:
    print("TypeError:", e)


class E(Exception):
    def __init__(self, code, msg):
        super().__init__(msg)
        self.code = code


e = E(1, "boom")
print(e.args, e.code, str(e), repr(e))
try:
    raise E(2, "bad")
except E as caught:
    print(caught.code, caught)


class R:
    def __init__(self, v):
        self.v = v

    def __repr__(self):
        return "R(" + repr(self.v) + ")"


class S(R):
    def __str__(self):
        return "S:" + str(self.v)


print(R(1), str(R("x")), [R(2), S(3)], S(4), f"{R(5)}", repr(S(6)))


class F(Exception):
    def __str__(self):
        return "custom"


print(F("a"), repr(F("a")))


class Bad:
    def __repr__(self):
        return 1


for fn in (repr, str):
    try:
        fn(Bad())
    except TypeError as e:
        print("TypeError:", e)


class K:
    @classmethod
    def create(cls):
        return cls.__name__


class K2(K):
    @classmethod
    def create(cls):
        return "K2+" + super().create()


print(K2.create(), K2().create())
