# The async generator object and its awaitables: asend, athrow, aclose, anext and their errors.
import asyncio


async def ag():
    yield 1
    await asyncio.sleep(0)
    yield 2


async def catcher():
    while True:
        try:
            yield 'v'
        except ValueError as e:
            print('caught', repr(e), e.args)


def attempt(label, thunk):
    try:
        print(label, thunk())
    except BaseException as e:
        print(label, type(e).__name__, e)


async def attempt_await(label, make):
    try:
        print(label, await make())
    except BaseException as e:
        print(label, type(e).__name__, e, repr(e.__cause__) if e.__cause__ else '')


async def main():
    g = ag()
    print(type(g).__name__, g.__name__, g.__qualname__, g.ag_running)
    print(repr(g).startswith('<async_generator object ag at 0x'))
    print([type(a).__name__ for a in (g.__anext__(), g.asend(None), g.athrow(ValueError), g.aclose())])
    print(g.__aiter__() is g, aiter(g) is g)
    step = g.asend(None)
    print(await step)
    await attempt_await('reuse', lambda: step)
    print(await g.asend(5))
    await attempt_await('end', g.__anext__)
    await attempt_await('end again', lambda: anext(g))
    print(await anext(g, 'default'))
    print(await g.aclose(), await g.athrow(ValueError))

    fresh = ag()
    await attempt_await('athrow fresh', lambda: fresh.athrow(ValueError('x')))
    print(await fresh.aclose())

    c = catcher()
    print(await anext(c))
    print(await c.athrow(ValueError('boom')))
    print(await c.athrow(ValueError, 'x'))
    print(await c.asend(7))
    print(await c.athrow(ValueError, ('a', 'b')))
    await c.aclose()
    print(await anext(c, 'closed'))

    async def ignores_exit():
        try:
            yield 1
        except GeneratorExit:
            yield 2
    i = ignores_exit()
    await anext(i)
    await attempt_await('ignored exit', i.aclose)

    async def raises_stop_async():
        raise StopAsyncIteration
        yield
    async def raises_stop():
        raise StopIteration
        yield
    await attempt_await('stop async', lambda: anext(raises_stop_async()))
    await attempt_await('stop', lambda: anext(raises_stop()))

    attempt('anext int', lambda: anext(1))
    attempt('aiter int', lambda: aiter(1))
    attempt('anext 3 args', lambda: anext(g, 1, 2))
    attempt('aiter 0 args', lambda: aiter())
    attempt('asend no arg', lambda: ag().asend())
    attempt('aclose arg', lambda: ag().aclose(1))
    await attempt_await('athrow no arg', lambda: ag().athrow())
    await attempt_await('athrow int', lambda: ag().athrow(5))
    try:
        for x in ag():
            pass
    except TypeError as e:
        print('sync for', e)

    # Driven by hand, as a task would.
    d = ag()
    s = d.asend(None)
    try:
        s.send(None)
    except StopIteration as e:
        print('first item', e.value)
    attempt('step reused', lambda: s.send(None))
    attempt('non-None first', lambda: ag().asend(1).send(None))
    print(ag().asend(None).close())

    async def slow():
        try:
            yield 1
            await asyncio.sleep(1)
            yield 2
        finally:
            print('slow finally')
    r = slow()
    await anext(r)
    t = asyncio.ensure_future(anext(r))
    await asyncio.sleep(0)
    print('running', r.ag_running)
    await attempt_await('anext running', lambda: anext(r))
    await attempt_await('aclose running', r.aclose)
    await attempt_await('athrow running', lambda: r.athrow(ValueError))
    print(await t, r.ag_running)
    print(await r.aclose())


asyncio.run(main())
