// Generators: calling a generator function or evaluating a generator expression makes a
// Generator value and runs nothing; each step resumes the body on a stack of its own, where it
// continues exactly where its last `yield` suspended it, until the next `yield` or its end. A
// generator expression without awaits needs no stack: each step runs its clauses as a call.
//
// A live generator is charged its frame's slots, and a fixed cost for its stack once its body
// has started (if it has one); the charge and the stack go back as soon as the body ends. A
// suspended generator whose last reference goes away is closed at the next statement (its finally
// blocks run), then freed.
#pragma once

#include <memory>
#include <optional>
#include <string_view>

#include "eval/frame.hpp"
#include "eval/functions/builtins.hpp"
#include "eval/functions/slot_arrays.hpp"
#include "objects/args.hpp"
#include "objects/error.hpp"
#include "objects/function_object.hpp"

namespace quorvane::ast {
struct GeneratorExp;
struct Yield;
struct YieldFrom;
} // namespace quorvane::ast

namespace quorvane::eval::functions {

// A call of generator function `fn`: the arguments are bound now, so binding errors raise at
// the call; the body starts at the first step.
Result<Value> make_generator(value::FunctionObject& fn, const Args& args);
// A call of generator function `fn` whose positional arguments the caller evaluates straight
// into the slots of its generator's frame, which needs no other binding when they are no more
// than its parameters, all plain positional ones: push() each in order (at most
// `fn.code->positional_count`), then make(), which binds the rest as make_generator does (its
// errors included). The slots go back when it is destroyed without a generator made. Only for
// a generator function (not async) whose parameters are all plain positional ones.
class GeneratorSlots {
public:
    explicit GeneratorSlots(value::FunctionObject& fn);
    ~GeneratorSlots();
    GeneratorSlots(const GeneratorSlots&) = delete;
    GeneratorSlots& operator=(const GeneratorSlots&) = delete;

    void push(Value v) { slots_.get()[pushed_++] = std::move(v); }
    Result<Value> make();

private:
    value::FunctionObject& fn_;
    SlotArray slots_;
    std::uint32_t pushed_ = 0;
};

// What a generator of `fn` is charged before its body starts: the object itself, and its
// frame's slots, credited when the body ends.
std::uint64_t generator_object_charge();
std::uint64_t generator_slots_charge(const value::FunctionObject& fn);
// A generator of `fn` over slots and cells already bound, under the id taken at the call.
Result<Value> make_bound_generator(value::FunctionObject& fn, std::unique_ptr<Value[]> locals,
                                   std::unique_ptr<value::Ref<value::CellObject>[]> cells,
                                   std::uint64_t id);
// A generator expression: its outermost iterable is evaluated and iterated now, in `f`
// (`(x for x in 5)` raises at once); everything else runs when the generator is stepped.
Result<Value> make_generator_expression(Frame& f, const ast::GeneratorExp* g);
// The same for compiled code, which has evaluated the outermost iterable (to `iterable`); the
// expression has no awaits.
Result<Value> make_generator_expression(Frame& f, const ast::GeneratorExp* g,
                                        const Value& iterable);

// What list(), tuple() and set() called on a generator expression alone gather of it; Driven
// for the builtins that only step it (sum, any, all, min, max, sorted); None for the others.
enum class Gathering : std::uint8_t { None, List, Tuple, Set, Driven };
Gathering gathering_of(BuiltinFn fn);
// That call, made without the generator: the builtin's loop drives the expression's clauses
// itself, which no code can tell from stepping a generator that nothing else refers to. The
// id it would take, its charge while it lives and every step's call are as the generator's.
// Compiled code, which has evaluated the first iterable (to `iterable`); no awaits.
Result<Value> gather_generator_expression(Frame& f, const ast::GeneratorExp* e,
                                          const Value& iterable, Gathering into);

// A builtin that only steps its argument (Gathering::Driven) called on a generator expression
// alone: it gets a generator without a frame, whose steps run the clauses from the stack of this
// call, so nothing is made for them. The id, the charges and every step's call are the
// generator's; when the call returns, the generator and what its body still held go, as an
// unfinished generator nothing refers to. Compiled code, first iterable evaluated, no awaits.
Result<Value> drive_generator_expression(Frame& f, const ast::GeneratorExp* e,
                                         const Value& iterable, BuiltinFn fn);

// One step of `__next__`: the next item, or nothing once the generator is exhausted.
Result<std::optional<Value>> generator_next(const Value& generator);
// The same step for a loop: true with the item in `item`, false once exhausted.
Result<bool> generator_step(const Value& generator, Value& item);
// Steps the generator to its end, giving each item to `visit` (false stops); true when every item
// was visited. The loop of a builtin that consumes a generator: the steps of a generator
// expression run inside it.
using ItemVisit = Result<bool> (*)(void* context, const Value& item);
Result<bool> each_generator_item(const Value& generator, ItemVisit visit, void* context);
// The protocol methods: send (None starts a fresh generator), throw (the exception is raised
// where the body is suspended) and close; an exhausted body raises StopIteration with its
// return value.
Result<Value> generator_send(const Value& generator, Value sent);
Result<Value> generator_throw(const Value& generator, Value exception);
Result<Value> generator_close(const Value& generator);

// The same steps for an async generator's awaitables: true with what the body yielded in `out`,
// false once it has ended.
Result<bool> generator_resume(const Value& generator, bool throwing, Value message, Value& out);
// Makes the generator's body the body of async generator `owner`: its yields give items rather
// than values for the loop.
void mark_async_body(const Value& generator, value::AsyncGeneratorObject* owner);
// The owner is going away; once it was closed, the loop no longer closes the body.
void unlink_async_owner(const Value& generator, bool closed);
// The running loop closes the body at its end, or when the owner goes first.
void set_loop_finalizes(const Value& generator);
// The async generators alive whose bodies the loop closes, in the order they were made.
std::vector<Value> loop_async_generators(state::InterpreterState& s);
// Whether the body's last suspension was a yield of an item (rather than an await passing a
// value up to the loop); reading it clears it.
bool take_item_yielded(const Value& generator);

// `yield from` a generator inside the body that `f` runs: its value is the generator's return.
Result<Value> yield_from_generator(Frame& f, const Value& source);
// Runs the body of a generator that has not started as a call inside the body that `outer`
// runs, so its yields suspend `outer`; the generator is ended first.
Result<Value> run_inline(const Value& generator, value::GeneratorFrame* outer);

// The StopIteration that ends a generator or coroutine returning `returned` (no arguments for
// None).
EvalError stop_iteration(Value returned);

// The yield expressions of a body; `yield` also ends each element of a generator expression.
Result<Value> eval_yield(Frame& f, const ast::Yield* y);
Result<Value> eval_yield_from(Frame& f, const ast::YieldFrom* y);
Result<Value> yield_value(Frame& f, Value v);
// A yield of the body's own, which in an async generator's body gives the consumer an item.
Result<Value> yield_item(Frame& f, Value v);
// `yield from source`, its operand evaluated.
Result<Value> yield_from_value(Frame& f, const Value& source);

// The signal that ends a suspended body without running more of its code: no handler and no
// finally block sees it.
bool is_generator_unwind(const EvalError& e);

// The state a generator or coroutine shows in its attributes: gi_running and cr_running (its
// body is executing), gi_suspended and cr_suspended (stopped at a yield or an await),
// gi_yieldfrom (the generator its `yield from` waits on, or None). Nothing for other names.
std::optional<Value> generator_state_attribute(const Value& v, std::string_view name);

// Closes the suspended generators that nothing refers to any more, and frees them.
void close_unreachable_generators(state::InterpreterState& s);
// The end of a successful run: every suspended generator is closed, in ascending id order;
// what the closes raise is dropped, but for a limit met, which stops the closing and is the
// run's error.
std::optional<EvalError> close_suspended_generators(state::InterpreterState& s);
// The end of a run stopped by a limit or cancelled: the unreachable ones are freed without
// running any more of their code.
void drop_unreachable_generators(state::InterpreterState& s);

} // namespace quorvane::eval::functions
