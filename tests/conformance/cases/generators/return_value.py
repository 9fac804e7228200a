# A generator's return value travels in the StopIteration that ends it, whichever way it is
# stepped.
def counted():
    yield 1
    return 42


def early():
    return "early"
    yield


def pair():
    yield
    return (1, 2)


def recover():
    try:
        yield 1
    except ValueError:
        return "handled"


def stop(gen, step=next):
    try:
        step(gen)
    except StopIteration as e:
        return repr(e.value), e.args, repr(e)


g = counted()
print(next(g), stop(g), stop(g))
print(stop(early()), stop(early(), lambda it: it.__next__()), stop(early(), lambda it: it.send(None)))
p = pair()
next(p)
print(stop(p), next(counted(), "unused"), next(early(), "default"))
r = recover()
next(r)
print(stop(r, lambda it: it.throw(ValueError)))


def outer():
    got = yield from counted()
    print("got", got)
    return got + 1


print(list(outer()), stop(iter(outer())))
for item in outer():
    print("item", item)
