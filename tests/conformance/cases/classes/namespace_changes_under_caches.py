# A class namespace changed after instances exist, read on either side of a listing of
# vars(): the attribute caches follow the entries as deleting and listing move them.
class A:
    pass


for i in range(8):
    setattr(A, "a%d" % i, i)
A.z = "z"
A.y = "y"
a = A()
del A.a0
for i in range(2):
    print(a.z, a.y, A.z, A.y)
    print([k for k in vars(A) if not k.startswith("__")])


class B(A):
    def who(self):
        return "B"


b = B()
for n in range(20):
    setattr(A, "m%d" % n, lambda self, n=n: n)
for n in range(0, 20, 3):
    delattr(A, "m%d" % n)
    print(len([k for k in vars(A) if not k.startswith("__")]), b.who(), b.m1(), getattr(b, "m%d" % n, "absent"), b.m19())
A.who = lambda self: "A"
del B.who
print(b.who(), [getattr(b, "m%d" % n, lambda: None)() for n in range(20)])
