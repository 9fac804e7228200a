# gi_running, gi_suspended and gi_yieldfrom through a generator's life, and the cr_ forms.


def outer():
    print("inside", gen.gi_running, gen.gi_suspended)
    yield 1
    yield from inner()
    yield 3


def inner():
    yield 2


gen = outer()
print(gen.gi_running, gen.gi_suspended, gen.gi_yieldfrom)
next(gen)
print(gen.gi_running, gen.gi_suspended, gen.gi_yieldfrom)
next(gen)
print(gen.gi_running, gen.gi_suspended, type(gen.gi_yieldfrom).__name__,
      gen.gi_yieldfrom.__name__)
next(gen)
print(gen.gi_yieldfrom)
for _ in gen:
    pass
print(gen.gi_running, gen.gi_suspended, gen.gi_yieldfrom)

squares = (i * i for i in range(3))
print(squares.gi_running, squares.gi_suspended)
next(squares)
print(squares.gi_running, squares.gi_suspended)
squares.close()
print(squares.gi_running, squares.gi_suspended)


async def job():
    return 1


c = job()
print(c.cr_running, c.cr_suspended)
try:
    c.send(None)
except StopIteration as stop:
    print("returned", stop.value)
print(c.cr_running, c.cr_suspended)
