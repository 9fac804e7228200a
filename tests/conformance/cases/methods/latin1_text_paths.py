# Case mapping, predicates, repr, count and hash over every Latin-1 character and its
# neighbours: the paths that answer Latin-1 text from tables, and the general ones beside them.
latin1 = ''.join(chr(c) for c in range(256))
mixed = latin1 + 'ǅǆǄΣσςΐﬁ\U0001d400\U00010428' + latin1
for name in ['upper', 'lower', 'casefold', 'title', 'swapcase', 'capitalize']:
    print(name, [ord(c) for c in getattr(mixed, name)()])
for name in ['isalpha', 'isdigit', 'isdecimal', 'isnumeric', 'isalnum', 'isspace',
             'isprintable', 'isupper', 'islower', 'istitle']:
    print(name, ''.join('1' if getattr(c, name)() else '0' for c in latin1),
          getattr(latin1[128:], name)(), getattr('', name)())
print(repr(latin1))
print(repr(mixed * 50)[-300:], len(repr(mixed * 500)))
print(ascii(latin1))
print('ß'.upper(), 'ǅ'.title(), 'ǆa'.title(), 'ΑΣ'.lower(), 'ΑΣ Σ'.lower(), 'aΣb'.lower())
print('ÿ'.upper(), 'µ'.upper(), 'ÉÀ'.swapcase(), 'éé éé'.title(), "é'é".title())
text = 'é' * 3000 + 'a' + 'éa' * 700
print(text.count('é'), text.count('a'), text.count('éa'), text.count('é', 5, 2500),
      'ü\U0001d400ü'.count('\U0001d400'), ('\U0001d400' * 2000).count('\U0001d400'))
print(text.replace('é', 'ab').count('ab'), text.replace('éa', '', 300).count('a'))
for s in ['', 'é', 'é' * 7, 'é' * 8, 'é' * 9, 'é' * 64, 'é' * 65, latin1, latin1 * 9, 'ā' * 33,
          '\U0001d400' * 17, 'aé' * 1000]:
    print(len(s), hash(s))
for fillc in [' ', 'ü', '\U0001d400']:
    padded = ['é' * 5, 'ab'][len(fillc) % 2].center(3001, fillc)
    print(len(padded), padded.count(fillc), padded[1498:1503], 'x'.ljust(2050, fillc)[-2:],
          ''.rjust(1, fillc) == fillc)
