# getstate and setstate: the words, the position and the value gauss keeps come back as they
# were, and malformed states are refused.
import random
random.seed(11)
s = random.getstate(); print(s[0], len(s[1]), s[1][-1], s[1][:3], s[2])
a = [random.random() for _ in range(3)]
random.setstate(s); print(a == [random.random() for _ in range(3)])
random.gauss(); t = random.getstate(); print(t[2])
g = random.gauss(); random.setstate(t); print(g == random.gauss())
for bad in [(2, s[1], None), (3, s[1][:10], None), (3, s[1][:-1] + (700,), None), 'x', (3,), (4, s[1], None)]:
    try: random.setstate(bad); print('ok', random.random())
    except Exception as e: print(type(e).__name__, e)
