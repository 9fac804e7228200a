// asyncio: the event loop, futures and tasks, written in the sandboxed language. The loop is
// cooperative and keeps a virtual clock, never the host's. The clock moves three ways: by the
// work the run does, each operation charged counting as WORK_SECONDS (about what CPython spends
// on one), so a timer whose deadline passes while tasks keep running fires between two passes
// over the ready callbacks as CPython's would; by PASS_SECONDS for each pass that runs
// callbacks, what a pass of a loop costs beyond the callbacks' own work (CPython's takes a few
// µs of real time; this is some times that, so that a task polling with `sleep(0)` sees a
// 10 ms timer fire within about two hundred passes, a few tens of thousands of operations);
// and, when no callback is ready, by a jump to the earliest timer instead of a wait, so
// `sleep` orders tasks by deadline and costs no real time. All three are deterministic.
// Pending parallel tool results are the loop's only real waits: a task awaiting one waits on a
// future that the loop completes once the host call has ended.
#include "eval/modules/asyncio_mod.hpp"

#include <vector>

#include "eval/functions/call.hpp"
#include "eval/functions/generators.hpp"
#include "eval/modules/library/library_source.hpp"
#include "eval/modules/module.hpp"
#include "eval/modules/modules.hpp"
#include "eval/typing/generic_alias.hpp"
#include "objects/dict_body.hpp"
#include "objects/list_body.hpp"
#include "objects/str_object.hpp"
#include "runtime/state.hpp"
#include "tools/lazy_proxy.hpp"
#include "tools/resolver.hpp"

namespace quorvane::eval::modules {

namespace {

// Serves asyncio from four Python libraries held as text, each turned into live functions only
// when something needs it. A read of a public name enters at asyncio_constant, which picks the
// gather group, the task group or the main dict that exports makes and keeps. The two groups are
// built from members of that dict, so they share its classes and its `running` cell. The Python
// loop calls back into six C++ helpers for tool results, operation counts, open generators and
// texts. asyncio_tool_future, asyncio_first_step and asyncio_finalize let C++ code call underscore
// members of the same dict.
const library::LibrarySource MAKE_ASYNCIO = R"(
def make_asyncio(poll_tools, open_asyncgens, operations, generic_alias, text, waits):
    import heapq

    WORK_SECONDS = 50e-9
    PASS_SECONDS = 50e-6

    class CancelledError(BaseException):
        __module__ = 'asyncio.exceptions'

    class InvalidStateError(Exception):
        __module__ = 'asyncio.exceptions'

    running = [None]
    task_counter = [0]
    # The loop CPython's get_event_loop() makes outside a run until the first asyncio.run
    # sets one: futures and tasks may be made on it, though nothing ever drives it.
    implicit = [None]
    loop_set = [False]

    def no_loop():
        return RuntimeError('no running event loop')

    def running_loop():
        loop = running[0]
        if loop is None:
            raise no_loop()
        return loop

    # CPython's get_event_loop(): the running loop, else the implicit one, which a run ends.
    def current_loop():
        loop = running[0]
        if loop is not None:
            return loop
        if implicit[0] is None:
            if loop_set[0]:
                raise RuntimeError("There is no current event loop in thread 'MainThread'.")
            implicit[0] = Loop()
        return implicit[0]

    def loop_given(loop):
        if loop is None:
            return current_loop()
        if not isinstance(loop, Loop):
            raise AttributeError(f"'{type(loop).__name__}' object has no attribute 'get_debug'")
        return loop

    # An async generator's awaitables count as coroutines, as collections.abc.Coroutine takes them.
    COROUTINE_TYPES = ('coroutine', 'async_generator_asend', 'async_generator_athrow',
                       'anext_awaitable')

    def is_coroutine(value):
        return type(value).__name__ in COROUTINE_TYPES

    class Handle:
        __module__ = 'asyncio.events'

        def __init__(self, callback, args):
            self._callback = callback
            self._args = args
            self._cancelled = False

        def __repr__(self):
            return text('handle_repr')(self)

        # As CPython's, a cancelled handle lets its callback go.
        def cancel(self):
            if not self._cancelled:
                self._cancelled = True
                self._callback = None
                self._args = None

        def cancelled(self):
            return self._cancelled

    class TimerHandle(Handle):
        __module__ = 'asyncio.events'

        def __init__(self, when, callback, args):
            Handle.__init__(self, callback, args)
            self._when = when

        def when(self):
            return self._when

    # Named as the loop CPython makes on Linux.
    class Loop:
        __module__ = 'asyncio.unix_events'
        __qualname__ = '_UnixSelectorEventLoop'

        def __init__(self):
            self._ready = []
            self._timers = []
            self._tool_waits = []
            self._clock = 0.0
            self._work_seen = operations()
            self._sequence = 0
            self._stopping = False
            # The tasks not done yet, by id, as CPython's weak set of tasks keeps them, and the
            # one whose step runs.
            self._tasks = {}
            self._current = None
            self._closed = False
            self._running = False

        def __repr__(self):
            return (f'<{type(self).__name__} running={self._running} '
                    f'closed={self._closed} debug=False>')

        def time(self):
            return self._clock

        def call_soon(self, callback, *args):
            handle = Handle(callback, args)
            self._ready.append(handle)
            return handle

        def call_later(self, delay, callback, *args):
            return self.call_at(self._clock + delay, callback, *args)

        def call_at(self, when, callback, *args):
            handle = TimerHandle(when, callback, args)
            self._sequence += 1
            heapq.heappush(self._timers, (when, self._sequence, handle))
            return handle

        def create_future(self):
            return new_future(Future, self)

        def create_task(self, coro, *, name=None):
            return new_task(coro, self, name)

        def _wake_tools(self, block):
            ready = poll_tools([proxy for proxy, future in self._tool_waits], block)
            waiting = []
            for (proxy, future), done in zip(self._tool_waits, ready):
                if not done:
                    waiting.append((proxy, future))
                elif not future.done():
                    future.set_result(None)
            self._tool_waits = waiting

        # The ready callbacks are handles, and tasks whose next step only resumes the coroutine:
        # the loop alone sees those, so they need no handle of their own.
        def _run_once(self):
            work = operations()
            self._clock += (work - self._work_seen) * WORK_SECONDS
            self._work_seen = work
            if self._tool_waits:
                self._wake_tools(not self._ready and not self._stopping)
            timers = self._timers
            if timers:
                # Idle, the clock jumps to the first timer not cancelled; cancelled ones are
                # dropped there, or once due.
                if not self._ready and not self._stopping and not self._tool_waits:
                    while timers and timers[0][2]._cancelled:
                        heapq.heappop(timers)
                    if timers and timers[0][0] > self._clock:
                        self._clock = timers[0][0]
                while timers and timers[0][0] <= self._clock:
                    handle = heapq.heappop(timers)[2]
                    if not handle._cancelled:
                        self._ready.append(handle)
            ready = self._ready
            if ready:
                self._clock += PASS_SECONDS
                self._ready = []
                for handle in ready:
                    if not isinstance(handle, Handle):
                        handle._step(None)
                    elif not handle._cancelled:
                        callback, args = handle._callback, handle._args
                        try:
                            callback(*args)
                        except (SystemExit, KeyboardInterrupt):
                            raise
                        except BaseException as error:
                            text('report_callback_error')(callback, args, error)

        def run_until_complete(self, future):
            if self._closed:
                raise RuntimeError('Event loop is closed')
            if self._running:
                raise RuntimeError('This event loop is already running')
            if running[0] is not None and running[0] is not self:
                raise RuntimeError('Cannot run the event loop while another loop is running')
            future = ensure_future(future, loop=self)
            previous = running[0]
            running[0] = self
            self._running = True
            try:
                return self._run_until(future)
            finally:
                self._running = False
                running[0] = previous

        def _run_until(self, future):
            future.add_done_callback(run_until_complete_cb)
            while True:
                if (not self._ready and not self._timers and not self._tool_waits
                        and not future.done()):
                    raise RuntimeError('Event loop stopped before Future completed.')
                self._run_once()
                if self._stopping:
                    break
            self._stopping = False
            future.remove_done_callback(run_until_complete_cb)
            return future.result()

        async def shutdown_asyncgens(self):
            closing = open_asyncgens()
            if not closing:
                return
            # As CPython's loop, what the closes raise goes to the exception handler, not here.
            await waits('gather')(*[agen.aclose() for agen in closing],
                                    return_exceptions=True)

        async def shutdown_default_executor(self):
            # No executor runs in the sandbox; run still gives it its turn (and its task).
            pass

        def _await_tool(self, proxy):
            future = new_future(Future, self)
            self._tool_waits.append((proxy, future))
            return future

    def run_until_complete_cb(future):
        future._loop._stopping = True

    # Named as CPython's, whose repr of a pending main task shows it among its callbacks.
    run_until_complete_cb.__qualname__ = '_run_until_complete_cb'

    Loop.__name__ = '_UnixSelectorEventLoop'

    # A future or task the loop makes itself, its arguments known good.
    def new_future(cls, loop):
        future = object.__new__(cls)
        future._start(loop)
        return future

    def new_task(coro, loop, name):
        task = object.__new__(Task)
        task._start(loop)
        task._begin(coro, name)
        return task

    class Future:
        __module__ = '_asyncio'
        # The type CPython's method descriptors name in their argument errors.
        _kind = 'Future'
        _asyncio_future_blocking = False
        __class_getitem__ = classmethod(generic_alias)

        def __init__(self, *args, **kwargs):
            loop, = text('parse_arguments')('Future', args, kwargs, [], 0, ['loop'])
            self._start(loop_given(loop))

        def _start(self, loop):
            self._loop = loop
            self._state = 'PENDING'
            self._result = None
            self._exception = None
            self._callbacks = []
            self._cancel_message = None

        def __repr__(self):
            return text('future_repr')(self)

        def _make_cancelled_error(self):
            if self._cancel_message is None:
                return CancelledError()
            return CancelledError(self._cancel_message)

        def _schedule_callbacks(self):
            callbacks = self._callbacks
            self._callbacks = []
            ready = self._loop._ready
            for callback in callbacks:
                ready.append(Handle(callback, (self,)))

        def get_loop(self, *args, **kwargs):
            if args or kwargs:
                raise text('method_arguments')('Future.get_loop', args, kwargs, 0)
            return self._loop

        def cancel(self, *args, **kwargs):
            if args or kwargs:
                msg, = text('parse_arguments')('cancel', args, kwargs, ['msg'], 0, [])
            else:
                msg = None
            if self._state != 'PENDING':
                return False
            self._state = 'CANCELLED'
            self._cancel_message = msg
            self._schedule_callbacks()
            return True

        def cancelled(self, *args, **kwargs):
            if args or kwargs:
                raise text('method_arguments')(f'{self._kind}.cancelled', args, kwargs, 0)
            return self._state == 'CANCELLED'

        def done(self, *args, **kwargs):
            if args or kwargs:
                raise text('method_arguments')(f'{self._kind}.done', args, kwargs, 0)
            return self._state != 'PENDING'

        def result(self, *args, **kwargs):
            if args or kwargs:
                raise text('method_arguments')(f'{self._kind}.result', args, kwargs, 0)
            if self._state == 'CANCELLED':
                raise self._make_cancelled_error()
            if self._state != 'FINISHED':
                raise InvalidStateError('Result is not set.')
            if self._exception is not None:
                raise self._exception
            return self._result

        def exception(self, *args, **kwargs):
            if args or kwargs:
                raise text('method_arguments')(f'{self._kind}.exception', args, kwargs, 0)
            if self._state == 'CANCELLED':
                raise self._make_cancelled_error()
            if self._state != 'FINISHED':
                raise InvalidStateError('Exception is not set.')
            return self._exception

        def add_done_callback(self, *args, **kwargs):
            if len(args) != 1 or kwargs:
                fn, context = text('parse_arguments')('add_done_callback', args, kwargs, ['fn'], 1,
                                              ['context'], 1)
            else:
                fn = args[0]
            if self._state != 'PENDING':
                self._loop.call_soon(fn, self)
            else:
                self._callbacks.append(fn)

        def remove_done_callback(self, *args, **kwargs):
            if len(args) != 1 or kwargs:
                raise text('method_arguments')(f'{self._kind}.remove_done_callback', args, kwargs, 1)
            fn = args[0]
            kept = [f for f in self._callbacks if f != fn]
            removed = len(self._callbacks) - len(kept)
            self._callbacks = kept
            return removed

        def set_result(self, *args, **kwargs):
            if len(args) != 1 or kwargs:
                raise text('method_arguments')(f'{self._kind}.set_result', args, kwargs, 1)
            if self._state != 'PENDING':
                raise InvalidStateError('invalid state')
            self._result = args[0]
            self._state = 'FINISHED'
            self._schedule_callbacks()

        def set_exception(self, *args, **kwargs):
            if len(args) != 1 or kwargs:
                raise text('method_arguments')(f'{self._kind}.set_exception', args, kwargs, 1)
            if self._state != 'PENDING':
                raise InvalidStateError('invalid state')
            exception = args[0]
            if isinstance(exception, type) and issubclass(exception, BaseException):
                exception = exception()
            if not isinstance(exception, BaseException):
                raise TypeError('invalid exception object')
            if type(exception) is StopIteration:
                raise TypeError('StopIteration interacts badly with generators '
                                'and cannot be raised into a Future')
            self._exception = exception
            self._state = 'FINISHED'
            self._schedule_callbacks()

        def __await__(self):
            if self._state == 'PENDING':
                self._asyncio_future_blocking = True
                yield self
            if self._state == 'PENDING':
                raise RuntimeError("await wasn't used with future")
            return self.result()

        __iter__ = __await__

    class Task(Future):
        __module__ = '_asyncio'
        _kind = 'Task'

        def __init__(self, *args, **kwargs):
            coro, loop, name, context = text('parse_arguments')('Task', args, kwargs, ['coro'], 1,
                                                        ['loop', 'name', 'context'])
            self._start(loop_given(loop))
            self._begin(coro, name)

        def _begin(self, coro, name):
            if not is_coroutine(coro):
                raise TypeError(f'a coroutine was expected, got {coro!r}')
            if name is None:
                task_counter[0] += 1
                name = f'Task-{task_counter[0]}'
            self._name = str(name)
            self._coro = coro
            self._fut_waiter = None
            self._must_cancel = False
            self._num_cancels_requested = 0
            self._loop._tasks[id(self)] = self
            self._loop._ready.append(self)

        def get_name(self, *args, **kwargs):
            if args or kwargs:
                raise text('method_arguments')('Task.get_name', args, kwargs, 0)
            return self._name

        def set_name(self, *args, **kwargs):
            if len(args) != 1 or kwargs:
                raise text('method_arguments')('Task.set_name', args, kwargs, 1)
            self._name = str(args[0])

        def get_coro(self, *args, **kwargs):
            if args or kwargs:
                raise text('method_arguments')('Task.get_coro', args, kwargs, 0)
            return self._coro

        def cancelling(self, *args, **kwargs):
            if args or kwargs:
                raise text('method_arguments')('Task.cancelling', args, kwargs, 0)
            return self._num_cancels_requested

        def uncancel(self, *args, **kwargs):
            if args or kwargs:
                raise text('method_arguments')('Task.uncancel', args, kwargs, 0)
            if self._num_cancels_requested > 0:
                self._num_cancels_requested -= 1
            return self._num_cancels_requested

        # The sandbox shows no frames, so a task's stack is always empty, as a done one's is.
        def get_stack(self, *args, **kwargs):
            text('parse_arguments')('get_stack', args, kwargs, [], 0, ['limit'])
            return []

        def print_stack(self, *args, **kwargs):
            limit, stream = text('parse_arguments')('print_stack', args, kwargs, [], 0, ['limit', 'file'])
            text('print_stack')(self, stream)

        def set_result(self, *args, **kwargs):
            if len(args) != 1 or kwargs:
                raise text('method_arguments')('Task.set_result', args, kwargs, 1)
            raise RuntimeError('Task does not support set_result operation')

        def set_exception(self, *args, **kwargs):
            if len(args) != 1 or kwargs:
                raise text('method_arguments')('Task.set_exception', args, kwargs, 1)
            raise RuntimeError('Task does not support set_exception operation')

        def cancel(self, *args, **kwargs):
            if args or kwargs:
                msg, = text('parse_arguments')('cancel', args, kwargs, ['msg'], 0, [])
            else:
                msg = None
            if self._state != 'PENDING':
                return False
            self._num_cancels_requested += 1
            if self._fut_waiter is not None:
                if self._fut_waiter.cancel(msg=msg):
                    return True
            self._must_cancel = True
            self._cancel_message = msg
            return True

        def _step(self, exc):
            if self._must_cancel:
                if not isinstance(exc, CancelledError):
                    exc = self._make_cancelled_error()
                self._must_cancel = False
            self._fut_waiter = None
            loop = self._loop
            loop._current = self
            try:
                if exc is None:
                    result = self._coro.send(None)
                else:
                    result = self._coro.throw(exc)
            except StopIteration as stop:
                if self._must_cancel:
                    self._must_cancel = False
                    Future.cancel(self, msg=self._cancel_message)
                else:
                    Future.set_result(self, stop.value)
            except CancelledError as cancelled:
                self._cancel_message = cancelled.args[0] if cancelled.args else None
                Future.cancel(self, msg=self._cancel_message)
            except (KeyboardInterrupt, SystemExit) as error:
                Future.set_exception(self, error)
                raise
            except BaseException as error:
                Future.set_exception(self, error)
            else:
                # A bare yield (sleep(0)) is the common step: None has no flag to look up.
                if result is None:
                    loop._ready.append(self)
                else:
                    self._suspend(result)
            finally:
                loop._current = None
                if self._state != 'PENDING':
                    loop._tasks.pop(id(self), None)

        def _suspend(self, result):
            loop = self._loop
            blocking = getattr(result, '_asyncio_future_blocking', None)
            if blocking is not None and isinstance(result, Future):
                if result._loop is not loop:
                    error = RuntimeError(f'Task {self!r} got Future {result!r} attached to a '
                                         f'different loop')
                    loop.call_soon(self._step, error)
                elif result is self:
                    error = RuntimeError(f'Task cannot await on itself: {self!r}')
                    loop.call_soon(self._step, error)
                elif blocking:
                    result._asyncio_future_blocking = False
                    if type(result) is Future and result._state == 'PENDING':
                        result._callbacks.append(self._wakeup)
                    else:
                        result.add_done_callback(self._wakeup)
                    self._fut_waiter = result
                    if self._must_cancel:
                        if result.cancel(msg=self._cancel_message):
                            self._must_cancel = False
                else:
                    error = RuntimeError(
                        f'yield was used instead of yield from in task {self!r} '
                        f'with {result!r}')
                    loop.call_soon(self._step, error)
            else:
                error = RuntimeError(f'Task got bad yield: {result!r}')
                loop.call_soon(self._step, error)

        # As CPython's, a plain future or task is read directly; any other is asked.
        def _wakeup(self, future):
            kind = type(future)
            if ((kind is Future or kind is Task) and future._state == 'FINISHED'
                    and future._exception is None):
                self._step(None)
                return
            try:
                future.result()
            except BaseException as error:
                self._step(error)
            else:
                self._step(None)

    # The name CPython's repr of a future gives the wakeup callback of the task awaiting it.
    Task._wakeup.__qualname__ = 'Task.task_wakeup'

    def ensure_future(coro_or_future, *, loop=None):
        if isinstance(coro_or_future, Future):
            return coro_or_future
        if is_coroutine(coro_or_future):
            return (current_loop() if loop is None else loop).create_task(coro_or_future)
        if hasattr(type(coro_or_future), '__await__'):
            async def _wrap_awaitable():
                return await coro_or_future
            return (current_loop() if loop is None else loop).create_task(_wrap_awaitable())
        raise TypeError('An asyncio.Future, a coroutine or an awaitable is required')

    def cancel_all_tasks(loop):
        to_cancel = [task for task in loop._tasks.values() if not task.done()]
        if not to_cancel:
            return
        for task in to_cancel:
            task.cancel()
        loop.run_until_complete(waits('gather')(*to_cancel, return_exceptions=True))

    def run(main, *, debug=None):
        if running[0] is not None:
            raise RuntimeError('asyncio.run() cannot be called from a running event loop')
        if not is_coroutine(main):
            raise ValueError(f'a coroutine was expected, got {main!r}')
        loop = Loop()
        running[0] = loop
        implicit[0] = None
        loop_set[0] = True
        try:
            task = loop.create_task(main)
            return loop.run_until_complete(task)
        finally:
            try:
                cancel_all_tasks(loop)
                if open_asyncgens():
                    loop.run_until_complete(loop.create_task(loop.shutdown_asyncgens()))
                    loop.run_until_complete(loop.create_task(loop.shutdown_default_executor()))
                else:
                    # The two shutdown tasks would only take their numbers.
                    task_counter[0] += 2
            finally:
                running[0] = None
                loop._closed = True

    # The hooks CPython's loop sets for async generators: it closes at its end those that stepped
    # while it ran, and on a task of its own one freed before it ended.
    def asyncgen_first_step(agen):
        return running[0] is not None

    def asyncgen_finalize(agen):
        loop = running[0]
        if loop is not None:
            loop.call_soon(loop.create_task, agen.aclose())

    def await_tool(proxy):
        loop = running[0]
        if loop is None:
            return None
        return loop._await_tool(proxy)

    run.__module__ = 'asyncio.runners'
    ensure_future.__module__ = 'asyncio.tasks'

    return {
        'run': run,
        'ensure_future': ensure_future,
        'CancelledError': CancelledError,
        'TimeoutError': TimeoutError,
        'InvalidStateError': InvalidStateError,
        'Future': Future,
        'Task': Task,
        '_await_tool': await_tool,
        '_running': running,
        '_running_loop': running_loop,
        '_current_loop': current_loop,
        '_is_coroutine': is_coroutine,
        '_no_loop': no_loop,
        '_Loop': Loop,
        '_asyncgen_first_step': asyncgen_first_step,
        '_asyncgen_finalize': asyncgen_finalize,
    }
)";

// The module's functions that asyncio.run of a coroutine never reaches (sleep, create_task, the
// loop and task queries): made at the first read of one, on the names of the module's maker.
const library::LibrarySource MAKE_ASYNCIO_TASKS = R"(
def make_asyncio_tasks(running, running_loop, current_loop, is_coroutine, no_loop, Loop, text):
    class Yield:
        # Awaiting it yields once to the loop (the evaluator does it without a generator).
        _asyncio_future_blocking = None

    yield_once = Yield()

    def create_task(coro, *, name=None, context=None):
        loop = running[0]
        if loop is None:
            if is_coroutine(coro):
                coro.close()
            raise no_loop()
        # As CPython's, the task takes a number of its own before the name given replaces it.
        task = loop.create_task(coro)
        if name is not None:
            task.set_name(name)
        return task

    async def sleep(delay, result=None):
        if delay <= 0:
            await yield_once
            return result
        loop = running_loop()
        future = loop.create_future()
        handle = loop.call_later(delay, set_result_unless_cancelled, future, result)
        try:
            return await future
        finally:
            handle.cancel()

    # The future is sleep's own, a plain Future.
    def set_result_unless_cancelled(future, result):
        if future._state == 'PENDING':
            future._result = result
            future._state = 'FINISHED'
            future._schedule_callbacks()

    def get_running_loop(*args, **kwargs):
        if args or kwargs:
            raise text('method_arguments')('_asyncio.get_running_loop', args, kwargs, 0)
        return running_loop()

    def get_event_loop(*args, **kwargs):
        if args or kwargs:
            raise text('method_arguments')('_asyncio.get_event_loop', args, kwargs, 0)
        return current_loop()

    # CPython keeps the current tasks in a dict by loop: any hashable value may be asked for.
    def current_task(loop=None):
        if loop is None:
            loop = running_loop()
        hash(loop)
        return loop._current if isinstance(loop, Loop) else None

    def all_tasks(loop=None):
        if loop is None:
            loop = running_loop()
        if not isinstance(loop, Loop):
            return set()
        return {task for task in loop._tasks.values() if not task.done()}

    for function in (sleep, create_task, current_task, all_tasks):
        function.__module__ = 'asyncio.tasks'
    for function in (get_running_loop, get_event_loop):
        function.__module__ = '_asyncio'
    return {
        'sleep': sleep,
        'create_task': create_task,
        'current_task': current_task,
        'all_tasks': all_tasks,
        'get_running_loop': get_running_loop,
        'get_event_loop': get_event_loop,
    }
)";

// gather and wait_for, with the future gather returns: made at the first use of one, on the
// loop's functions and classes that the module's maker returns.
const library::LibrarySource MAKE_ASYNCIO_WAITS = R"(
def make_asyncio_waits(running_loop, current_loop, ensure_future, CancelledError, Future):
    def release_waiter(waiter, *args):
        if not waiter.done():
            waiter.set_result(None)

    async def cancel_and_wait(future):
        loop = running_loop()
        waiter = loop.create_future()
        callback = lambda f: release_waiter(waiter)
        future.add_done_callback(callback)
        try:
            future.cancel()
            await waiter
        finally:
            future.remove_done_callback(callback)

    async def wait_for(fut, timeout):
        loop = running_loop()
        if timeout is None:
            return await fut
        if timeout <= 0:
            fut = ensure_future(fut)
            if fut.done():
                return fut.result()
            await cancel_and_wait(fut)
            try:
                return fut.result()
            except CancelledError as exc:
                raise TimeoutError() from exc
        waiter = loop.create_future()
        timeout_handle = loop.call_later(timeout, release_waiter, waiter)
        callback = lambda f: release_waiter(waiter)
        fut = ensure_future(fut)
        fut.add_done_callback(callback)
        try:
            try:
                await waiter
            except CancelledError:
                if fut.done():
                    return fut.result()
                fut.remove_done_callback(callback)
                await cancel_and_wait(fut)
                raise
            if fut.done():
                return fut.result()
            fut.remove_done_callback(callback)
            await cancel_and_wait(fut)
            try:
                return fut.result()
            except CancelledError as exc:
                raise TimeoutError() from exc
        finally:
            timeout_handle.cancel()

    class GatheringFuture(Future):
        def __init__(self, children, *, loop):
            self._start(loop)
            self._children = children
            self._cancel_requested = False

        def cancel(self, msg=None):
            if self.done():
                return False
            ret = False
            for child in self._children:
                if child.cancel(msg=msg):
                    ret = True
            if ret:
                self._cancel_requested = True
            return ret

    GatheringFuture.__name__ = GatheringFuture.__qualname__ = '_GatheringFuture'
    GatheringFuture.__module__ = 'asyncio.tasks'

    def gather(*coros_or_futures, return_exceptions=False):
        if not coros_or_futures:
            outer = current_loop().create_future()
            outer.set_result([])
            return outer
        state = {'finished': 0, 'outer': None}
        arg_to_fut = {}
        children = []
        loop = None

        def _done_callback(fut):
            state['finished'] += 1
            outer = state['outer']
            if outer is None or outer.done():
                if not fut.cancelled():
                    fut.exception()
                return
            if not return_exceptions:
                if fut.cancelled():
                    outer.set_exception(fut._make_cancelled_error())
                    return
                exc = fut.exception()
                if exc is not None:
                    outer.set_exception(exc)
                    return
            if state['finished'] == len(children):
                results = []
                for child in children:
                    if child.cancelled():
                        res = child._make_cancelled_error()
                    else:
                        res = child.exception()
                        if res is None:
                            res = child.result()
                    results.append(res)
                if outer._cancel_requested:
                    outer.set_exception(CancelledError())
                else:
                    outer.set_result(results)

        for arg in coros_or_futures:
            if arg not in arg_to_fut:
                fut = ensure_future(arg)
                if loop is None:
                    loop = fut._loop
                if fut is not arg:
                    fut._log_destroy_pending = False
                arg_to_fut[arg] = fut
                fut.add_done_callback(_done_callback)
            else:
                fut = arg_to_fut[arg]
            children.append(fut)
        outer = GatheringFuture(children, loop=loop)
        state['outer'] = outer
        return outer

    for function in (gather, wait_for):
        function.__module__ = 'asyncio.tasks'
    return {'gather': gather, 'wait_for': wait_for}
)";

// The texts of asyncio's values: reprs, the loop's report of a failing callback and a task's
// print_stack. A library of its own, made at the first repr, so a run that shows none of them
// never parses it.
const library::LibrarySource MAKE_ASYNCIO_TEXT = R"(
def make_asyncio_text():
    import sys

    def plural(n, word):
        return f'{n} {word}' if n == 1 else f'{n} {word}s'

    # The arguments of a class CPython writes in C (Future, Task), read and refused as its
    # argument parser does: `positional` may be given by position, `required` of them must be,
    # and the first `positional_only` may not be given by name.
    def parse_arguments(name, args, kwargs, positional, required, keywords, positional_only=0):
        names = positional + keywords
        given = len(args) + len(kwargs)
        if given > len(names):
            kind = 'keyword ' if not args else ''
            raise TypeError(f'{name}() takes at most {plural(len(names), kind + "argument")} '
                            f'({given} given)')
        if len(args) > len(positional):
            if not positional:
                raise TypeError(f'{name}() takes no positional arguments')
            bound = 'exactly' if required == len(positional) else 'at most'
            raise TypeError(f'{name}() takes {bound} '
                            f'{plural(len(positional), "positional argument")} '
                            f'({len(args)} given)')
        values = list(args)
        left = dict(kwargs)
        for index in range(len(args), len(names)):
            key = names[index]
            if key in left and index >= positional_only:
                values.append(left.pop(key))
            elif index < positional_only and index < required:
                bound = 'exactly' if required == len(positional) else 'at least'
                raise TypeError(f'{name}() takes {bound} '
                                f'{plural(required, "positional argument")} ({len(args)} given)')
            elif index < required:
                raise TypeError(f'{name}() missing required argument {key!r} (pos {index + 1})')
            else:
                values.append(None)
        for key in left:
            if key in names:
                raise TypeError(f'argument for {name}() given by name ({key!r}) and position '
                                f'({names.index(key) + 1})')
            raise TypeError(f'{key!r} is an invalid keyword argument for {name}()')
        return values

    # The C methods' own argument errors: METH_NOARGS and METH_O, under their qualified names.
    def method_arguments(name, args, kwargs, count):
        if kwargs:
            return TypeError(f'{name}() takes no keyword arguments')
        if count == 0:
            return TypeError(f'{name}() takes no arguments ({len(args)} given)')
        return TypeError(f'{name}() takes exactly one argument ({len(args)} given)')

    # reprlib.repr with its default sizes: how a future's repr shows its result.
    def short_repr(value, level=6):
        kind = type(value).__name__
        if kind == 'str':
            text = repr(value[:30])
            if len(text) > 30:
                i = 13
                text = repr(value[:i] + value[len(value) - 14:])
                text = text[:i] + '...' + text[len(text) - 14:]
            return text
        if kind in ('list', 'tuple', 'set', 'frozenset', 'deque', 'dict'):
            if kind == 'dict':
                if not value:
                    return '{}'
                if level <= 0:
                    return '{...}'
                keys = possibly_sorted(value)
                pieces = [f'{short_repr(k, level - 1)}: {short_repr(value[k], level - 1)}'
                          for k in keys[:4]]
                if len(value) > 4:
                    pieces.append('...')
                return '{' + ', '.join(pieces) + '}'
            left, right = {'list': ('[', ']'), 'tuple': ('(', ')'), 'set': ('{', '}'),
                           'frozenset': ('frozenset({', '})'),
                           'deque': ('deque([', '])')}[kind]
            if kind == 'set' and not value:
                return 'set()'
            if kind == 'frozenset' and not value:
                return 'frozenset()'
            items = possibly_sorted(value) if kind in ('set', 'frozenset') else list(value)
            if level <= 0 and items:
                body = '...'
            else:
                pieces = [short_repr(item, level - 1) for item in items[:6]]
                if len(items) > 6:
                    pieces.append('...')
                body = ', '.join(pieces)
            if kind == 'tuple' and len(items) == 1:
                right = ',)'
            return left + body + right
        limit = 40 if kind == 'int' else 30
        try:
            text = repr(value)
        except Exception:
            return f'<{kind} instance at {hex(id(value))}>'
        if len(text) > limit:
            i = (limit - 3) // 2
            j = limit - 3 - i
            text = text[:i] + '...' + text[len(text) - j:]
        return text

    def possibly_sorted(values):
        try:
            return sorted(values)
        except Exception:
            return list(values)

    # How CPython's repr names a callback: its qualified name and its arguments' repr; the
    # sandbox's functions show no source, so no "at file:line" follows.
    def format_callback(callback, args=()):
        name = getattr(callback, '__qualname__', None) or getattr(callback, '__name__', None)
        return f'{name or repr(callback)}({", ".join(short_repr(arg) for arg in args)})'

    # The last line of a traceback: the exception's type, qualified outside builtins and
    # __main__, and its text.
    def exception_only(error):
        kind = type(error)
        label = kind.__qualname__
        if kind.__module__ not in ('__main__', 'builtins'):
            label = f'{kind.__module__}.{label}'
        text = str(error)
        return f'{label}: {text}' if text else label

    # What a callback raises is the loop's to report, as CPython's default exception handler
    # logs it, and the loop goes on.
    def report_callback_error(callback, args, error):
        text = format_callback(callback, args)
        print(f'Exception in callback {text}', file=sys.stderr)
        print(f'handle: <Handle {text}>', file=sys.stderr)
        print(exception_only(error), file=sys.stderr)

    def format_callbacks(callbacks):
        if len(callbacks) > 2:
            inner = (f'{format_callback(callbacks[0])}, <{len(callbacks) - 2} more>, '
                     f'{format_callback(callbacks[-1])}')
        else:
            inner = ', '.join(format_callback(callback) for callback in callbacks)
        return f'cb=[{inner}]'

    def future_info(future):
        info = [future._state.lower()]
        if future._state == 'FINISHED':
            if future._exception is not None:
                info.append(f'exception={future._exception!r}')
            else:
                info.append(f'result={short_repr(future._result)}')
        if future._callbacks:
            info.append(format_callbacks(future._callbacks))
        return info

    def task_info(task):
        info = future_info(task)
        if task._num_cancels_requested and task._state == 'PENDING':
            info[0] = 'cancelling'
        info.insert(1, f'name={task._name!r}')
        # A coroutine without code to show is named as CPython names one (a built-in's): with
        # " running" while it runs.
        running = ' running' if task._coro.cr_running else ''
        info.insert(2, f'coro=<{task._coro.__qualname__}(){running}>')
        if task._fut_waiter is not None:
            info.insert(3, f'wait_for={task._fut_waiter!r}')
        return info

    def future_repr(future):
        info = task_info(future) if hasattr(future, '_coro') else future_info(future)
        return f'<{type(future).__name__} {" ".join(info)}>'

    def handle_repr(handle):
        info = [type(handle).__name__]
        if handle._cancelled:
            info.append('cancelled')
        if hasattr(handle, '_when'):
            info.append(f'when={handle._when}')
        if handle._callback is not None:
            info.append(format_callback(handle._callback, handle._args))
        return f'<{" ".join(info)}>'

    def print_stack(task, stream):
        if stream is None:
            stream = sys.stderr
        print(f'No stack for {task!r}', file=stream)
        if task._exception is not None:
            print(exception_only(task._exception), file=stream)

    return {
        'parse_arguments': parse_arguments,
        'method_arguments': method_arguments,
        'future_repr': future_repr,
        'handle_repr': handle_repr,
        'report_callback_error': report_callback_error,
        'print_stack': print_stack,
    }
)";

// One spelling for two uses: the key under which the finished dict is kept, and the label of its
// entry in the state's module_classes. It names the dict of made functions and classes, not the
// maker, which has a key of its own in exports.
constexpr std::string_view EXPORTS = "asyncio.__exports__";

// poll_tools(proxies, block): which of the pending tool results have ended; with `block`, the
// first is waited for (within the run's limits) before the answer.
Result<Value> poll_tools(const Args& args) {
    // A reference into the list, not a copy. The list is a fresh one that Loop._wake_tools builds
    // for this call from its waits, and `args` holds it, so the reference stays good throughout.
    // Position matters: proxy i belongs to the i-th (proxy, future) pair of `_tool_waits`.
    const std::vector<Value>& proxies = value::list_body(args.positional[0])->items;
    // The loop passes True for `block` only when it has no ready callback and is not stopping;
    // otherwise this is a plain poll and tasks keep running. The flag is read as a bool without a
    // check, which holds because the loop computes it from two `not` expressions. The empty test
    // comes before the index, since proxies[0] of an empty vector is undefined. Only the first
    // proxy is waited for; the others are just asked below whether they ended meanwhile.
    if (args.positional[1].bool_value() && !proxies.empty()) {
        // A failed call is the awaiting task's outcome, not the loop's.
        auto waited = tools::resolve(proxies[0]);
        // Two kinds of failure part here. If the call has ended, its failure is left in the proxy,
        // and the loop still completes the future with None, so that the awaiting task wakes and
        // meets the failure itself. If it has not ended, the wait itself failed, as at a limit of
        // the run, and nothing would ever wake the task: the error is returned. _run_once calls
        // _wake_tools outside the try around callbacks, so that error leaves run_until_complete.
        if (!waited && !tools::pending_ended(proxies[0])) return fail(std::move(waited).error());
    }
    // The answer must be as long as the input, because _wake_tools zips it with `_tool_waits` and
    // keeps only the pairs it walks. A shorter list would silently drop the waits at the end, and
    // their tasks would stay suspended.
    std::vector<Value> ready(proxies.size());
    // All proxies are asked after the wait, the first included, so results that ended during it
    // are handed over in the same pass. With three proxies of which the first and third have
    // ended, the answer is [True, False, True]: the loop completes futures 0 and 2 and keeps pair
    // 1 for the next pass. A future already done, as when its task was cancelled, is skipped
    // there, but its proxy stays in the list until the call ends.
    for (std::size_t i = 0; i < proxies.size(); ++i)
        ready[i] = Value::from_bool(tools::pending_ended(proxies[i]));
    // The vector is moved into the new list, which belongs to the caller alone; no state is kept
    // here between two polls.
    return value::make_list(std::move(ready));
}

// operations(): the operations charged so far in the run, the measure of the loop's clock.
Result<Value> operations(const Args&) {
    // A running total, of which the loop uses only differences: Loop.__init__ stores a first
    // reading, so work done before the loop was made does not count, and each pass adds (new -
    // old) * WORK_SECONDS to the clock. For instance, 200,000 operations between two passes move
    // the clock by 200,000 * 50e-9 = 0.01 s, enough for a 10 ms timer to come due. The total must
    // not go down within a run, or the clock would run backwards.
    return Value::from_int(static_cast<std::int64_t>(state::current().ops));
}

// generic_alias(cls, item): Future[int] and Task[int], as types.GenericAlias writes them.
Result<Value> generic_alias(const Args& args) {
    // The Python side wraps this helper in classmethod as Future's `__class_getitem__`, so the
    // class arrives as the first argument and the subscript as the second. Task inherits it and
    // arrives as itself: Task[int] gives (Task, int), not (Future, int). That calling shape is why
    // neither index is checked.
    return typing::subscript_generic_user_class(args.positional[0], args.positional[1]);
}

// text(name): the function `name` of the library of texts, made at its first use.
Result<Value> text(const Args& args) {
    // Static, so one key object serves every call and the library is made once for it. Besides the
    // reprs, this library holds parse_arguments and method_arguments, so a direct Future() or
    // Task(coro) gets here as well. The loop's own create_task and create_future go round the
    // constructors with object.__new__ and don't need it.
    static const library::LibraryKey KEY{"asyncio.__text__"};
    // No helpers are passed, as make_asyncio_text takes no parameters: its functions work on the
    // future, task or handle given to them and read their underscore fields directly. Renaming a
    // field such as `_fut_waiter` or `_when` in the loop's library therefore has to be done in the
    // texts too. An error while the library is made is returned from here and surfaces where the
    // text was wanted.
    const auto found = QV_TRY(library::library_member(KEY, "make_asyncio_text", MAKE_ASYNCIO_TEXT,
                                                      value::str_view(args.positional[0])));
    // A name the library does not have gives None rather than an error. The callers call the
    // answer at once, as in text('future_repr')(self), so a misspelt name would show up as a call
    // of None at that place.
    return found ? *found : Value();
}

// open_asyncgens(): the async generators the loop closes at its end.
Result<Value> open_asyncgens(const Args&) {
    // Asked for twice at the end of asyncio.run: once to see whether any generator is open, and
    // again inside shutdown_asyncgens, which closes those it finds. When the first answer is
    // empty, run skips both shutdown tasks but still adds 2 to the task counter. So if a first run
    // makes only its main task, Task-1, the main task of the next run is Task-4.
    return value::make_list(functions::loop_async_generators(state::current()));
}

// Declared ahead because the functions form a ring: exports passes the HELPERS table to the maker,
// the table holds waits, waits calls wait_function, and wait_function needs exports. The ring does
// not recurse while the dict is being made, since make_asyncio only defines things and calls waits
// from inside cancel_all_tasks and shutdown_asyncgens. Calling waits in the body of the maker
// would re-enter exports before its result is kept.
Result<Value> exports();

// gather or wait_for, made at the first use of either, on the names of the module's maker.
Result<Value> wait_function(std::string_view name) {
    // gather and wait_for share this key, so asking for one makes both, and the later request for
    // the other finds the library made. The loop's own use through `waits` comes here too, so user
    // code and the loop get gather from the same library.
    static const library::LibraryKey KEY{"asyncio.__waits__"};
    // Passed as a function rather than as ready values, so that the names are gathered only if the
    // library has to be made. Its Result return type lets a failure in exports travel out through
    // library_member.
    auto helpers = []() -> Result<std::vector<Value>> {
        // Takes the main library's dict, making it first if needed. These must be the very objects
        // the loop uses: gather returns a subclass of Future, and Task._suspend accepts a yielded
        // value only if it is an instance of its own Future. With a Future class from a second
        // copy, awaiting gather would end in "Task got bad yield".
        const Value names = QV_TRY(exports());
        std::vector<Value> out;
        // The order is that of make_asyncio_waits's parameters (running_loop, current_loop,
        // ensure_future, CancelledError, Future), as the values are passed by position. Swapping
        // two would go unnoticed until one is used. Each string must be a key of the dict
        // make_asyncio returns, because the lookup's answer is dereferenced without a test. The
        // underscore keys are the ones asyncio_constant hides from programs.
        for (const std::string_view used :
             {"_running_loop", "_current_loop", "ensure_future", "CancelledError", "Future"})
            out.push_back(*QV_TRY(library::library_name(names, used)));
        return out;
    };
    // The outer dereference relies on `name` being "gather" or "wait_for", the two keys the maker
    // returns: asyncio_constant compares the name before calling, and the loop's code passes the
    // literal 'gather'. As an example of what comes out, wait_for(sleep(5), 1) sets a timer 1 s
    // ahead on the virtual clock; when it fires, the sleep is cancelled and waited for, and its
    // CancelledError is turned into TimeoutError.
    return *QV_TRY(
        library::library_member(KEY, "make_asyncio_waits", MAKE_ASYNCIO_WAITS, helpers, name));
}

// waits(name): what the loop's own code calls gather through.
Result<Value> waits(const Args& args) {
    // Looked up at each call, so make_asyncio can mention gather without the waits library
    // existing yet. A run that leaves no unfinished task and no open generator doesn't get here
    // from the loop's code. cancel_all_tasks gathers the cancelled tasks with
    // return_exceptions=True, so that one task failing during its cancellation does not end the
    // wait for the others.
    return wait_function(value::str_view(args.positional[0]));
}

// The order is a contract: exports passes entries 0 to 5 as the parameters poll_tools,
// open_asyncgens, operations, generic_alias, text and waits of make_asyncio, and tasks_function
// takes entry 4 as `text`. A new helper goes at the end, with its parameter added to the maker and
// its entry to the array in exports; inserting one in the middle shifts what the others receive.
// The table is not given to ASYNCIO_MODULE, so these are not members of the module.
constexpr Function HELPERS[] = {
    {{"asyncio", "poll_tools"}, poll_tools},
    {{"asyncio", "open_asyncgens"}, open_asyncgens},
    {{"asyncio", "operations"}, operations},
    {{"asyncio", "generic_alias"}, generic_alias},
    {{"asyncio", "text"}, text},
    {{"asyncio", "waits"}, waits},
};

// At namespace scope because two functions need the same key: exports, which makes and keeps the
// dict, and call_asyncgen_hook, which only looks whether it has been kept. The keys of the other
// libraries are local to the one function that uses each.
const library::LibraryKey EXPORTS_KEY{EXPORTS};

// Returns the dict that make_asyncio builds, running the maker only if no dict is kept yet.
// Everything here that needs the loop's classes or its `running` cell comes through this function
// or reads the dict it kept. One dict matters because a second would bring its own `running`, so
// create_task could report no running loop while a loop of the first dict runs.
Result<Value> exports() {
    // The usual way out after the first use. None can stand for "not made" because a finished
    // maker returns a dict.
    if (Value names = library::kept_library_names(EXPORTS_KEY); !names.is_none()) return names;
    // Needed only for the module_classes entry added at the end; the kept names are read and
    // written through the library functions instead.
    state::InterpreterState& s = state::current();
    // A key apart from EXPORTS_KEY: this one stands for the function make_asyncio itself, the
    // other for the dict that calling it returned. Mixing them up would hand a function to code
    // that expects a dict.
    static const library::LibraryKey MAKER_KEY{"asyncio.make_asyncio"};
    // Gives the function make_asyncio, not yet called. An error here returns before anything is
    // recorded, so a later read of a member starts again from the beginning.
    const Value maker = QV_TRY(library::library_maker(MAKER_KEY, "make_asyncio", MAKE_ASYNCIO));
    // All six entries of HELPERS in the order of the maker's parameters. The array is a named
    // local because Args only refers to the values it is given, and they have to outlive the call
    // of the maker.
    const Value helpers[] = {function_value(HELPERS[0]), function_value(HELPERS[1]),
                             function_value(HELPERS[2]), function_value(HELPERS[3]),
                             function_value(HELPERS[4]), function_value(HELPERS[5])};
    // Nothing reads this object afterwards; what counts is its lifetime. As a named local it
    // exists from before the maker is called until exports returns, on the error path as well.
    // Written as an unnamed temporary, it would be gone by the end of its own statement, before
    // the call.
    const library::LibraryHooks hooks;
    // The maker's code is marked as one, so what it defines is already named as the module's.
    Value names = QV_TRY(functions::call_value(maker, Args{helpers, {}}));
    // Reached only when the maker succeeded, so a half-made set of names is not listed. The entry
    // takes a copy of the Value, which leaves `names` usable for the two lines that follow.
    s.module_classes.emplace_back(std::string(EXPORTS), names);
    // From here on exports returns early, and call_asyncgen_hook starts to find the loop's hooks.
    // It comes after the maker's call for that reason: until the dict is complete, the hooks have
    // to behave as if asyncio were not loaded.
    library::keep_library_names(EXPORTS_KEY, names);
    return names;
}

// These must be exactly the keys make_asyncio_tasks returns. A function added to that dict but not
// listed here would be looked for in the main exports and reported as absent; a name listed here
// without a key there would break the dereference in tasks_function.
constexpr std::string_view TASKS_NAMES[] = {"sleep",     "create_task",      "current_task",
                                            "all_tasks", "get_running_loop", "get_event_loop"};

// A function of the group asyncio.run never reaches, made at the first use of one, on the
// names of the module's maker.
Result<Value> tasks_function(std::string_view name) {
    // One key for the six functions, so the first read of any of them makes the whole group. It is
    // separate from the key of the waits library: a program that only sleeps does not cause gather
    // and wait_for to be made by its reads of the module.
    static const library::LibraryKey KEY{"asyncio.__tasks__"};
    // Runs when the group has to be made, and collects the seven arguments of make_asyncio_tasks:
    // six members of the main dict and one C++ helper.
    auto helpers = []() -> Result<std::vector<Value>> {
        // The names come straight from the dict, not through asyncio_constant, which answers
        // nothing for names with a leading underscore, and the six wanted here all have one.
        const Value names = QV_TRY(exports());
        std::vector<Value> out;
        // Parameter order again: running, running_loop, current_loop, is_coroutine, no_loop, Loop.
        // `_running` is the one-item list itself, not the loop in it. asyncio.run stores its loop
        // in that list later, and create_task reads running[0] at each call; passing the loop
        // present at this moment would fix the answer, often to None. `_Loop` has to be the loop's
        // own class, since current_task and all_tasks test with isinstance and answer None or an
        // empty set for anything else.
        for (const std::string_view used :
             {"_running", "_running_loop", "_current_loop", "_is_coroutine", "_no_loop", "_Loop"})
            out.push_back(*QV_TRY(library::library_name(names, used)));
        // Entry 4 of HELPERS is `text`, the last parameter of make_asyncio_tasks. It has to be
        // added after the loop because it is a C++ function and has no key in the dict.
        // get_running_loop and get_event_loop use it to word their argument errors.
        out.push_back(function_value(HELPERS[4]));
        return out;
    };
    // The dereference relies on asyncio_constant having matched `name` against TASKS_NAMES. The
    // functions then work on the shared loop: sleep(0.01) sets a timer at clock + 0.01 and awaits
    // a future of that loop, and if nothing else is ready or waiting for a tool, the next pass
    // moves the clock to that deadline instead of waiting.
    return *QV_TRY(
        library::library_member(KEY, "make_asyncio_tasks", MAKE_ASYNCIO_TASKS, helpers, name));
}

// A member of the module: the exports are some fifteen names, compared in place rather than
// looked up by a key made for each read.
Result<std::optional<Value>> asyncio_constant(std::string_view name) {
    // Of the sixteen keys make_asyncio returns, nine start with an underscore and are meant for
    // the other libraries and for C++ callers. This test hides them: a read of asyncio._running
    // answers nothing although the dict has the key. It stands first, so such a read does not make
    // any library either.
    if (name.starts_with("_")) return std::nullopt;
    // Has to be settled before the search below, because the main dict has neither name. The two
    // are compared here rather than listed in TASKS_NAMES, as they belong to another library with
    // other arguments.
    if (name == "gather" || name == "wait_for") return wait_function(name);
    // A walk over six short strings, done before exports is asked for. A match still makes the
    // main library, through tasks_function, when the group is first needed.
    for (const std::string_view tasks : TASKS_NAMES)
        if (name == tasks) return tasks_function(name);
    // From here an unknown name costs as much as a known one the first time: reading a member that
    // does not exist runs make_asyncio, and only then is the name found missing.
    Value names = QV_TRY(exports());
    // Refers to the inside of the dict that `names` holds, so `names` has to stay alive for the
    // whole loop. Nothing in the loop changes the dict while it is walked.
    const value::DictBody& body = *value::dict_body(names);
    // The cursor dict_next advances, with `e` set to the entry found at each step. It has to start
    // at 0 and be left alone between calls, or entries would be skipped.
    std::size_t pos = 0;
    const value::DictEntry* e = nullptr;
    // The keys are read as strings without a check, which holds because the dict written in
    // make_asyncio has only string keys. The value is wrapped in an explicit optional, so that
    // even a member whose value were None would count as found.
    while (value::dict_next(body, pos, e))
        if (value::str_view(e->key) == name) return std::optional<Value>(e->value);
    // An empty optional means that the module has no such member, as opposed to an error, which
    // means that making a library failed. The caller can tell the two apart.
    return std::nullopt;
}

} // namespace

// Gives what a task must await for a pending tool result: with a loop running, a new future that
// is queued in the loop's `_tool_waits` beside the proxy; without one, None. The loop completes
// that future with None whether the call succeeded or failed, so it only tells that the call has
// ended. Whoever awaited it still has to take the value or the error from the proxy.
Result<Value> asyncio_tool_future(const Value& proxy) {
    // Unlike the generator hooks below, this makes the library if it is not there yet, so the
    // answer is then None because no loop runs, not because asyncio is missing.
    Value names = QV_TRY(exports());
    // dict_find takes a Value as key, so the name is made into a str first. Making it can fail,
    // and that error is returned like the others.
    Value key = QV_TRY(value::make_str("_await_tool"));
    // The entry is used without a null test: make_asyncio puts "_await_tool" in every dict it
    // returns. The pointer leads into the dict, which `names` keeps alive until the call is over.
    // Renaming the key in the Python text means renaming it here.
    value::DictEntry* e = QV_TRY(value::dict_find(*value::dict_body(names), key));
    // A local array, since Args refers to its values without owning them; it lives until the call
    // below has returned.
    const Value call_args[] = {proxy};
    // Each call queues a new pair, even for a proxy already waited for. Two tasks awaiting the
    // same result thus have a future each, and both are completed in the pass that finds the call
    // ended. Cancelling one task cancels its own future only.
    return functions::call_value(e->value, Args{call_args, {}});
}

namespace {

// Calls the hook `name` of the loop with an async generator; None before asyncio has been
// loaded, as no loop runs then.
Result<Value> call_asyncgen_hook(std::string_view name, const Value& generator) {
    // Reads the kept dict instead of calling exports, so that stepping or freeing an async
    // generator does not make the whole asyncio library in a program that has not used it.
    const Value names = library::kept_library_names(EXPORTS_KEY);
    // The answer is None here, while the first-step hook answers a bool. asyncio_first_step counts
    // on that difference and tests the kind before it reads the value.
    if (names.is_none()) return Value();
    Value key = QV_TRY(value::make_str(name));
    // `name` has to be a key of make_asyncio's dict, as the entry is used untested. The two
    // callers pass "_asyncgen_first_step" and "_asyncgen_finalize", which are both there.
    value::DictEntry* e = QV_TRY(value::dict_find(*value::dict_body(names), key));
    const Value call_args[] = {generator};
    // The generator is the hook's only argument. What the hook raises comes back as the Result's
    // error, and the callers pass it on.
    return functions::call_value(e->value, Args{call_args, {}});
}

} // namespace

// Tells whether a loop is running at the moment an async generator takes its first step, which
// makes it one of those the loop closes at its end. The hook looks only at the `running` cell, not
// at the generator. One first stepped outside a run gives false.
Result<bool> asyncio_first_step(const Value& generator) {
    Value taken = QV_TRY(call_asyncgen_hook("_asyncgen_first_step", generator));
    // The kind is tested first because None comes back while asyncio is not loaded, and None has
    // no bool to read. Both that case and a loaded library without a running loop give false.
    return taken.is(Kind::Bool) && taken.bool_value();
}

// Hands an async generator that is being freed to the running loop; without one nothing happens.
// The hook makes the aclose() awaitable at once, which refers to the generator again, but only
// queues the making of its task. The next pass makes the task and the pass after that takes its
// first step, because _run_once sets the queue aside before running it. The body of the generator
// therefore does not run inside this call.
Result<void> asyncio_finalize(const Value& generator) {
    // The hook's value is dropped, as it returns None in every case. Only an error matters, for
    // instance one raised while the awaitable is made.
    QV_TRY(call_asyncgen_hook("_asyncgen_finalize", generator));
    return {};
}

// The function table is empty, so every member is found through asyncio_constant, including the
// plain functions. Filling the table would need the functions to exist as C++ entries, while here
// they are Python objects that appear when first read.
const Module ASYNCIO_MODULE{"asyncio", {}, asyncio_constant};

} // namespace quorvane::eval::modules
