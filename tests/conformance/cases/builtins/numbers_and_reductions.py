# abs, round, pow, divmod, sum, min, max, sorted, any, all: results and error messages.
print(abs(-3), abs(-2.5), abs(-0.0), abs(True), abs(3+4j), abs(-(10**30)))
print(abs(-2**63), abs(-2**63 + 1), abs(2**63 - 1), abs(-7), abs(0), type(abs(-2**63)).__name__)
print(round(2.5), round(3.5), round(2.675, 2), round(1234, -2), round(0.5, None), round(number=1.25, ndigits=1))
print(pow(2, 10), pow(2, -1), pow(3, 4, 5), pow(3, -1, 7), pow(base=2, exp=5), pow(2, 3, None))
print(divmod(7, 2), divmod(-7, 2), divmod(7.5, 2), divmod(-7, 2.0), divmod(10**20, 7))
print(sum([1, 2, 3]), sum([0.1] * 10), sum([], -0.0), sum([[1], [2]], []), sum((1, 2), start=10), sum([1, 2.5]))
print(min(3, 1, 2), max([3, 1, 2]), min('bca'), max([], default=None), max([1, -3, 2], key=abs), min([1, 2], key=None))
print(max([(1, 'a'), (1, 'b')], key=lambda p: p[0]), min([2, 1, 1.0]), max(1, 1.0))
print(sorted([3, 1, 2]), sorted('cab', reverse=True), sorted([-3, 1, 2], key=abs), sorted({3: 1, 1: 2}, key=None))
print(any([]), all([]), any([0, '', 3]), all([1, 0]), any(x for x in [0]) if False else None)
for f in [lambda: abs('a'), lambda: abs(), lambda: round('a'), lambda: round(1.5, 'x'), lambda: round(1, 2, 3),
          lambda: round(1.5, number=2), lambda: round(), lambda: round(1, foo=2), lambda: pow(2), lambda: pow('a', 2),
          lambda: pow(2.0, 3, 5), lambda: pow(2, 3, 0), lambda: divmod(1, 0), lambda: divmod(1, 'a'), lambda: divmod(1j, 1),
          lambda: divmod(1), lambda: sum(), lambda: sum(['a'], ''), lambda: sum([b'a'], b''), lambda: sum([1], foo=2),
          lambda: sum([1], 2, start=3), lambda: sum([1, 'a']), lambda: min(), lambda: max([]), lambda: min(1, 2, default=0),
          lambda: min([1], foo=1), lambda: min(1), lambda: max([1, 'a']), lambda: sorted(), lambda: sorted([1], foo=1),
          lambda: sorted([1], reverse=None), lambda: sorted([1, 'a']), lambda: any(), lambda: all(1), lambda: abs(1, 2)]:
    try:
        print(f())
    except Exception as e:
        print(type(e).__name__, e)
