# Unpacking pulls at most one item more than it has targets.
def gen():
    for i in range(10):
        print('pull', i)
        yield i
try:
    a, b = gen()
except ValueError as e:
    print(e)
g = gen()
try:
    a, b = g
except ValueError as e:
    print(e, g.send(None))
def endless():
    n = 0
    while True:
        n += 1
        yield n
first, second, *_ = [1, 2, 3]
try:
    x, y = endless()
except ValueError as e:
    print(e)
