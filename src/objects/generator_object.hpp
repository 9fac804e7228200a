// Generators, coroutines and async generators; the evaluator runs their bodies.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "objects/function_object.hpp"
#include "objects/value.hpp"

namespace quorvane::state {
class InterpreterState;
} // namespace quorvane::state

namespace quorvane::value {

// `Coroutine`: the result of calling an async function. Its body is a generator whose yields
// (at awaits of futures) suspend whoever drives it with send.
struct CoroutineObject : Object {
    Value function;
    Value body; // the Generator running the body, its arguments bound
    // The call's arguments as given, which the snapshot keeps to bind a body anew. A call that
    // bound only positional arguments, by position, leaves them in its first `args_in_slots`
    // slots, and they are copied here only if the slots go to a body that something else may
    // still see the coroutine of.
    std::vector<Value> args;
    std::uint32_t args_in_slots = 0;
    std::vector<std::pair<Value, Value>> kwargs; // (name str, value) in order
    bool awaited = false;                        // awaited or closed: nothing may drive it again
    // Until the body is needed as a generator (a send, a throw, an await of one that has
    // started), the call stays bound in these slots and cells; an await runs them as a call.
    std::unique_ptr<Value[]> locals;
    std::unique_ptr<Ref<CellObject>[]> cells;
    std::uint32_t local_count = 0, cell_count = 0;
    std::uint64_t body_id = 0; // the id of the body's generator, taken at the call
    CoroutineObject() : Object(ObjType::Coroutine) {}
};

// Defined by the evaluator: the body of a generator, its frame and the stack it runs on.
struct GeneratorFrame;
// Defined by the evaluator: a generator expression whose steps a builtin's loop runs without a
// frame, on the stack of the call.
struct ExpressionDriver;

// `Generator`: a generator function's call or a generator expression. `id` keys it in the
// interpreter state's table of live generators; ids are never reused. The frame is dropped as
// soon as the body ends, so a finished generator holds nothing but its name.
struct GeneratorObject : Object {
    std::uint64_t id = 0;
    // Its qualified name, shared with the other generators of its code.
    std::shared_ptr<const std::string> name;
    GeneratorFrame* frame = nullptr;          // owned; null once the body has ended
    state::InterpreterState* owner = nullptr; // whose table lists it; null once it is gone
    // A generator expression given to a builtin that only steps it: its steps, while the call
    // runs (no frame, no table entry).
    ExpressionDriver* driver = nullptr;
    bool started = false;
    // Brought back by an import of a state in which its body had not ended: the snapshot holds
    // no frame, so stepping it fails with the error of `lost_generator` rather than ending as
    // if the body had returned.
    bool lost = false;
    GeneratorObject() : Object(ObjType::Generator) {}
    std::string_view qualname() const { return name ? std::string_view(*name) : ""; }
    // Their memory is kept for reuse (eval/functions/generator_blocks.cpp).
    static void* operator new(std::size_t size);
    static void operator delete(void* p, std::size_t size);
};

// `AsyncGenerator`: the call of an async function whose body yields. Its body runs as a
// generator; the awaitables its methods return step it.
struct AsyncGeneratorObject : Object {
    Value body;           // the Generator running the body
    bool running = false; // an awaitable is stepping the body (ag_running)
    bool closed = false; // aclose() began, or the body ended by StopAsyncIteration or GeneratorExit
    bool first_step =
        true; // no method has asked for a step yet: the running loop is told at the first
    AsyncGeneratorObject() : Object(ObjType::AsyncGenerator) {}
};

// What an `AsyncGenStep` does with its async generator: `__anext__`/asend, athrow, aclose,
// anext() with a default, which awaits another awaitable and gives the default at its end, or
// a coroutine's __await__ iterator (CPython's coroutine_wrapper), which drives the coroutine.
enum class AsyncStepMode : std::uint8_t { Send, Throw, Close, Default, Wrapper };
enum class AsyncStepState : std::uint8_t { Init, Iter, Closed };

// `AsyncGenStep`: the awaitable of one step of an async generator (CPython's
// async_generator_asend and async_generator_athrow).
struct AsyncGenStepObject : Object {
    Value
        generator; // the AsyncGenerator (Default: the awaitable waited on; Wrapper: the coroutine)
    std::vector<Value>
        args; // Send: the value sent; Throw: athrow's arguments; Default: the default
    AsyncStepMode mode = AsyncStepMode::Send;
    AsyncStepState state = AsyncStepState::Init;
    AsyncGenStepObject() : Object(ObjType::AsyncGenStep) {}
};

// Frees an async generator; its body lives on while something else holds it.
void destroy_async_generator(AsyncGeneratorObject* ag) noexcept;

// Frees a generator whose last reference is gone. One suspended in its body is handed to its
// interpreter to be closed (its finally blocks run) before it is freed.
void destroy_generator(GeneratorObject* g) noexcept;
// The cycle collector's part of a generator, whose frame holds references outside its stack
// (its slots and cells, the managers of the with statements it stands in, the walks of its for
// loops, the exceptions it handles, the value sent to it); what lives on its own stack stays
// out of sight, which only keeps things alive.
// Calls `child(cx, o)` with each object the frame holds one such reference to.
void generator_references(const GeneratorObject& g, void (*child)(void* cx, Object* o), void* cx);
// Whether a generator found unreachable must run code before it goes: its body stands in a try
// or with statement, whose finally blocks and __exit__ methods its close runs.
bool generator_needs_close(const GeneratorObject& g);
// Hands such a generator to its interpreter, held, to be closed at the next statement and
// then let go.
void close_collected_generator(GeneratorObject& g);
// Drops a collected generator's frame and what it holds, running none of its code.
void clear_generator(GeneratorObject& g);
// Ends a generator's body without running any more of its code and leaves its interpreter's
// table: the interpreter is going away.
void abandon_generator(GeneratorObject* g) noexcept;

} // namespace quorvane::value
