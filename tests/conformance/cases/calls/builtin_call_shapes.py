# Builtin functions and builtin methods called from function bodies with no argument, one
# positional argument or more: the arguments are read once, a receiver rebound while they run
# keeps the object it named, and the errors are the builtin's own.
def lengths(x):
    return len(x), abs(-len(x)), len([x]), list(), dict(), tuple(x)


print(lengths('abc'), lengths([1, 2]))


def errors():
    out = []
    for call in (lambda: len(5), lambda: len(), lambda: abs('x'), lambda: int('z'),
                 lambda: len(1, 2), lambda: [].pop(), lambda: 'a'.split(1),
                 lambda: {}.get(), lambda: 'a'.startswith()):
        try:
            call()
        except TypeError as e:
            out.append(('TypeError', str(e)))
        except (ValueError, IndexError) as e:
            out.append((type(e).__name__, str(e)))
    return out


for e in errors():
    print(e)


def unbound():
    try:
        len(later)
    except UnboundLocalError as e:
        print(e)
    later = 1


unbound()

xs = [1]


def rebind():
    global xs
    xs = ['new']
    return 2


def methods(s):
    ys = [3]
    ys.append(len(s))
    ys.append((ys := [9]))
    d = {'k': 1}
    xs.append(rebind())
    return (ys, s.split('-'), s.split(sep='-'), s.split(), s.startswith('a'), s.upper(),
            d.get('k'), d.get('z'), d.get('z', 0), ys.pop(), '-'.join(['x', s]))


print(methods('a-b c'), xs)


def pairs(a, b):
    return max(a, b), isinstance(a, int), sorted([b, a], reverse=True), divmod(a, b), 'a' + 'b'


print(pairs(7, 3))


def rebound_operands():
    d = {1: 'old'}
    xs = [5, 6, 7, 8]
    out = [d[(d := {1: 'new'}) and 1], xs[(xs := [1, 2, 3]) and 0:2], xs[len(xs) - 1]]
    ys = [0]
    ys.extend([len(ys), (ys := ['x'])[0]])
    out.append(ys)
    zs = 'a,b'
    out.append(zs.split((zs := 'c;d') and ','))
    return out, zs


print(rebound_operands())


def suspended():
    xs = [1]
    xs.append((yield 'first'))
    k = {'a': 1}
    yield xs, k[(yield 'key')]


g = suspended()
print(next(g), g.send(2), g.send('a'))
