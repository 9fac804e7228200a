# asyncio against the host: cancel requests counted and taken back while a task goes on, the
# current task and the loop's tasks, and the loop functions' own argument errors.
import asyncio
async def stubborn(log):
    for i in range(3):
        try:
            await asyncio.sleep(1)
        except asyncio.CancelledError as e:
            log.append(('caught', e.args, asyncio.current_task().cancelling()))
    return 'done'
async def main():
    log = []
    t = asyncio.create_task(stubborn(log))
    await asyncio.sleep(0)
    print(t.cancel('a'), t.cancelling())
    await asyncio.sleep(0)
    print(t.cancelling(), t.uncancel(), t.cancel(), t.cancel(), t.cancelling())
    print(await t, t.cancelling(), t.cancelled(), log)
    f = asyncio.Future()
    f.add_done_callback(lambda fut: print('cb', fut.result()))
    f.set_result(5)
    print(f.remove_done_callback(print))
    await asyncio.sleep(0)
    w = asyncio.create_task(asyncio.wait_for(asyncio.sleep(10), 0.5))
    await asyncio.sleep(0)
    try:
        await w
    except asyncio.TimeoutError:
        print('timeout', w.cancelling())
    g = asyncio.gather(asyncio.sleep(1), asyncio.sleep(2))
    await asyncio.sleep(0)
    print(g.cancel(), g.cancelled())
    try:
        await g
    except asyncio.CancelledError:
        print('gather cancelled', g.cancelled())
    loop = asyncio.get_running_loop()
    me = asyncio.current_task()
    other = asyncio.create_task(asyncio.sleep(1))
    print(loop is asyncio.get_event_loop(), me is asyncio.current_task(loop), me.get_loop() is loop)
    print(sorted(t is me or t is other for t in asyncio.all_tasks()), len(asyncio.all_tasks(loop)))
    other.cancel()
    seen = []
    f = loop.create_future()
    f.add_done_callback(lambda fut: seen.append(asyncio.current_task()))
    f.set_result(None)
    await asyncio.sleep(0)
    print(seen, asyncio.current_task(-1), asyncio.all_tasks([]))
    for call in (lambda: asyncio.get_running_loop(1), lambda: asyncio.get_event_loop(x=1),
                 lambda: asyncio.current_task(1, 2), lambda: asyncio.all_tasks(bogus=1)):
        try:
            call()
        except TypeError as e:
            print(e)


asyncio.run(main())
for call in (asyncio.get_running_loop, asyncio.current_task, asyncio.all_tasks,
             asyncio.get_event_loop):
    try:
        call()
    except RuntimeError as e:
        print(e)


# The loop's handles and the gathering future, as CPython names and shows them.
async def handles():
    loop = asyncio.get_running_loop()
    h = loop.call_soon(print, 1, 'x')
    t = loop.call_later(5, print)
    u = loop.call_at(loop.time() + 10, len, [1])
    print(h, type(h), type(t), u.when() > t.when(), h.cancelled())
    h.cancel(); t.cancel()
    print(h, repr(t).replace(str(t.when()), 'W'), h.cancelled())
    g = asyncio.gather(asyncio.sleep(0))
    print(type(g), g)
    await g
    u.cancel()
asyncio.run(handles())
