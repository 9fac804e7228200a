# random over a table of normal, edge and error arguments for every function, under several
# seeds of every kind, drawn from the module and from a Random instance alike.
import random
from fractions import Fraction
calls = [
    ('random', ()), ('getrandbits', (0,)), ('getrandbits', (1,)), ('getrandbits', (33,)), ('getrandbits', (64,)), ('getrandbits', (100,)),
    ('getrandbits', (-1,)), ('getrandbits', (True,)), ('getrandbits', ('3',)),
    ('randrange', (10,)), ('randrange', (0,)), ('randrange', (-5,)), ('randrange', (2**64,)), ('randrange', (3, 10)), ('randrange', (10, 3)),
    ('randrange', (0, 100, 7)), ('randrange', (100, 0, -7)), ('randrange', (0, 10, 0)), ('randrange', (0, 10, -1)), ('randrange', (10.0,)),
    ('randrange', (2, 10.0)), ('randrange', (2, 10, 2.0)), ('randrange', (10.5,)), ('randrange', ('a',)), ('randrange', (True,)),
    ('randrange', (-2**70, 2**70)), ('randint', (1, 1)), ('randint', (5, 1)), ('randint', (0, 2**63 - 1)), ('randint', (1.0, 3)),
    ('choice', ([1, 2, 3],)), ('choice', ('abc',)), ('choice', (range(10**20),)), ('choice', ([],)), ('choice', ({1: 2},)), ('choice', (5,)),
    ('sample', (range(100), 5)), ('sample', ([1, 2, 3], 3)), ('sample', ([1, 2, 3], 4)), ('sample', ([1, 2, 3], -1)), ('sample', ({1, 2}, 1)),
    ('sample', ('abcdef', 2)), ('sample', (range(10**9), 3)), ('sample', (['a', 'b'], 3)), ('sample', ([1, 2], 1.0)),
    ('uniform', (1, 2)), ('uniform', (2, -1)), ('uniform', (Fraction(1), 2)), ('uniform', (0, float('inf'))),
    ('triangular', ()), ('triangular', (0, 10, 9)), ('triangular', (1, 1)), ('triangular', (0, 1, 5)),
    ('normalvariate', ()), ('normalvariate', (10, 0)), ('lognormvariate', (0, 1)), ('expovariate', (1.5,)), ('expovariate', (0,)),
    ('vonmisesvariate', (1, 0)), ('vonmisesvariate', (1, 4)), ('gammavariate', (0.5, 1)), ('gammavariate', (1, 2)), ('gammavariate', (3, 2)),
    ('gammavariate', (0, 1)), ('betavariate', (2, 3)), ('betavariate', (0.5, 0.5)), ('paretovariate', (3,)), ('weibullvariate', (1, 2)),
    ('gauss', ()), ('gauss', (5, 2)), ('gauss', (0, 0)), ('randbytes', (0,)), ('randbytes', (7,)), ('randbytes', (-1,)),
    ('choices', ('abc',)), ('choices', ('abc', [1, 0, 5])), ('choices', ('abc', None)), ('choices', ('abc',), {'k': 5, 'cum_weights': [1, 2, 3]}),
    ('choices', ('abc', 2)), ('choices', ('abc', [0, 0, 0])), ('choices', ('abc', [1, 2])), ('choices', ([], )), ('choices', ('ab', [1, float('inf')])),
]
for seed in [0, 12345, 2**40, -7, 'text', b'bytes', 3.25]:
    random.seed(seed)
    out = []
    for call in calls:
        name, args = call[0], call[1]
        kwargs = call[2] if len(call) > 2 else {}
        try: out.append(repr(getattr(random, name)(*args, **kwargs)))
        except Exception as e: out.append(type(e).__name__ + ':' + str(e))
    print(seed, out)
    r = random.Random(seed)
    inst = []
    for call in calls:
        name, args = call[0], call[1]
        kwargs = call[2] if len(call) > 2 else {}
        try: inst.append(repr(getattr(r, name)(*args, **kwargs)))
        except Exception as e: inst.append(type(e).__name__ + ':' + str(e))
    print(inst == out)
l = list(range(20)); random.seed(4); random.shuffle(l); print(l)
for bad in [lambda: random.seed([1]), lambda: random.seed({}), lambda: random.shuffle((1, 2)), lambda: random.shuffle('ab'), lambda: random.seed(None), lambda: random.seed(1, version=1), lambda: random.seed('ab', version=1)]:
    try: print(bad())
    except Exception as e: print(type(e).__name__, e)
random.seed('ab', version=1); print(random.random())
random.seed(b'ab', version=1); print(random.random())
