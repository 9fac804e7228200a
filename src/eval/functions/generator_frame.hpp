// What a generator keeps while its body can still run, and the steps the ways of running a
// body share; for generators.cpp and resumable_body.cpp only.
#pragma once

#include <memory>
#include <optional>
#include <vector>

#include "eval/comprehensions.hpp"
#include "eval/frame.hpp"
#include "eval/functions/resumable_body.hpp"
#include "eval/functions/slot_arrays.hpp"
#include "eval/iterate.hpp"
#include "eval/protocol/async_protocol.hpp"
#include "objects/generator_object.hpp"
#include "runtime/fiber.hpp"

namespace quorvane::eval::functions {

struct ExpressionNodes;

// What the frame of a generator expression holds, for one stepped without a frame: the walk of
// its first clause (begun when it is made), its own frame, the walks of the inner clauses and
// the clause whose walk was stepping when it last gave an element.
struct ExpressionParts {
    std::optional<Walk> first;
    ComprehensionFrame frame;
    std::unique_ptr<std::optional<Walk>[]> inner;
    std::uint32_t level = 0;
};

} // namespace quorvane::eval::functions

namespace quorvane::value {

// A generator expression's part of its frame: its node and compiled parts, the tree it belongs
// to, its own frame and the walk over its outermost iterable begun when it was made; for a
// stackless one, the walks of the inner clauses and the clause whose walk was stepping when it
// yielded.
struct ExpressionFrame {
    const ast::GeneratorExp* node = nullptr;
    const eval::functions::ExpressionNodes* nodes = nullptr;
    std::shared_ptr<const ast::Tree> tree;
    eval::ComprehensionFrame comprehension;
    std::optional<eval::Walk> first;
    // The first clause's steps instead, when it is an `async for`.
    std::optional<eval::protocol::AsyncSteps> first_async;
    std::uint32_t level = 0;
    std::unique_ptr<std::optional<eval::Walk>[]> walks;
};

// What a generator keeps while its body can still run: the frame the body runs in, the stack
// it runs on, and what passes between the body and whoever steps it. Nothing here refers to
// the run that made it: a body may be resumed in a later run, on another thread.
struct GeneratorFrame {
    explicit GeneratorFrame(state::InterpreterState& s);
    // Their memory is kept for reuse (generator_blocks.cpp), as a generator's.
    static void* operator new(std::size_t size);
    static void operator delete(void* p, std::size_t size);

    state::InterpreterState* state;
    // What a step of a `yield from` chain reads at each level it passes over, kept together.
    // While the body waits in `yield from` on another generator, that one: a step goes straight
    // to the innermost generator of such a chain.
    GeneratorObject* delegate = nullptr;
    // While it waits in `yield from` on an iterator object that is no generator, that one.
    Value yield_from;
    // A step runs without switching to this body's stack (a stackless one, or one passing
    // over this level): the generator is executing.
    bool running = false;
    // The exceptions whose handlers the body is inside while it is suspended.
    std::vector<Value> exceptions;
    // The call depth where the body was last resumed, and how many calls deeper it suspended
    // (an awaited coroutine runs as a call inside it): while it is suspended, those calls are
    // not counted, and they count again on top of whoever resumes it.
    std::uint32_t call_base = 0;
    std::uint32_t calls_inside = 0;
    // A generator function's call: the function (which keeps its syntax tree and code alive)
    // and the slots and cells of the call.
    Value function;
    eval::functions::SlotArray locals;
    std::unique_ptr<Ref<CellObject>[]> cells;
    // A generator expression's part (its frame, its walks), in the same block
    // (ExpressionGeneratorFrame); most generators have none.
    ExpressionFrame* expression = nullptr;
    // A generator expression without awaits needs no stack of its own: each step runs its
    // clauses as a call on the resumer's stack.
    bool stackless = false;
    // A generator function whose yields all stand where the resumable form can suspend runs
    // without a stack of its own too: each step runs its body as a call from where it stopped,
    // which `levels` keep (eval/functions/resumable_body.hpp).
    const eval::functions::ResumableBody* resumable = nullptr;
    eval::functions::ResumeLevels levels;
    // The frame its steps run the body in, made with the levels at the first step.
    eval::Frame frame;
    eval::functions::ResumeLoop resume_loop;
    // The loop around that one, when the body stopped inside one: once the inner loop ends, the
    // step goes on at its level.
    eval::functions::ResumeLoop outer_loop;
    // Stopped at a yield of that form, inside its body.
    bool inside = false;
    // Once a step passing over this level has ended the generator it waits on, how that ended
    // is handed to this body, which takes it as the outcome of its own step of it.
    bool handed_off = false;
    Result<bool> handoff = false;
    Value handoff_returned;

    Fiber fiber;
    // Into the body: the value sent, or the exception to raise where it is suspended.
    bool throwing = false;
    Value message;
    // Out of the body: where a yield puts its value (the resumer's own slot, set at each
    // switch in), and the outcome once it has ended.
    Value* out = nullptr;
    Result<Value> outcome;
    // Where the body's entries begin on the state's stack of exceptions while it runs.
    std::size_t exception_base = 0;
    // The evaluator's nesting depth inside the body when it suspended.
    std::uint32_t nesting = 0;
    // The window of the body's own stack its checks last found (none at first).
    StackWindow stack_window;
    // What the frame adds to the generator's charge, credited when the body ends.
    std::uint64_t charge = 0;
    // The body of an async generator: its own yields give items to the consumer, while the
    // values its awaits pass up go to the loop; `item_yielded` tells the last suspension's kind.
    bool async_body = false;
    bool item_yielded = false;
    // The async generator around the body while it lives (the state's table of generators is
    // how the loop finds those it closes at its end), and whether the loop closes the body
    // when the generator goes first.
    AsyncGeneratorObject* async_owner = nullptr;
    bool loop_finalizes = false;
    // What the async body's own frame is awaiting while it waits there (ag_await); None
    // elsewhere.
    Value awaiting;
};

// The frame of a generator expression: the generator's part and the expression's, made and
// freed as one. Their memory is kept for reuse (programs make many, one after another).
struct ExpressionGeneratorFrame : GeneratorFrame {
    explicit ExpressionGeneratorFrame(state::InterpreterState& s) : GeneratorFrame(s) {
        expression = &x;
    }
    static void* operator new(std::size_t size);
    static void operator delete(void* p, std::size_t size);

    ExpressionFrame x;
};

// A generator expression given alone to a builtin that only steps it (sum(), any(), ...): the
// builtin gets a generator object without a frame, whose steps run these parts, which live on
// the stack of the call while it runs. `parts` is empty once the body has ended.
struct ExpressionDriver {
    state::InterpreterState& state;
    const eval::functions::ExpressionNodes& nodes;
    std::uint32_t clauses;
    // What the parts add to the generator's charge, credited when the body ends.
    std::uint64_t charge;
    std::optional<eval::functions::ExpressionParts> parts;
    bool running = false;
};

// Frees a generator's frame, with the expression part it carries.
inline void delete_frame(GeneratorFrame* g) {
    if (g && g->expression)
        delete static_cast<ExpressionGeneratorFrame*>(g);
    else
        delete g;
}

} // namespace quorvane::value

namespace quorvane::eval::functions::internal {

// Sets `frame` to the one a generator function's body runs in: the call's slots and cells,
// kept by `g`. Written field by field in place, as a frame copied whole from one built on the
// stack waits on its own stores.
inline void set_frame(Frame& frame, value::GeneratorFrame& g) {
    auto& fn = *g.function.as<value::FunctionObject>();
    frame.state = g.state;
    frame.locals = g.locals.get();
    frame.cells = g.cells.get();
    frame.function = &fn;
    frame.code = fn.code;
    frame.globals = fn.globals;
    frame.tree = &fn.tree;
    frame.class_namespace = nullptr;
    frame.enum_body = nullptr;
    frame.generator = &g;
}

// One step of a generator: true with the value it yields in `out`, false once its body has
// ended (its return value in `returned`); `throwing` raises `message` where it is suspended.
Result<bool> resume(value::GeneratorObject& obj, bool throwing, Value message, Value& out,
                    Value* returned = nullptr);
// close(): GeneratorExit raised where the body is suspended.
Result<Value> close(value::GeneratorObject& obj);
// What `yield from source` steps, into `held` and `walk`: the generator it delegates to (send
// and throw reach it), an iterator object that is no generator, stepped by its own __next__,
// send, throw and close as CPython's `yield from` calls them (an instance), or a walk of a
// builtin iterable or iterator (`held` is then `source`).
Result<void> start_yield_from(const Value& source, Value& held, std::optional<Walk>& walk);
// The next item of what a `yield from` walks (`held`, by `walk`): false at its end, where a
// builtin iterator's step that raised StopIteration (from the function a map calls) leaves the
// exception's value in `returned`, as CPython's C iterators end.
Result<bool> step_walked(const Value& held, Walk& walk, Value& out, Value& returned);
// One step of `yield from` over such an iterator object: next() or send() of `message`, or
// (`throwing`) its throw() of the exception `message`, or its close() for a GeneratorExit,
// which is raised again. True with the item in `out`; false once it raised StopIteration,
// whose value goes to `returned`.
Result<bool> step_iterator(const Value& iterator, bool throwing, Value message, Value& out,
                           Value& returned);
// AttributeError for a value other than None sent to a `yield from` walking `source`.
EvalError send_to_walked(const Value& source, const Walk& walk);

} // namespace quorvane::eval::functions::internal
