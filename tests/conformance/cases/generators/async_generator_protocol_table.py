# asend/athrow/aclose/anext through asyncio: values, ends, ag_running, refusals.
import asyncio
async def ag():
    try:
        x = yield 1
        print('got', x)
        yield 2
    except ValueError:
        yield 'caught'
    finally:
        print('fin')
async def main():
    g = ag()
    print(await g.asend(None))
    print(await g.asend('hello'))
    print(await g.athrow(ValueError))
    try: await g.athrow(KeyError('k'))
    except KeyError as e: print('KE', e)
    print(await g.aclose())
    try: await g.__anext__()
    except StopAsyncIteration: print('done')
    g2 = ag()
    try: await g2.asend(5)
    except TypeError as e: print(e)
    print(await anext(g2), await anext(g2, 'default'))
    await g2.aclose()
    print(await anext(g2, 'default'))
    try: await anext(g2)
    except StopAsyncIteration: print('stop')
    try: anext(5)
    except TypeError as e: print(e)
    try: aiter(5)
    except TypeError as e: print(e)
    print([x async for x in ag()])
    g3 = ag()
    await g3.asend(None)
    aw1 = g3.asend(None)
    print(g3.ag_running)
    print(await aw1, g3.ag_running)
    await g3.aclose()
    async def bad():
        try:
            yield 1
        finally:
            yield 2
    b = bad()
    await b.asend(None)
    try: await b.aclose()
    except RuntimeError as e: print(e)
    print(type(ag()).__name__, type(ag().asend(None)).__name__, type(ag().athrow(ValueError)).__name__)
    print(repr(ag())[:30].split(' at ')[0])
asyncio.run(main())
