// Coroutines: calling an async function binds its arguments and makes a Coroutine value that
// keeps the bound call. Awaiting it runs the call inside the body that awaits it, as a call, so
// a chain of awaits shares one stack and costs about as much as calls. Whoever drives it with
// send (an asyncio task) makes its body a generator and runs it on its own stack. Awaiting a future
// yields it up to the driver, which sends once the future is done. A coroutine runs once: a second
// await is refused.
#pragma once

#include <memory>

#include "eval/frame.hpp"
#include "objects/args.hpp"
#include "objects/error.hpp"

namespace quorvane::value {
class Heap;
}

namespace quorvane::ast {
struct Await;
}

namespace quorvane::eval::functions {

Result<Value> make_coroutine(value::FunctionObject& fn, const Args& args);
// Whether its body has run: a snapshot keeps it as one that cannot run again.
bool coroutine_started(const value::CoroutineObject& c);
// The positional arguments of its call, as the snapshot records them.
std::span<const Value> coroutine_arguments(const value::CoroutineObject& c);

// The value of `await v` in the body that `f` runs: a coroutine's result (RuntimeError "cannot
// reuse already awaited coroutine" the second time), what the iterator of an awaitable's
// __await__ returns, a tool's result once its call has ended.
Result<Value> await_value(Frame& f, const Value& v);
Result<Value> eval_await(Frame& f, const ast::Await* a);
// True when `f` is an async generator's own body, whose awaits its ag_await shows: an awaited
// coroutine is made there, to be seen.
bool awaits_watched(const Frame& f);

// `await fn(...)` where `fn` is an async function whose parameters the positional arguments
// given fill, with its defaults: the arguments go straight into the slots of the call the
// await runs, and no coroutine is made (nothing could see it, `awaits_watched` aside). The account
// is charged what that coroutine would hold, at the same points: all of it once the arguments are
// in, its slots' part given back as the call starts, the rest when the await ends.
class AwaitedCall {
public:
    AwaitedCall() = default;
    AwaitedCall(const AwaitedCall&) = delete;
    AwaitedCall& operator=(const AwaitedCall&) = delete;
    ~AwaitedCall();

    // Takes the slots for a call of `callee` with `given` positional arguments and no
    // keywords; false when the call must be made as any other.
    bool open(const Value& callee, std::uint32_t given);
    bool is_open() const { return fn_ != nullptr; }
    // The next argument, in order.
    void push(Value v) { slots_[count_++] = std::move(v); }
    // After the arguments: the defaults and the rest of the slots, and the charge.
    Result<void> bind(state::InterpreterState& s);
    // Runs the call inside the body that `f` runs, as the await of its coroutine would.
    Result<Value> run(Frame& f);

private:
    value::FunctionObject* fn_ = nullptr;
    Value function_;
    std::unique_ptr<Value[]> slots_;
    std::uint32_t count_ = 0;
    value::Heap* heap_ = nullptr;
    std::uint64_t charge_ = 0;
};

// The protocol methods of a coroutine, as a generator's.
Result<Value> coroutine_send(const Value& coroutine, Value sent);
Result<Value> coroutine_throw(const Value& coroutine, Value exception);
Result<Value> coroutine_close(const Value& coroutine);
// The generator that runs its body, for `yield from` of its __await__ iterator, which then
// owns it: a later await or send is refused as reuse.
Result<Value> coroutine_body(const Value& coroutine);

} // namespace quorvane::eval::functions
