# Values sent in arrive where the yield stands; nothing before a yield runs twice.
calls = []


def f():
    calls.append("f")
    return 100


def adder():
    total = 0
    while True:
        x = f() + (yield total)
        total += x


a = adder()
print(a.send(None), a.send(1), a.send(2), calls)


def pair():
    x = (yield 1) + (yield 2)
    print("pair got", x)
    return x


p = pair()
print(p.__next__(), p.send(10))
try:
    p.send(20)
except StopIteration as e:
    print("returned", e.value, e.args)


def echo():
    received = []
    while len(received) < 3:
        received.append((yield len(received)))
    yield received


e = echo()
print(e.__next__(), e.send("a"), e.send(None), e.send([1]))


def in_args():
    print("args", max((yield "first"), (yield "second")), [(yield "third")])


g = in_args()
print(g.__next__(), g.send(3), g.send(7))
try:
    g.send("x")
except StopIteration:
    print("done")


def fresh():
    yield 1


s = fresh()
try:
    s.send(5)
except TypeError as err:
    print("TypeError", err)
print(s.send(None))
