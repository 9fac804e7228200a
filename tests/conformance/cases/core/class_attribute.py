# Reading __class__ gives the value's type.
class C:
    pass
c = C()
print((1).__class__, [].__class__, c.__class__ is C, ValueError('x').__class__, C.__class__, int.__class__, len.__class__)
print((1).__class__('5'), getattr('a', '__class__'), hasattr(c, '__class__'), True.__class__)
def f(): pass
print(f.__class__, (lambda: 0).__class__, f.__name__.__class__)
