# Raising or throwing what is no exception: the raise statement and a generator's or
# coroutine's throw() word the TypeError differently, as CPython does.
def g():
    yield 1
x = g(); next(x)
for bad in (5, "s", int, None):
    try:
        x.throw(bad)
    except TypeError as e:
        print(e)
    x = g(); next(x)
for bad in (5, "text", int, None):
    try:
        raise bad
    except TypeError as e:
        print(e)
async def co():
    pass
c = co()
try:
    c.throw(5)
except TypeError as e:
    print(e)
c.close()
