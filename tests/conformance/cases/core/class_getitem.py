# Classes subscripted through __class_getitem__.
class C:
    def __class_getitem__(cls, item):
        return (cls.__name__, item)
print(C[5], C[int, str])
class D(C):
    pass
print(D['x'])
try:
    class E: pass
    E[1]
except TypeError as e:
    print(e)
