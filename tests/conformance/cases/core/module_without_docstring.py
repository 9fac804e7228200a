# Without a docstring `__doc__` is None; a string that is not the first statement is none.
x = 1
"""Not a docstring."""
print(__doc__)
print((lambda: __doc__)())
