# Every ASCII character as the first and as a later character of an identifier.
print([c for c in map(chr, range(128)) if c.isidentifier()])
print([c for c in map(chr, range(128)) if ('a' + c).isidentifier()])
print(('x' * 10**6 + '_9').isidentifier(), ('x' * 10**6 + '-').isidentifier(), '9x'.isidentifier())
