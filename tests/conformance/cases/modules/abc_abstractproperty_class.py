import abc
print(abc.abstractproperty, abc.abstractproperty.mro())
print(abc.abstractproperty.__qualname__, abc.abstractproperty.__module__, abc.abstractproperty.__isabstractmethod__)
print(abc.abstractproperty.__doc__)
class A(abc.ABC):
    @abc.abstractproperty
    def p(self): "pdoc"
print(A.p.__doc__, A.p.__isabstractmethod__, type(A.p).__name__)
print(abc.abstractproperty(None).__isabstractmethod__)
q = A.p.setter(lambda s, v: None); print(type(q), q.__isabstractmethod__)
try: A()
except TypeError as e: print(e)
class B(A):
    @property
    def p(self): return 5
print(B().p, isinstance(A.p, property))
