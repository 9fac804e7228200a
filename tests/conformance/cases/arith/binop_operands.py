# Binary operators whose operands are no numbers, read from locals: the left operand keeps the
# value it had before the right one ran (`:=` rebinding it), user methods on either side, and
# their failures.


class V:
    def __init__(self, x):
        self.x = x

    def __add__(self, other):
        return V(self.x + (other.x if isinstance(other, V) else other))

    def __rsub__(self, other):
        return V(other - self.x)

    def __repr__(self):
        return f'V({self.x})'


class Nope:
    pass


def run():
    a, b = V(1), V(2)
    s, t = 'ab', 'cd'
    print(a + b, a + 1, 5 - a, s + t, (1, 2) + (3,), [1] * 2)
    print(a + (a := V(10)), a)
    x = 'left'
    print(x + (x := 'right'), x)
    n = Nope()
    for left, right in [(n, 1), (1, n), (a, 'z'), (s, 1)]:
        try:
            print(left + right)
        except TypeError as e:
            print('TypeError', e)
    try:
        print(unbound + 1)
    except NameError as e:
        print(type(e).__name__, e)
    unbound = 0
    return unbound


for _ in range(3):
    run()
