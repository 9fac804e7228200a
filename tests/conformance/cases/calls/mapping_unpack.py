# `**` unpacks any mapping: dicts directly, other objects through keys() and __getitem__.
def f(**kw):
    return kw
class M:
    def keys(self):
        return ['a', 'b']
    def __getitem__(self, k):
        return k * 2
print(f(**M()))
print(f(**{'x': 1}, **M()))
try:
    f(**M(), a=1)
except TypeError as e:
    print(e)
try:
    f(**5)
except TypeError as e:
    print(e)
try:
    f(**[1])
except TypeError as e:
    print(e)
class K:
    def keys(self):
        return [1]
    def __getitem__(self, k):
        return k
try:
    f(**K())
except TypeError as e:
    print(e)
def g(a, b):
    return a - b
print(g(**M()) if False else g(**{'a': 5, 'b': 2}))
print(dict(**{'a': 1}))
