// asyncio: the event loop, futures and tasks, written in the sandboxed language. The loop is
// cooperative and keeps a virtual clock that the script never reads. The clock moves two ways:
// by the work the run does, each operation charged counting as WORK_SECONDS (about what CPython
// spends on one), so a timer whose deadline passes while tasks keep running fires between two
// passes over the ready callbacks as CPython's would, and a task polling with `sleep(0)` sees
// time go by; and, when no callback is ready, by a jump to the earliest timer instead of a wait,
// so `sleep` orders tasks by deadline and costs no real time. Both are deterministic.
// Pending parallel tool results are the loop's only real waits: a task awaiting one waits on a
// future that the loop completes once the host call has ended.
#include "eval/modules/asyncio_mod.hpp"

#include "eval/functions/call.hpp"
#include "eval/functions/generators.hpp"
#include "eval/modules/library_source.hpp"
#include "eval/modules/module.hpp"
#include "eval/modules/modules.hpp"
#include "objects/dict_body.hpp"
#include "objects/list_body.hpp"
#include "objects/str_object.hpp"
#include "runtime/state.hpp"
#include "tools/lazy_proxy.hpp"
#include "tools/resolver.hpp"

namespace quorvane::eval::modules {

namespace {

constexpr std::string_view MAKE_ASYNCIO = R"(
def make_asyncio(poll_tools, open_asyncgens, operations):
    import heapq

    WORK_SECONDS = 50e-9

    class CancelledError(BaseException):
        pass

    class InvalidStateError(Exception):
        pass

    CancelledError.__module__ = 'asyncio.exceptions'
    InvalidStateError.__module__ = 'asyncio.exceptions'

    running = [None]
    task_counter = [0]

    def no_loop():
        return RuntimeError('no running event loop')

    def running_loop():
        loop = running[0]
        if loop is None:
            raise no_loop()
        return loop

    # What CPython's get_event_loop() says outside a loop once asyncio.run has ended one: the
    # sandbox never makes a loop that no run would drive.
    def current_loop():
        loop = running[0]
        if loop is None:
            raise RuntimeError("There is no current event loop in thread 'MainThread'.")
        return loop

    def loop_given(loop):
        if loop is None:
            return current_loop()
        if not isinstance(loop, Loop):
            raise AttributeError(f"'{type(loop).__name__}' object has no attribute 'get_debug'")
        return loop

    def plural(n, word):
        return f'{n} {word}' if n == 1 else f'{n} {word}s'

    # The arguments of a class CPython writes in C (Future, Task), read and refused as its
    # argument parser does: `positional` may be given by position, `required` of them must be.
    def parse_arguments(name, args, kwargs, positional, required, keywords):
        names = positional + keywords
        given = len(args) + len(kwargs)
        if given > len(names):
            raise TypeError(f'{name}() takes at most {plural(len(names), "argument")} '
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
            if key in left:
                values.append(left.pop(key))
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

    # An async generator's awaitables count as coroutines, as collections.abc.Coroutine takes them.
    COROUTINE_TYPES = ('coroutine', 'async_generator_asend', 'async_generator_athrow',
                       'anext_awaitable')

    def is_coroutine(value):
        return type(value).__name__ in COROUTINE_TYPES

    class Handle:
        def __init__(self, callback, args):
            self._callback = callback
            self._args = args
            self._cancelled = False

        def cancel(self):
            self._cancelled = True

        def cancelled(self):
            return self._cancelled

        def _run(self):
            self._callback(*self._args)

    class Loop:
        def __init__(self):
            self._ready = []
            self._timers = []
            self._tool_waits = []
            self._clock = 0.0
            self._work_seen = operations()
            self._sequence = 0
            self._stopping = False
            # The tasks not done yet, by id, as CPython's weak set of tasks keeps them.
            self._tasks = {}
            self._current = None

        def time(self):
            return self._clock

        def call_soon(self, callback, *args):
            handle = Handle(callback, args)
            self._ready.append(handle)
            return handle

        def call_later(self, delay, callback, *args):
            return self.call_at(self._clock + delay, callback, *args)

        def call_at(self, when, callback, *args):
            handle = Handle(callback, args)
            self._sequence += 1
            heapq.heappush(self._timers, (when, self._sequence, handle))
            return handle

        def create_future(self):
            return Future(loop=self)

        def create_task(self, coro, *, name=None):
            task = Task(coro, loop=self, name=name)
            self._tasks[id(task)] = task
            return task

        def _wake_tools(self, block):
            ready = poll_tools([proxy for proxy, future in self._tool_waits], block)
            waiting = []
            for (proxy, future), done in zip(self._tool_waits, ready):
                if not done:
                    waiting.append((proxy, future))
                elif not future.done():
                    future.set_result(None)
            self._tool_waits = waiting

        def _run_once(self):
            work = operations()
            self._clock += (work - self._work_seen) * WORK_SECONDS
            self._work_seen = work
            if self._tool_waits:
                self._wake_tools(not self._ready and not self._stopping)
            timers = self._timers
            while timers and timers[0][2]._cancelled:
                heapq.heappop(timers)
            if not self._ready and not self._stopping and timers and not self._tool_waits:
                if timers[0][0] > self._clock:
                    self._clock = timers[0][0]
            while timers and timers[0][0] <= self._clock:
                handle = heapq.heappop(timers)[2]
                if not handle._cancelled:
                    self._ready.append(handle)
            ready = self._ready
            self._ready = []
            for index in range(len(ready)):
                handle = ready[index]
                if not handle._cancelled:
                    handle._run()

        def _stop(self, future):
            self._stopping = True

        def run_until_complete(self, future):
            future.add_done_callback(self._stop)
            while True:
                if (not self._ready and not self._timers and not self._tool_waits
                        and not future.done()):
                    raise RuntimeError('Event loop stopped before Future completed.')
                self._run_once()
                if self._stopping:
                    break
            self._stopping = False
            future.remove_done_callback(self._stop)
            return future.result()

        async def shutdown_asyncgens(self):
            closing = open_asyncgens()
            if not closing:
                return
            # As CPython's loop, what the closes raise goes to the exception handler, not here.
            await gather(*[agen.aclose() for agen in closing], return_exceptions=True)

        async def shutdown_default_executor(self):
            # No executor runs in the sandbox; run still gives it its turn (and its task).
            pass

        def _await_tool(self, proxy):
            future = Future(loop=self)
            self._tool_waits.append((proxy, future))
            return future

    class Future:
        _asyncio_future_blocking = False

        def __init__(self, *args, **kwargs):
            loop, = parse_arguments('Future', args, kwargs, [], 0, ['loop'])
            self._start(loop_given(loop))

        def _start(self, loop):
            self._loop = loop
            self._state = 'PENDING'
            self._result = None
            self._exception = None
            self._callbacks = []
            self._cancel_message = None

        def __repr__(self):
            state = self._state.lower()
            if self._state == 'FINISHED':
                if self._exception is not None:
                    state += f' exception={self._exception!r}'
                else:
                    state += f' result={self._result!r}'
            return f'<{type(self).__name__} {state}>'

        def _make_cancelled_error(self):
            if self._cancel_message is None:
                return CancelledError()
            return CancelledError(self._cancel_message)

        def _schedule_callbacks(self):
            callbacks = self._callbacks
            self._callbacks = []
            for callback in callbacks:
                self._loop.call_soon(callback, self)

        def cancel(self, msg=None):
            if self._state != 'PENDING':
                return False
            self._state = 'CANCELLED'
            self._cancel_message = msg
            self._schedule_callbacks()
            return True

        def cancelled(self):
            return self._state == 'CANCELLED'

        def done(self):
            return self._state != 'PENDING'

        def result(self):
            if self._state == 'CANCELLED':
                raise self._make_cancelled_error()
            if self._state != 'FINISHED':
                raise InvalidStateError('Result is not ready.')
            if self._exception is not None:
                raise self._exception
            return self._result

        def exception(self):
            if self._state == 'CANCELLED':
                raise self._make_cancelled_error()
            if self._state != 'FINISHED':
                raise InvalidStateError('Exception is not set.')
            return self._exception

        def add_done_callback(self, fn):
            if self._state != 'PENDING':
                self._loop.call_soon(fn, self)
            else:
                self._callbacks.append(fn)

        def remove_done_callback(self, fn):
            kept = [f for f in self._callbacks if f != fn]
            removed = len(self._callbacks) - len(kept)
            self._callbacks = kept
            return removed

        def set_result(self, result):
            if self._state != 'PENDING':
                raise InvalidStateError(f'{self._state}: {self!r}')
            self._result = result
            self._state = 'FINISHED'
            self._schedule_callbacks()

        def set_exception(self, exception):
            if self._state != 'PENDING':
                raise InvalidStateError(f'{self._state}: {self!r}')
            if isinstance(exception, type):
                exception = exception()
            if type(exception) is StopIteration:
                raise TypeError('StopIteration interacts badly with generators '
                                'and cannot be raised into a Future')
            self._exception = exception
            self._state = 'FINISHED'
            self._schedule_callbacks()

        def __await__(self):
            if not self.done():
                self._asyncio_future_blocking = True
                yield self
            if not self.done():
                raise RuntimeError("await wasn't used with future")
            return self.result()

    Future.__module__ = '_asyncio'

    class Task(Future):
        def __init__(self, *args, **kwargs):
            coro, loop, name, context = parse_arguments('Task', args, kwargs, ['coro'], 1,
                                                        ['loop', 'name', 'context'])
            self._start(loop_given(loop))
            if not is_coroutine(coro):
                raise TypeError(f'a coroutine was expected, got {coro!r}')
            if name is None:
                task_counter[0] += 1
                name = f'Task-{task_counter[0]}'
            self._name = str(name)
            self._coro = coro
            self._fut_waiter = None
            self._must_cancel = False
            self._loop.call_soon(self._step, None)

        def __repr__(self):
            state = self._state.lower()
            text = f'<Task {state} name={self._name!r} coro={self._coro!r}'
            if self._state == 'FINISHED':
                if self._exception is not None:
                    text += f' exception={self._exception!r}'
                else:
                    text += f' result={self._result!r}'
            return text + '>'

        def get_name(self):
            return self._name

        def set_name(self, value):
            self._name = str(value)

        def get_coro(self):
            return self._coro

        def set_result(self, result):
            raise RuntimeError('Task does not support set_result operation')

        def set_exception(self, exception):
            raise RuntimeError('Task does not support set_exception operation')

        def cancel(self, msg=None):
            if self.done():
                return False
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
                blocking = (None if result is None
                            else getattr(result, '_asyncio_future_blocking', None))
                if blocking is not None and isinstance(result, Future):
                    if result is self:
                        error = RuntimeError(f'Task cannot await on itself: {self!r}')
                        loop.call_soon(self._step, error)
                    elif blocking:
                        result._asyncio_future_blocking = False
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
                elif result is None:
                    loop.call_soon(self._step, None)
                else:
                    error = RuntimeError(f'Task got bad yield: {result!r}')
                    loop.call_soon(self._step, error)
            finally:
                loop._current = None
                if self._state != 'PENDING':
                    loop._tasks.pop(id(self), None)

        def _wakeup(self, future):
            try:
                future.result()
            except BaseException as error:
                self._step(error)
            else:
                self._step(None)

    Task.__module__ = '_asyncio'

    class Yield:
        # Awaiting it yields once to the loop (the evaluator does it without a generator).
        _asyncio_future_blocking = None

    yield_once = Yield()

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

    def set_result_unless_cancelled(future, result):
        if not future.cancelled():
            future.set_result(result)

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
            super().__init__(loop=loop)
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

    GatheringFuture.__name__ = '_GatheringFuture'

    def gather(*coros_or_futures, return_exceptions=False):
        if not coros_or_futures:
            outer = current_loop().create_future()
            outer.set_result([])
            return outer
        state = {'finished': 0, 'outer': None}
        arg_to_fut = {}
        children = []
        loop = None

        def done_callback(fut):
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
            key = id(arg)
            if key not in arg_to_fut:
                fut = ensure_future(arg)
                if loop is None:
                    loop = fut._loop
                if fut is not arg:
                    fut._log_destroy_pending = False
                arg_to_fut[key] = fut
                fut.add_done_callback(done_callback)
            else:
                fut = arg_to_fut[key]
            children.append(fut)
        outer = GatheringFuture(children, loop=loop)
        state['outer'] = outer
        return outer

    def cancel_all_tasks(loop):
        to_cancel = [task for task in loop._tasks.values() if not task.done()]
        if not to_cancel:
            return
        for task in to_cancel:
            task.cancel()
        loop.run_until_complete(gather(*to_cancel, return_exceptions=True))

    def run(main, *, debug=None):
        if running[0] is not None:
            raise RuntimeError('asyncio.run() cannot be called from a running event loop')
        if not is_coroutine(main):
            raise ValueError(f'a coroutine was expected, got {main!r}')
        loop = Loop()
        running[0] = loop
        try:
            task = loop.create_task(main)
            return loop.run_until_complete(task)
        finally:
            try:
                cancel_all_tasks(loop)
                loop.run_until_complete(loop.create_task(loop.shutdown_asyncgens()))
                loop.run_until_complete(loop.create_task(loop.shutdown_default_executor()))
            finally:
                running[0] = None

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
    for function in (sleep, gather, wait_for, create_task, ensure_future):
        function.__module__ = 'asyncio.tasks'

    return {
        'run': run,
        'sleep': sleep,
        'gather': gather,
        'wait_for': wait_for,
        'create_task': create_task,
        'ensure_future': ensure_future,
        'CancelledError': CancelledError,
        'TimeoutError': TimeoutError,
        'InvalidStateError': InvalidStateError,
        'Future': Future,
        'Task': Task,
        '_await_tool': await_tool,
        '_asyncgen_first_step': asyncgen_first_step,
        '_asyncgen_finalize': asyncgen_finalize,
    }
)";

constexpr std::string_view EXPORTS = "asyncio.__exports__";

// poll_tools(proxies, block): which of the pending tool results have ended; with `block`, the
// first is waited for (within the run's limits) before the answer.
Result<Value> poll_tools(const Args& args) {
    const std::vector<Value>& proxies = value::list_body(args.positional[0])->items;
    if (args.positional[1].bool_value() && !proxies.empty()) {
        // A failed call is the awaiting task's outcome, not the loop's.
        auto waited = tools::resolve(proxies[0]);
        if (!waited && !tools::pending_ended(proxies[0])) return fail(std::move(waited).error());
    }
    std::vector<Value> ready(proxies.size());
    for (std::size_t i = 0; i < proxies.size(); ++i)
        ready[i] = Value::from_bool(tools::pending_ended(proxies[i]));
    return value::make_list(std::move(ready));
}

// operations(): the operations charged so far in the run, the measure of the loop's clock.
Result<Value> operations(const Args&) {
    return Value::from_int(static_cast<std::int64_t>(state::current().ops));
}

// open_asyncgens(): the async generators the loop closes at its end.
Result<Value> open_asyncgens(const Args&) {
    return value::make_list(functions::loop_async_generators(state::current()));
}

constexpr Function HELPERS[] = {
    {{"asyncio", "poll_tools"}, poll_tools},
    {{"asyncio", "open_asyncgens"}, open_asyncgens},
    {{"asyncio", "operations"}, operations},
};

Result<Value> exports() {
    state::InterpreterState& s = state::current();
    for (const auto& [name, value] : s.module_classes) {
        if (name == EXPORTS) return value;
    }
    const Value maker =
        QV_TRY(library_definition("asyncio.make_asyncio", "make_asyncio", MAKE_ASYNCIO));
    const Value helpers[] = {function_value(HELPERS[0]), function_value(HELPERS[1]),
                             function_value(HELPERS[2])};
    Value names = QV_TRY(functions::call_value(maker, Args{helpers, {}}));
    own_library_names(names, "make_asyncio");
    s.module_classes.emplace_back(std::string(EXPORTS), names);
    return names;
}

// A member of the module: the exports are a dozen names, compared in place rather than
// looked up by a key made for each read.
Result<std::optional<Value>> asyncio_constant(std::string_view name) {
    if (name.starts_with("_")) return std::nullopt;
    Value names = QV_TRY(exports());
    const value::DictBody& body = *value::dict_body(names);
    std::size_t pos = 0;
    const value::DictEntry* e = nullptr;
    while (value::dict_next(body, pos, e))
        if (value::str_view(e->key) == name) return std::optional<Value>(e->value);
    return std::nullopt;
}

} // namespace

Result<Value> asyncio_tool_future(const Value& proxy) {
    Value names = QV_TRY(exports());
    Value key = QV_TRY(value::make_str("_await_tool"));
    value::DictEntry* e = QV_TRY(value::dict_find(*value::dict_body(names), key));
    const Value call_args[] = {proxy};
    return functions::call_value(e->value, Args{call_args, {}});
}

namespace {

// Calls the hook `name` of the loop with an async generator; None before asyncio has been
// loaded, as no loop runs then.
Result<Value> call_asyncgen_hook(std::string_view name, const Value& generator) {
    const Value* names = nullptr;
    for (const auto& [module, value] : state::current().module_classes) {
        if (module == EXPORTS) names = &value;
    }
    if (!names) return Value();
    Value key = QV_TRY(value::make_str(name));
    value::DictEntry* e = QV_TRY(value::dict_find(*value::dict_body(*names), key));
    const Value call_args[] = {generator};
    return functions::call_value(e->value, Args{call_args, {}});
}

} // namespace

Result<bool> asyncio_first_step(const Value& generator) {
    Value taken = QV_TRY(call_asyncgen_hook("_asyncgen_first_step", generator));
    return taken.is(Kind::Bool) && taken.bool_value();
}

Result<void> asyncio_finalize(const Value& generator) {
    QV_TRY(call_asyncgen_hook("_asyncgen_finalize", generator));
    return {};
}

const Module ASYNCIO_MODULE{"asyncio", {}, asyncio_constant};

} // namespace quorvane::eval::modules
