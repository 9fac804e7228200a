# Names, documentation and receivers of methods, functions and classes.
def t(s, f):
    try:
        print(s, '->', repr(f()))
    except Exception as e:
        print(s, '!!', type(e).__name__, e)
class C:
    "cdoc"
    def m(self):
        "mdoc"
    @staticmethod
    def s():
        pass
    @classmethod
    def k(cls):
        pass
    @property
    def p(self):
        "pdoc"
        return 1
c = C()
t('C.m name', lambda: (C.m.__name__, C.m.__qualname__, C.m.__doc__))
t('c.m', lambda: (c.m.__name__, c.m.__qualname__, c.m.__doc__, c.m.__self__ is c, c.m.__func__ is C.m))
t('C.s', lambda: (C.s.__name__, c.s.__qualname__))
t('C.k', lambda: (C.k.__name__, C.k.__self__ is C, c.k.__func__.__name__))
t('C doc', lambda: (C.__doc__, C.__name__, C.__qualname__, C.__module__))
t('prop', lambda: (C.p.__doc__, C.p.fget.__name__, C.p.fset))
t('c.m eq', lambda: (c.m == c.m, c.m is c.m, C.m is C.m))
t('m defaults', lambda: c.m.__defaults__)
t('module', lambda: (len.__module__ if hasattr(len, '__module__') else 'x'))
t('len name', lambda: (len.__name__, len.__qualname__))
t('exc type name', lambda: (ValueError.__name__, KeyError.__qualname__))
t('call', lambda: c.m.__call__())
t('str meth self', lambda: 'ab'.upper.__self__)
t('builtins module', lambda: (int.__module__, ValueError.__module__, len.__module__))
t('fn module', lambda: t.__module__)
