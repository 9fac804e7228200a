# seed(a, version) with every kind of seed under every version, from the module and from a
# Random instance alike.
import random
for a in ['ab', b'ab', bytearray(b'ab'), '', 'héllo€𝄞', 5, -5, 2.5, None]:
    for v in [1, 2, 3, 1.0, 2.0]:
        try:
            random.seed(a, version=v); x = random.random()
            r = random.Random(); r.seed(a, version=v)
            print(repr(a), v, x if a is not None else '', x == r.random() if a is not None else '')
        except Exception as e:
            print(repr(a), v, type(e).__name__, e)
