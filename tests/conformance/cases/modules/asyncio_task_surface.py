# asyncio futures and tasks against the host: the methods' argument errors, cancellation
# counts, reprs of futures (results shortened, callbacks named), the loop made outside a run
# before the first one and refused after it.
import asyncio

before = asyncio.Future()
print(before, before.get_loop() is asyncio.Future().get_loop(), asyncio.gather())
implicit = before.get_loop()


async def early(x):
    await asyncio.sleep(0.5)
    return x


print(implicit, implicit.run_until_complete(early(3)))


async def child():
    await asyncio.sleep(1)
    return 3


async def main():
    f = asyncio.Future()
    t = asyncio.create_task(child())
    print(f.get_loop(), f.get_loop() is implicit)
    for loop in (implicit, f.get_loop()):
        try:
            loop.run_until_complete(early(1))
        except RuntimeError as e:
            print(e)
    calls = [
        ('f.result(1)', lambda: f.result(1)),
        ('f.exception(x=1)', lambda: f.exception(x=1)),
        ('f.done(1)', lambda: f.done(1)),
        ('f.cancelled(1)', lambda: f.cancelled(1)),
        ('f.get_loop(1)', lambda: f.get_loop(1)),
        ('f.cancel(1, 2)', lambda: f.cancel(1, 2)),
        ('f.cancel(bogus=1)', lambda: f.cancel(bogus=1)),
        ('f.cancel(msg=1, x=2)', lambda: f.cancel(msg=1, x=2)),
        ('f.set_result()', lambda: f.set_result()),
        ('f.set_result(1, 2)', lambda: f.set_result(1, 2)),
        ('f.set_result(result=1)', lambda: f.set_result(result=1)),
        ('f.set_exception()', lambda: f.set_exception()),
        ('f.set_exception(1)', lambda: f.set_exception(1)),
        ('f.set_exception(int)', lambda: f.set_exception(int)),
        ('f.set_exception(StopIteration)', lambda: f.set_exception(StopIteration)),
        ('f.add_done_callback()', lambda: f.add_done_callback()),
        ('f.add_done_callback(1, 2)', lambda: f.add_done_callback(1, 2)),
        ('f.add_done_callback(len, bogus=1)', lambda: f.add_done_callback(len, bogus=1)),
        ('f.remove_done_callback()', lambda: f.remove_done_callback()),
        ('f.remove_done_callback(fn=len)', lambda: f.remove_done_callback(fn=len)),
        ('t.get_name(1)', lambda: t.get_name(1)),
        ('t.set_name()', lambda: t.set_name()),
        ('t.set_name(1, 2)', lambda: t.set_name(1, 2)),
        ('t.get_coro(1)', lambda: t.get_coro(1)),
        ('t.cancelling(1)', lambda: t.cancelling(1)),
        ('t.uncancel(1)', lambda: t.uncancel(1)),
        ('t.get_stack(1)', lambda: t.get_stack(1)),
        ('t.get_stack(bogus=1)', lambda: t.get_stack(bogus=1)),
        ('t.print_stack(1)', lambda: t.print_stack(1)),
        ('t.print_stack(bogus=1)', lambda: t.print_stack(bogus=1)),
        ('t.cancel(1, 2)', lambda: t.cancel(1, 2)),
        ('t.set_result(1)', lambda: t.set_result(1)),
        ('t.set_result()', lambda: t.set_result()),
        ('t.set_exception(1)', lambda: t.set_exception(1)),
        ('t.set_exception()', lambda: t.set_exception()),
        ('t.result(1)', lambda: t.result(1)),
        ('t.result()', lambda: t.result()),
        ('t.exception()', lambda: t.exception()),
        ('t.get_loop(1)', lambda: t.get_loop(1)),
        ('t.done(1)', lambda: t.done(1)),
        ('t.remove_done_callback()', lambda: t.remove_done_callback()),
    ]
    for label, thunk in calls:
        try:
            print(label, 'OK', thunk())
        except BaseException as e:
            print(label, 'ERR', type(e).__name__ + ':', e)

    print(t.get_loop() is f.get_loop(), type(t.get_stack()))
    await asyncio.sleep(0)
    print(t.cancelling(), t.cancel(), t.cancelling(), t.cancel('again'), t.cancelling())
    print(t.uncancel(), t.uncancel(), t.uncancel(), t.cancelling())
    try:
        await t
    except asyncio.CancelledError as e:
        print('cancelled', e.args, t.cancelled(), t.cancel(), t.cancelling())

    f.add_done_callback(len)
    print(f)
    f.add_done_callback(print)
    print(f)
    f.add_done_callback(repr)
    f.add_done_callback(print)
    print(f)
    f.set_result(list(range(100)))
    print(f)
    for result in ['x' * 100, 'short', 10**50, (1,), (), {'b': 1, 'a': [1, [2, [3, [4, [5, [6, [7]]]]]]]},
                   dict.fromkeys(range(9)), set(range(9)), frozenset(), set(), 2.5, None,
                   list(range(6)), list(range(7))]:
        g = asyncio.Future()
        g.set_result(result)
        print(g)
    for state in ('set_result', 'set_exception'):
        try:
            getattr(f, state)(ValueError())
        except asyncio.InvalidStateError as e:
            print(state, e)
    g = asyncio.Future()
    g.set_exception(KeyError)
    print(g, repr(g.exception()))
    g = asyncio.Future()
    g.cancel('why')
    print(g, g.cancelled())
    waiter = asyncio.Future()
    waiter.set_result(1)
    print(await waiter)
    try:
        asyncio.gather([1, 2])
    except TypeError as e:
        print(e)
    try:
        await before
    except RuntimeError as e:
        print(type(e).__name__, 'attached to a different loop' in str(e))


asyncio.run(main())
print(implicit)
for make in (asyncio.Future, asyncio.gather, lambda: asyncio.Task(child())):
    try:
        make()
    except RuntimeError as e:
        print(e)
print(asyncio.Future[int], asyncio.Task[str], asyncio.Future[int].__origin__ is asyncio.Future)
