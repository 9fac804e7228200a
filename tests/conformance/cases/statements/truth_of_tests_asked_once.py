# A test made of and/or (and not over them) asks each operand's truth once, as CPython's jumps
# do; the value of and/or asks it as the value form does.
class B:
    def __init__(self, name, truth):
        self.name, self.truth = name, truth

    def __bool__(self):
        print('bool', self.name)
        return self.truth


f, t = B('f', False), B('t', True)


def tests():
    if f and t:
        print('no')
    if t and f:
        print('no')
    if f or t:
        print('if or')
    if not (f and t):
        print('not and')
    if not not (t or f):
        print('not not or')
    if (f or t) and (t and f):
        print('no')
    n = 0
    while t and n < 2:
        n += 1
    assert t or f
    print('ifexp', 'yes' if f or t else 'no')
    print([i for i in range(2) if f or t])
    print(list(i for i in range(2) if t and f))
    print(sum(1 for i in range(2) if not (f and t)))
    x = f and t
    print('value', x.name)
    y = not (f and t)
    print('not value', y)
    z = (f or t) or f
    print('or value', z.name)


tests()
print('-- module level')
if f and t:
    print('no')
if not (f or t):
    print('no')
k = 0
while f or k < 1:
    k += 1
print([i for i in range(2) if t and f])
print('v', not (t and f))
