/*
 * Runs async generators on top of an ordinary generator body, one step object for each asend,
 * athrow, aclose or anext. Making a step runs nothing of the body; the body moves when the step is
 * driven, either through its send and throw methods or by await_async_step inside a running frame.
 * The step's mode picks the path and its state goes from Init through Iter to Closed, while the
 * steps of one generator share its running and closed flags. Both ways of driving get an Outcome
 * back: protocol_step turns a finished one into StopIteration, and await_async_step loops until it
 * is done.
 */
#include "eval/functions/async_generators.hpp"

#include <utility>

#include "eval/api/core.hpp"
#include "eval/functions/coroutines.hpp"
#include "eval/functions/generators.hpp"
#include "eval/functions/methods/method_table.hpp"
#include "eval/modules/asyncio_mod.hpp"
#include "eval/protocol/protocol.hpp"
#include "objects/generator_object.hpp"

namespace quorvane::eval::functions {

namespace {

using value::AsyncGeneratorObject;
using value::AsyncGenStepObject;
using value::AsyncStepMode;
using value::AsyncStepState;
using value::GeneratorObject;

constexpr std::uint64_t ASYNC_GENERATOR_CHARGE = 32;
constexpr std::uint64_t STEP_CHARGE = 48;

// Not for the generator field of a Default or Wrapper step, which holds an awaitable or a
// coroutine instead.
AsyncGeneratorObject& generator_of(const Value& v) {
    return *v.as<AsyncGeneratorObject>();
}

AsyncGenStepObject& step_of(const Value& v) {
    return *v.as<AsyncGenStepObject>();
}

// What one send or throw into a step awaitable gave: the value it finished with (`done`: the
// item asend's await gives, or None for aclose), or a value passed up to whoever drives it.
struct Outcome {
    bool done;
    Value value;
};

// Resumes the body with `message` (raised where it is suspended when `throwing`): true when it
// yielded an item, false when it passed a value up to the loop, either in `out`. Its end is
// StopAsyncIteration.
Result<bool> run_body(AsyncGeneratorObject& ag, bool throwing, Value message, Value& out) {
    const GeneratorObject& body = *ag.body.as<GeneratorObject>();
    // Checked before the resume, so the body is left unstarted and a later step can still begin
    // it. A throw is exempt, since its message is an exception, and so is an ended body, which has
    // no frame.
    if (!throwing && !body.started && body.frame && !message.is_none())
        return value::raise_error(Exc::TypeError,
                                  "can't send non-None value to a just-started async generator");
    // A resume that gives false means the body returned. Nothing is in `out` then, and the end
    // travels as an error from here on.
    if (!QV_TRY(generator_resume(ag.body, throwing, std::move(message), out)))
        return value::raise_error(Exc::StopAsyncIteration, "");
    // An item from the generator's own yield and a value passed up by an await inside it both
    // arrive as a successful resume; this call tells the two apart.
    return take_item_yielded(ag.body);
}

// Both the normal end and a GeneratorExit that left the body count as its end; callers use this to
// close the generator or to finish an aclose quietly.
bool ends_generator(const EvalError& e) {
    return protocol::is_raised(e, Exc::StopAsyncIteration) ||
           protocol::is_raised(e, Exc::GeneratorExit);
}

// A step's outcome as asend and athrow give it: an item ends the step, as does an error,
// after which the generator is no longer running (and closed, if the body has ended).
Result<Outcome> unwrap(AsyncGeneratorObject& ag, Result<bool> stepped, Value out) {
    if (!stepped) {
        if (ends_generator(stepped.error())) ag.closed = true;
        ag.running = false;
        return fail(std::move(stepped).error());
    }
    // A value passed up leaves running set, because the step is only suspended half way. A second
    // asend begun meanwhile is then refused instead of resuming the same body.
    if (*stepped) ag.running = false;
    return Outcome{*stepped, std::move(out)};
}

EvalError ignored_exit() {
    return value::raise_new(Exc::RuntimeError, "async generator ignored GeneratorExit");
}

// aclose's step: an item means the body went on after GeneratorExit; its end, by returning or
// by the GeneratorExit itself, ends the await with None.
Result<Outcome> close_outcome(AsyncGenStepObject& st, AsyncGeneratorObject& ag,
                              Result<bool> stepped, Value out) {
    // The body is waiting on something during its cleanup, so the close is still under way and
    // neither the step nor the running flag changes.
    if (stepped && !*stepped) return Outcome{false, std::move(out)};
    // Past this point the close is over whatever the result, so the flags are settled once, before
    // the item, the clean end and other errors part ways.
    ag.running = false;
    st.state = AsyncStepState::Closed;
    if (stepped) return fail(ignored_exit());
    if (ends_generator(stepped.error())) return Outcome{true, Value()};
    return fail(std::move(stepped).error());
}

Result<Outcome> send_asend(AsyncGenStepObject& st, Value sent) {
    AsyncGeneratorObject& ag = generator_of(st.generator);
    if (st.state == AsyncStepState::Closed)
        return value::raise_error(Exc::RuntimeError,
                                  "cannot reuse already awaited __anext__()/asend()");
    if (st.state == AsyncStepState::Init) {
        // Asked only in Init: a step already in Iter is the one that set running, and would
        // otherwise refuse to continue itself.
        if (ag.running)
            return value::raise_error(Exc::RuntimeError,
                                      "anext(): asynchronous generator is already running");
        // The driver starts an await by sending None, which stands for the value given to asend. A
        // first send of something else takes the place of that value. Send steps are made with
        // exactly one argument, so args[0] exists.
        if (sent.is_none()) sent = st.args[0];
        st.state = AsyncStepState::Iter;
    }
    ag.running = true;
    Value out;
    Result<bool> stepped = run_body(ag, false, std::move(sent), out);
    Result<Outcome> r = unwrap(ag, std::move(stepped), std::move(out));
    // An item or an error uses the step up; only a value passed up leaves it open for the next
    // send.
    if (!r || r->done) st.state = AsyncStepState::Closed;
    return r;
}

// The exception goes straight to the body, with no Init stage as in send_asend: this call does not
// read the value kept in st.args.
Result<Outcome> throw_asend(AsyncGenStepObject& st, Value exception) {
    AsyncGeneratorObject& ag = generator_of(st.generator);
    if (st.state == AsyncStepState::Closed)
        return value::raise_error(Exc::RuntimeError,
                                  "cannot reuse already awaited __anext__()/asend()");
    Value out;
    Result<bool> stepped = run_body(ag, true, std::move(exception), out);
    Result<Outcome> r = unwrap(ag, std::move(stepped), std::move(out));
    if (!r || r->done) st.state = AsyncStepState::Closed;
    return r;
}

EvalError athrow_reused() {
    return value::raise_new(Exc::RuntimeError, "cannot reuse already awaited aclose()/athrow()");
}

// The first step of athrow or aclose: the exception (GeneratorExit for aclose) is raised where
// the body is suspended.
Result<Outcome> start_athrow(AsyncGenStepObject& st, AsyncGeneratorObject& ag, Value sent) {
    // The checks run in a fixed order: a running generator, then a closed one, then a wrong first
    // value. The first two close the step, while the last leaves it in Init, so it can still be
    // started with None.
    const bool closing = st.mode == AsyncStepMode::Close;
    if (ag.running) {
        st.state = AsyncStepState::Closed;
        return value::raise_error(Exc::RuntimeError,
                                  closing ? "aclose(): asynchronous generator is already running"
                                          : "athrow(): asynchronous generator is already running");
    }
    if (ag.closed) {
        st.state = AsyncStepState::Closed;
        return value::raise_error(Exc::StopAsyncIteration, "");
    }
    if (!sent.is_none())
        return value::raise_error(Exc::RuntimeError,
                                  "can't send non-None value to a just-started coroutine");
    // The exception is built before any flag is set. If athrow was given bad arguments the error
    // leaves here, with the generator not marked as running.
    Value exception;
    if (closing)
        exception = QV_TRY(value::new_exception(Exc::GeneratorExit, ""));
    else
        exception = QV_TRY(methods::thrown_exception("athrow", Args{st.args, {}}));
    st.state = AsyncStepState::Iter;
    ag.running = true;
    Value out;
    Result<bool> stepped = run_body(ag, true, std::move(exception), out);
    if (closing) {
        // Set even when the body yields an item or passes a value up: once an aclose has started,
        // a later athrow or aclose that gets this far finds the generator closed.
        ag.closed = true;
        return close_outcome(st, ag, std::move(stepped), std::move(out));
    }
    Result<Outcome> r = unwrap(ag, std::move(stepped), std::move(out));
    if (!r || r->done) st.state = AsyncStepState::Closed;
    return r;
}

// An aclose of an exhausted generator ends at the frame check with None, without building a
// GeneratorExit. In Init the work goes to start_athrow; in Iter the value sent answers what the
// body passed up, and the mode decides how the result is read.
Result<Outcome> send_athrow(AsyncGenStepObject& st, Value sent) {
    AsyncGeneratorObject& ag = generator_of(st.generator);
    if (st.state == AsyncStepState::Closed) return fail(athrow_reused());
    // CPython 3.11 lets the await of an ended generator's athrow give None.
    if (!ag.body.as<GeneratorObject>()->frame) {
        st.state = AsyncStepState::Closed;
        return Outcome{true, Value()};
    }
    if (st.state == AsyncStepState::Init) return start_athrow(st, ag, std::move(sent));
    Value out;
    Result<bool> stepped = run_body(ag, false, std::move(sent), out);
    if (st.mode == AsyncStepMode::Close)
        return close_outcome(st, ag, std::move(stepped), std::move(out));
    return unwrap(ag, std::move(stepped), std::move(out));
}

Result<Outcome> throw_athrow(AsyncGenStepObject& st, Value exception) {
    AsyncGeneratorObject& ag = generator_of(st.generator);
    if (st.state == AsyncStepState::Closed) return fail(athrow_reused());
    Value out;
    Result<bool> stepped = run_body(ag, true, std::move(exception), out);
    // For athrow an item is a normal result, so unwrap handles it; the rest of the function is
    // aclose, where an item is an error.
    if (st.mode == AsyncStepMode::Throw) return unwrap(ag, std::move(stepped), std::move(out));
    if (stepped && *stepped) {
        ag.running = false;
        st.state = AsyncStepState::Closed;
        return fail(ignored_exit());
    }
    // The body ending on the thrown exception is what a close is after, so the await finishes with
    // None rather than raising.
    if (!stepped && ends_generator(stepped.error())) {
        ag.running = false;
        return Outcome{true, Value()};
    }
    if (!stepped) return fail(std::move(stepped).error());
    return Outcome{false, std::move(out)};
}

// Throw and Close share send_athrow, which looks at the mode again where they differ.
// protocol_step and await_async_step deal with Default and Wrapper before they come here.
Result<Outcome> step_send(AsyncGenStepObject& st, Value sent) {
    if (st.mode == AsyncStepMode::Send) return send_asend(st, std::move(sent));
    return send_athrow(st, std::move(sent));
}

Result<Outcome> step_throw(AsyncGenStepObject& st, Value exception) {
    if (st.mode == AsyncStepMode::Send) return throw_asend(st, std::move(exception));
    return throw_athrow(st, std::move(exception));
}

Result<Value> new_step(Value generator, AsyncStepMode mode, std::vector<Value> args) {
    // The charge grows with the arguments kept: a step for asend has one, so it costs 48 + 16 =
    // 64. The size is read here, before args is moved away below.
    auto* st = QV_TRY(value::new_object<AsyncGenStepObject>(STEP_CHARGE + 16 * args.size()));
    Value step = Value::adopt(Kind::AsyncGenStep, st);
    // What this field holds depends on the mode: the async generator for Send, Throw and Close,
    // the awaitable for Default, the coroutine for Wrapper.
    st->generator = std::move(generator);
    st->mode = mode;
    st->args = std::move(args);
    return step;
}

// Every method that steps the generator tells the running loop at its first use, so that the
// loop can close it when it ends, as CPython's loop hooks do.
Result<void> first_step(const Value& generator) {
    AsyncGeneratorObject& ag = generator_of(generator);
    if (!ag.first_step) return {};
    // Cleared before the loop is told, so the announcement is made at most once even if it fails
    // or leads back to this generator.
    ag.first_step = false;
    if (QV_TRY(modules::asyncio_first_step(generator))) set_loop_finalizes(ag.body);
    return {};
}

// The loop is told when the method is called, not when the step is awaited, and if that fails no
// step is made. Default and Wrapper steps skip this and use new_step directly.
Result<Value> make_step(const Value& generator, AsyncStepMode mode, std::vector<Value> args) {
    QV_TRY(first_step(generator));
    return new_step(generator, mode, std::move(args));
}

// anext() with a default: the awaitable it waits on is stepped through its own protocol.
Result<Value> send_default(AsyncGenStepObject& st, bool throwing, Value message) {
    const Value& inner = st.generator;
    Result<Value> r = Value();
    if (inner.is(Kind::AsyncGenStep)) {
        Result<Outcome> o = throwing ? step_throw(step_of(inner), std::move(message))
                                     : step_send(step_of(inner), std::move(message));
        // An inner step reports its end as an Outcome, so it is turned into StopIteration here.
        // Its errors go into `r` instead, to meet the same check as those of a coroutine.
        if (o && o->done) return fail(stop_iteration(std::move(o->value)));
        if (o) return std::move(o->value);
        r = fail(std::move(o).error());
    } else if (inner.is(Kind::Coroutine)) {
        r = throwing ? coroutine_throw(inner, std::move(message))
                     : coroutine_send(inner, std::move(message));
    } else {
        return value::raise_error(Exc::TypeError,
                                  fill("'{}' object is not an iterator", value::type_name(inner)));
    }
    // Exhaustion becomes a normal finish with the default: for anext(g, 0) on an ended g the
    // StopAsyncIteration turns into StopIteration carrying 0. Other errors, a coroutine's own
    // StopIteration among them, pass unchanged.
    if (!r && protocol::is_raised(r.error(), Exc::StopAsyncIteration))
        return fail(stop_iteration(st.args[0]));
    return r;
}

// The protocol methods of a step: send and throw give what the body passed up, or raise
// StopIteration with the value the step finished with.
Result<Value> protocol_step(const Value& self, bool throwing, Value message) {
    AsyncGenStepObject& st = step_of(self);
    if (st.mode == AsyncStepMode::Default) return send_default(st, throwing, std::move(message));
    if (st.mode == AsyncStepMode::Wrapper)
        return throwing ? coroutine_throw(st.generator, std::move(message))
                        : coroutine_send(st.generator, std::move(message));
    Outcome o =
        QV_TRY(throwing ? step_throw(st, std::move(message)) : step_send(st, std::move(message)));
    // The caller tells the two outcomes apart by this: a returned value is for whoever drives the
    // await, a StopIteration carries the await's result.
    if (o.done) return fail(stop_iteration(std::move(o.value)));
    return std::move(o.value);
}

} // namespace

Result<Value> make_async_generator(Value body) {
    auto* ag = QV_TRY(value::new_object<AsyncGeneratorObject>(ASYNC_GENERATOR_CHARGE));
    Value generator = Value::adopt(Kind::AsyncGenerator, ag);
    // Has to come before the move below, which empties `body`. The body gets a plain pointer to
    // its owner, not a reference, and destroy_async_generator cuts that link.
    mark_async_body(body, ag);
    ag->body = std::move(body);
    return generator;
}

void finalize_async_body(Value body) {
    // What the hook raises, CPython only reports.
    Result<Value> generator = make_async_generator(std::move(body));
    if (!generator) return;
    // The body gets a fresh generator object for the hook to work on. Clearing the flag keeps the
    // steps made on it from announcing it to the loop as a new one.
    generator_of(*generator).first_step = false;
    (void)modules::asyncio_finalize(*generator);
}

Result<Value> call_async_generator(value::FunctionObject& fn, const Args& args) {
    return make_async_generator(QV_TRY(make_generator(fn, args)));
}

// Same as asend(None): the None kept here is what send_asend passes to the body on the first send.
Result<Value> async_generator_next(const Value& generator) {
    return make_step(generator, AsyncStepMode::Send, {Value()});
}

Result<Value> await_async_step(Frame& f, const Value& step) {
    AsyncGenStepObject& st = step_of(step);
    if (st.mode == AsyncStepMode::Wrapper)
        return value::raise_error(Exc::TypeError,
                                  "object coroutine_wrapper can't be used in 'await' expression");
    if (st.mode == AsyncStepMode::Default) {
        // The inner awaitable is awaited in this frame, so what it passes up goes to the frame's
        // driver directly and only its end needs handling here.
        Result<Value> r = await_value(f, st.generator);
        if (!r && protocol::is_raised(r.error(), Exc::StopAsyncIteration)) return st.args[0];
        return r;
    }
    // Starts the step as a driver would, with None. Each value that is not the result is then
    // yielded from the awaiting frame, and what comes back is sent into the step, until an Outcome
    // is done.
    Outcome o = QV_TRY(step_send(st, Value()));
    while (!o.done) {
        Result<Value> sent = yield_value(f, std::move(o.value));
        if (sent) {
            o = QV_TRY(step_send(st, std::move(*sent)));
            continue;
        }
        EvalError e = std::move(sent).error();
        // Closing the awaiting body closes the step, not the generator.
        if (!e.is_exception() || protocol::is_raised(e, Exc::GeneratorExit)) {
            // An error that is no exception also leaves here, without being thrown into the body.
            // Marking the step closed makes a later send or throw on it fail.
            st.state = AsyncStepState::Closed;
            return fail(std::move(e));
        }
        // An exception thrown into the awaiting frame belongs to the innermost body, so it is
        // passed down. A body that catches it may yield an item or pass up another value, so the
        // loop condition is tested again.
        o = QV_TRY(step_throw(st, std::move(e.value())));
    }
    return std::move(o.value);
}

// The default is kept as args[0], where send_default and await_async_step look for it.
Result<Value> anext_with_default(Value awaitable, Value default_value) {
    return new_step(std::move(awaitable), AsyncStepMode::Default, {std::move(default_value)});
}

Result<Value> coroutine_wrapper(Value coroutine) {
    return new_step(std::move(coroutine), AsyncStepMode::Wrapper, {});
}

// The pointer leads into the step itself, so it is good only while the step lives. The other modes
// give null.
const Value* wrapped_coroutine(const Value& step) {
    const AsyncGenStepObject& st = step_of(step);
    return st.mode == AsyncStepMode::Wrapper ? &st.generator : nullptr;
}

namespace methods {

namespace {

Result<Value> ag_aiter(const Value& self, const Args& args) {
    QV_TRY(check({"__aiter__", 0, 0, Wording::Slot}, args));
    return self;
}

Result<Value> ag_anext(const Value& self, const Args& args) {
    QV_TRY(check({"__anext__", 0, 0, Wording::Slot}, args));
    return async_generator_next(self);
}

Result<Value> ag_asend(const Value& self, const Args& args) {
    Value sent = *QV_TRY(one({"async_generator.asend", 1, 1, Wording::Exact}, args));
    return make_step(self, AsyncStepMode::Send, {std::move(sent)});
}

Result<Value> ag_athrow(const Value& self, const Args& args) {
    // The arguments are read when the step first runs, as CPython does.
    return make_step(self, AsyncStepMode::Throw,
                     std::vector<Value>(args.positional.begin(), args.positional.end()));
}

Result<Value> ag_aclose(const Value& self, const Args& args) {
    QV_TRY(check({"async_generator.aclose", 0, 0, Wording::Exact}, args));
    return make_step(self, AsyncStepMode::Close, {});
}

// The tables are indexed by the numeric value of AsyncStepMode, so their order must follow the
// enum, and a new mode needs an entry in all three. athrow and aclose steps share one type name.
std::string_view step_qualname(const Value& self, std::string_view method) {
    static constexpr std::string_view SEND[] = {
        "async_generator_asend.send", "async_generator_athrow.send", "async_generator_athrow.send",
        "anext_awaitable.send", "coroutine_wrapper.send"};
    static constexpr std::string_view THROW[] = {
        "async_generator_asend.throw", "async_generator_athrow.throw",
        "async_generator_athrow.throw", "anext_awaitable.throw", "coroutine_wrapper.throw"};
    static constexpr std::string_view CLOSE[] = {
        "async_generator_asend.close", "async_generator_athrow.close",
        "async_generator_athrow.close", "anext_awaitable.close", "coroutine_wrapper.close"};
    const int mode = static_cast<int>(step_of(self).mode);
    if (method == "send") return SEND[mode];
    if (method == "throw") return THROW[mode];
    return CLOSE[mode];
}

Result<Value> step_send_method(const Value& self, const Args& args) {
    Value sent = *QV_TRY(one({step_qualname(self, "send"), 1, 1, Wording::Exact}, args));
    return protocol_step(self, false, std::move(sent));
}

Result<Value> step_next(const Value& self, const Args& args) {
    QV_TRY(check({"__next__", 0, 0, Wording::Slot}, args));
    return protocol_step(self, false, Value());
}

Result<Value> step_throw_method(const Value& self, const Args& args) {
    // The exception is made from the arguments first, so a bad call raises without touching the
    // step.
    return protocol_step(self, true, QV_TRY(thrown_exception(step_qualname(self, "throw"), args)));
}

Result<Value> step_close(const Value& self, const Args& args) {
    QV_TRY(check({step_qualname(self, "close"), 0, 0, Wording::Exact}, args));
    AsyncGenStepObject& st = step_of(self);
    if (st.mode == AsyncStepMode::Wrapper) return coroutine_close(st.generator);
    // Closing goes to what the step waits on: an inner step is marked closed, a coroutine is
    // closed for real, and another kind of awaitable is left alone.
    if (st.mode == AsyncStepMode::Default) {
        if (st.generator.is(Kind::AsyncGenStep))
            step_of(st.generator).state = AsyncStepState::Closed;
        else if (st.generator.is(Kind::Coroutine))
            QV_TRY(coroutine_close(st.generator));
        return Value();
    }
    // Only the step is marked; the body is not resumed. A later send or throw on this step raises
    // RuntimeError.
    st.state = AsyncStepState::Closed;
    return Value();
}

// A step is its own iterator, and the iterator its __await__ gives.
Result<Value> step_iter(const Value& self, const Args& args) {
    QV_TRY(check({"__iter__", 0, 0, Wording::Slot}, args));
    return self;
}

Result<Value> step_await(const Value& self, const Args& args) {
    // All modes share one kind and so one method table, which means __await__ is found on a
    // wrapper too and has to be denied here, before the arguments are looked at.
    if (step_of(self).mode == AsyncStepMode::Wrapper)
        return value::raise_error(Exc::AttributeError,
                                  "'coroutine_wrapper' object has no attribute '__await__'");
    QV_TRY(check({"__await__", 0, 0, Wording::Slot}, args));
    return self;
}

} // namespace

void add_async_generator_methods(MethodTable& t) {
    t.add(Kind::AsyncGenerator, SYM___aiter__, ag_aiter);
    t.add(Kind::AsyncGenerator, SYM___anext__, ag_anext);
    t.add(Kind::AsyncGenerator, SYM_asend, ag_asend);
    t.add(Kind::AsyncGenerator, SYM_athrow, ag_athrow);
    t.add(Kind::AsyncGenerator, SYM_aclose, ag_aclose);
    t.add(Kind::AsyncGenStep, SYM_send, step_send_method);
    t.add(Kind::AsyncGenStep, SYM_throw, step_throw_method);
    t.add(Kind::AsyncGenStep, SYM_close, step_close);
    t.add(Kind::AsyncGenStep, SYM___next__, step_next);
    t.add(Kind::AsyncGenStep, SYM___iter__, step_iter);
    t.add(Kind::AsyncGenStep, SYM___await__, step_await);
}

} // namespace methods

} // namespace quorvane::eval::functions

namespace quorvane::value {

void destroy_async_generator(AsyncGeneratorObject* ag) noexcept {
    // One already closed is not the loop's to close again: its body is closed as a generator.
    if (ag->body.is(Kind::Generator)) eval::functions::unlink_async_owner(ag->body, ag->closed);
    delete ag;
}

} // namespace quorvane::value
