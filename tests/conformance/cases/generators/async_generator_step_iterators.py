# The awaitables of asend/athrow/__anext__/aclose are iterators: next(), iter() and for step them as CPython does.
import asyncio
async def ag():
    try:
        yield 1
        yield 2
    finally:
        pass
g = ag()
for name, aw in [('asend', g.asend(None)), ('athrow', g.athrow(ValueError)), ('anext', g.__anext__()), ('aclose', g.aclose())]:
    print(name, type(aw).__name__)
    try: next(aw)
    except Exception as e: print(' next', type(e).__name__, e)
    try: iter(aw)
    except Exception as e: print(' iter', type(e).__name__, e)
    try:
        for x in aw: print(' got', x)
    except Exception as e: print(' for', type(e).__name__, e)
    print(' hasattr', hasattr(aw, '__await__'), hasattr(aw, 'send'), hasattr(aw, 'throw'), hasattr(aw, 'close'), hasattr(aw, '__next__'), hasattr(aw, '__iter__'))
    try:
        it = aw.__await__()
        print(' await', type(it).__name__, it is aw)
    except Exception as e: print(' await', type(e).__name__, e)
    aw.close()
g2 = ag()
print(g2.ag_running, g2.ag_await, g2.__name__, g2.__qualname__)
aw = g2.asend(None)
try: print(aw.send(None))
except StopIteration as e: print('stop', e.value)
try: aw.send(None)
except Exception as e: print(type(e).__name__, e)
aw = g2.__anext__()
try: aw.send(5)
except StopIteration as e: print('stop', e.value)
except Exception as e: print(type(e).__name__, e)
aw = g2.athrow(KeyError('k'))
try: aw.send(None)
except Exception as e: print(type(e).__name__, e)
print(g2.ag_running)
aw = g2.asend(None)
try: aw.send(None)
except Exception as e: print(type(e).__name__, e)
async def ag3():
    await asyncio.sleep(0)
    yield 1
async def main():
    g = ag3()
    aw = g.__anext__()
    print(g.ag_await, g.ag_running)
    print(await aw)
    print(g.ag_await)
asyncio.run(main())
