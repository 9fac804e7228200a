from typing import Any
class X(Any):
    pass
print(X.mro(), repr(X), type(X).__name__)
x = X()
print(isinstance(x, X), repr(Any))
try:
    Any()
except TypeError as e:
    print("TypeError", e)
class Y(X):
    def hello(self):
        return "hi"
print(Y().hello(), Y.mro())
