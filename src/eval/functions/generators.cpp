#include "eval/functions/generators.hpp"
#include "eval/compiled/body.hpp"
#include "eval/compiled/clause_step.hpp"
#include "eval/compiled/nodes.hpp"
#include "eval/protocol/protocol.hpp"

#include <algorithm>
#include <iterator>
#include <memory>
#include <optional>
#include <span>
#include <utility>
#include <vector>

#include "eval/builtins/builtin_iterators.hpp"
#include "eval/builtins/item_loop.hpp"
#include "eval/comprehensions.hpp"
#include "eval/eval.hpp"
#include "eval/exceptions/exceptions.hpp"
#include "eval/functions/async_generators.hpp"
#include "eval/functions/builtins.hpp"
#include "eval/functions/call.hpp"
#include "eval/functions/coroutines.hpp"
#include "eval/functions/generator_frame.hpp"
#include "eval/internal.hpp"
#include "eval/iterate.hpp"
#include "eval/operators.hpp"
#include "eval/protocol/async_protocol.hpp"
#include "objects/bytes_object.hpp"
#include "objects/dict_body.hpp"
#include "objects/exception_value.hpp"
#include "objects/function_object.hpp"
#include "objects/generator_object.hpp"
#include "objects/list_body.hpp"
#include "objects/range_slice.hpp"
#include "objects/set_body.hpp"
#include "objects/tuple.hpp"
#include "objects/value_equal.hpp"
#include "runtime/collected_closes.hpp"
#include "runtime/fiber_switch.hpp"
#include "runtime/memory.hpp"
#include "runtime/stack.hpp"
#include "runtime/state.hpp"
#include "runtime/symbol_names.hpp"
#include "text/fill.hpp"
#include "text/value_text.hpp"
#include "tools/resolver.hpp"
#include "types/types.hpp"

namespace quorvane::eval::functions {

using value::GeneratorFrame;
using value::GeneratorObject;

// A generator expression's parts in their compiled form: its first iterable (for the frame
// of a function), its clauses and its element.
struct ExpressionNodes {
    // The nodes, kept with the expression's code.
    mutable compiled::Store store;
    // The first iterable's, made at its first use by a walked function body (first_node):
    // compiled code compiles it in its own nodes, so compiling it with every expression of a
    // nest would compile the levels below each level again.
    mutable const compiled::ENode* first = nullptr;
    const compiled::Clause* clauses;
    const compiled::ENode* element;
    // The name its generators carry, made once.
    std::shared_ptr<const std::string> name;
};

namespace {

// The generator object with its frame record; its slots and stack are charged on top.
constexpr std::uint64_t GENERATOR_BASE = 64 + sizeof(GeneratorFrame);
constexpr std::uint64_t SLOT_COST = 16;

// A coroutine's stack (an asyncio task's) is charged what its body touches of the mapping, a
// few pages, so that thousands of tasks can wait at once under gather, as in CPython.
constexpr std::uint64_t COROUTINE_STACK_CHARGE = 16 * 1024;

std::uint64_t stack_charge(const GeneratorFrame& g) {
    if (g.function.is(Kind::Function) && g.function.as<value::FunctionObject>()->is_async)
        return COROUTINE_STACK_CHARGE;
    return Fiber::CHARGE;
}

EvalError unwind_signal() {
    return EvalError::flow(error::FlowKind::Yield);
}

// The compiled parts of `e`, made at its first evaluation and kept in its code's state; null
// when a clause is async. Without the stack to compile them within the memory limit this
// evaluation fails with that limit, and nothing is kept: a later one compiles them.
Result<const ExpressionNodes*> expression_nodes(const Frame& f, const ast::GeneratorExp* e,
                                                const FunctionCode& code) {
    CodeState& state = code_state(**f.tree, code);
    if (state.generator_form_known)
        return static_cast<const ExpressionNodes*>(state.generator_form.get());
    state.generator_form_known = true;
    for (const ast::Comprehension* c : e->generators)
        if (c->is_async) return nullptr;
    auto nodes = std::make_shared<ExpressionNodes>();
    compiled::Compiler c(nodes->store);
    nodes->clauses = c.clauses(e->generators);
    nodes->element = c.expr(e->elt);
    if (c.refused()) {
        state.generator_form_known = false;
        return fail(compiled::compile_refusal());
    }
    nodes->name = std::make_shared<const std::string>(code.qualname());
    const ExpressionNodes* made = nodes.get();
    state.generator_form = std::move(nodes);
    return made;
}

// Where the clauses of a stackless generator expression stand between its steps: the walk of
// each clause begun (the first's from the start, the inner ones' while they run), and the
// clause whose walk was stepping when it last yielded.
struct ClauseWalks {
    Walk& first;
    std::optional<Walk>* inner;
    std::uint32_t& level;
};

// The next item of clause `c` over `walk` taken, as a comprehension's clause takes it: true
// when its conditions keep it, nothing at the end of the walk. The pairs of an enumerate or a
// two-iterable zip that a target of two local names takes are read without their tuples.
[[gnu::always_inline]] inline Result<std::optional<bool>>
take_next(Frame& f, const compiled::Clause& c, Walk& walk) {
    if (c.slots && c.slot_count == 2 && builtins::is_pair_iterator(walk.walked())) {
        Value first, second;
        if (!QV_TRY(builtins::pair_into(walk.walked(), first, second))) return std::nullopt;
        return QV_TRY(compiled::take_clause_pair(f, c, first, second));
    }
    Value item;
    if (!QV_TRY(walk.next(item))) return std::nullopt;
    return QV_TRY(compiled::take_clause_item(f, c, item));
}

// One step of a stackless generator expression, in `f`, its frame: its clauses run on from
// where the last step yielded, until the next element (true, in `out`) or the end of the
// outermost walk (false).
[[gnu::always_inline]] inline compiled::Truth step_clauses(Frame& f, const ExpressionNodes& nodes,
                                                           std::uint32_t count, ClauseWalks w,
                                                           Value& out) {
    const std::uint32_t innermost = count - 1;
    std::uint32_t i = w.level;
    for (;;) {
        Walk& walk = i == 0 ? w.first : *w.inner[i - 1];
        const std::optional<bool> taken = QV_TRY(take_next(f, nodes.clauses[i], walk));
        if (!taken) {
            if (i == 0) return false;
            w.inner[i - 1].reset();
            w.level = --i;
            continue;
        }
        if (!*taken) continue;
        if (i == innermost) return compiled::run_into(f, nodes.element, out);
        Value iterable = QV_TRY(compiled::run(f, nodes.clauses[i + 1].iter));
        w.inner[i] = QV_TRY(Walk::start(iterable));
        w.level = ++i;
    }
}

[[gnu::always_inline]] inline compiled::Truth step_expression(GeneratorFrame& g, Value& out) {
    value::ExpressionFrame& x = *g.expression;
    return step_clauses(x.comprehension.frame, *x.nodes, x.node->generators.size,
                        ClauseWalks{*x.first, x.walks.get(), x.level}, out);
}

// Opens `parts` over `iterable` in the order a generator's frame is made: the first walk,
// then the frame.
[[gnu::always_inline]] inline Result<void> open_parts(Frame& f, const ast::GeneratorExp* e,
                                                      const FunctionCode& code,
                                                      const Value& iterable,
                                                      std::optional<ExpressionParts>& parts) {
    parts.emplace();
    parts->first.emplace(QV_TRY(Walk::start(iterable)));
    QV_TRY(parts->frame.open(f, code));
    if (e->generators.size > 1)
        parts->inner = std::make_unique<std::optional<Walk>[]>(e->generators.size - 1);
    return {};
}

// One step of `parts` as a generator's step runs: as a call, on a stack checked for it (by
// the caller when `CHECKED`).
template <bool CHECKED = false>
[[gnu::always_inline]] inline compiled::Truth
step_parts(state::InterpreterState& s, ExpressionParts& p, const ExpressionNodes& nodes,
           std::uint32_t count, Value& out) {
    const std::uint32_t saved = QV_TRY(s.enter_call());
    auto step = [&]() __attribute__((always_inline)) {
        return step_clauses(p.frame.frame, nodes, count,
                            ClauseWalks{*p.first, p.inner.get(), p.level}, out);
    };
    compiled::Truth stepped = true;
    if constexpr (CHECKED)
        stepped = step();
    else
        stepped = grow_stack(s.stack_window, step);
    s.leave_call(saved);
    return stepped;
}

bool executing(const GeneratorFrame& g) {
    return g.running || g.fiber.state() == Fiber::State::Running;
}

// Whether closing the suspended body only ends it, as the GeneratorExit raised where it stopped
// would reach no code before it leaves the body.
bool quiet_close(const GeneratorFrame& g) {
    return g.resumable && !g.running && !g.async_body && closes_quietly(*g.resumable);
}

Result<Value> run_code(GeneratorFrame& g) {
    if (g.expression) {
        value::ExpressionFrame& x = *g.expression;
        QV_TRY(run_generator_expression(x.comprehension.frame, x.node,
                                        x.first ? &*x.first : nullptr,
                                        x.first_async ? &*x.first_async : nullptr));
        return Value();
    }
    Frame frame;
    internal::set_frame(frame, g);
    const auto& fn = *frame.function;
    if (fn.lambda) return run_compiled_lambda(frame, fn.lambda->as<ast::Lambda>());
    return run_compiled_body(frame, fn.def->as<ast::FunctionDef>());
}

void run_body(Fiber&, void* data) {
    auto& g = *static_cast<GeneratorFrame*>(data);
    g.outcome = run_code(g);
}

// The body has ended (or never ran): its frame and stack go, and with them their charge.
void end_body(GeneratorObject& obj) {
    GeneratorFrame* g = std::exchange(obj.frame, nullptr);
    if (!g) return;
    value::credit_object(&obj, g->charge);
    value::delete_frame(g);
}

// Ends a suspended body without running its code: every step on its stack returns through
// the unwind signal.
void unwind_body(GeneratorObject& obj) {
    GeneratorFrame* g = obj.frame;
    if (g && g->fiber.state() == Fiber::State::Suspended) {
        state::InterpreterState& s = *g->state;
        state::StateScope scope(s);
        const std::uint32_t call_depth = s.call_depth, nesting = s.nesting_depth;
        g->exception_base = s.active_exceptions.size();
        Value discarded;
        g->out = &discarded;
        const StackWindow owner_window = std::exchange(s.stack_window, g->stack_window);
        (void)g->fiber.unwind();
        s.stack_window = owner_window;
        s.call_depth = call_depth;
        s.nesting_depth = nesting;
        s.active_exceptions.resize(g->exception_base);
    }
    end_body(obj);
}

} // namespace

EvalError stop_iteration(Value returned) {
    std::vector<Value> args;
    if (!returned.is_none()) args.push_back(std::move(returned));
    auto tuple = value::make_tuple(std::move(args));
    if (!tuple) return std::move(tuple).error();
    auto e = value::new_exception_args(exc_type_value(Exc::StopIteration), std::move(*tuple));
    if (!e) return std::move(e).error();
    return EvalError::raise(std::move(*e));
}

namespace {

// What a failure leaving a body raises: a StopIteration becomes RuntimeError, as in CPython, so
// it cannot end a loop around the generator by accident.
EvalError leaving_body(EvalError e, bool async_body) {
    if (!protocol::is_raised(e, Exc::StopIteration) &&
        !(async_body && protocol::is_raised(e, Exc::StopAsyncIteration)))
        return e;
    const char* text = !async_body ? "generator raised StopIteration"
                       : protocol::is_raised(e, Exc::StopIteration)
                           ? "async generator raised StopIteration"
                           : "async generator raised StopAsyncIteration";
    return value::raise_new_from(Exc::RuntimeError, text, e.value());
}

// The body has ended with `outcome`: its frame goes; false, with its return value in
// `returned`.
Result<bool> ended(GeneratorObject& obj, Result<Value> outcome, Value* returned) {
    const bool async_body = obj.frame && obj.frame->async_body;
    end_body(obj);
    if (outcome) {
        if (returned) *returned = std::move(*outcome);
        return false;
    }
    EvalError e = std::move(outcome).error();
    if (is_generator_unwind(e)) return false;
    return fail(leaving_body(std::move(e), async_body));
}

// A step of a generator expression driven by a builtin's loop, as its generator's step would
// run; a failure or the end ends the body, its parts going with their charge.
template <bool CHECKED = false>
[[gnu::always_inline]] inline Result<bool> step_driven(GeneratorObject& obj,
                                                       value::ExpressionDriver& d, bool throwing,
                                                       Value message, Value& out) {
    if (!d.parts) {
        if (throwing) return fail(EvalError::raise(std::move(message)));
        return false;
    }
    if (d.running) [[unlikely]]
        return fail(error::ErrorKind::ValueError, "generator already executing");
    std::optional<EvalError> failure;
    if (!throwing) [[likely]] {
        d.running = true;
        compiled::Truth stepped = step_parts<CHECKED>(d.state, *d.parts, d.nodes, d.clauses, out);
        d.running = false;
        if (stepped && *stepped) [[likely]]
            return true;
        if (!stepped) failure.emplace(std::move(stepped).error());
    } else {
        // An exception thrown in is raised where the element was given, outside any handler.
        d.state.leave_call(QV_TRY(d.state.enter_call()));
        failure.emplace(EvalError::raise(std::move(message)));
    }
    value::credit_object(&obj, d.charge);
    d.parts.reset();
    if (!failure || is_generator_unwind(*failure)) return false;
    return fail(leaving_body(std::move(*failure), false));
}

// A step of a stackless generator expression that has started, as a call (its stack checked by
// the caller when `CHECKED`).
template <bool CHECKED = false>
[[gnu::always_inline]] inline Result<bool> step_stackless(GeneratorObject& obj, GeneratorFrame& g,
                                                          Value& out, Value* returned) {
    state::InterpreterState& s = *g.state;
    const std::uint32_t saved = QV_TRY(s.enter_call());
    g.running = true;
    // Generators stepping one another nest native frames as deep as the call limit lets them.
    compiled::Truth stepped = true;
    if constexpr (CHECKED)
        stepped = step_expression(g, out);
    else
        stepped = grow_stack(s.stack_window, [&] { return step_expression(g, out); });
    g.running = false;
    s.leave_call(saved);
    if (!stepped) [[unlikely]]
        return ended(obj, fail(std::move(stepped).error()), returned);
    if (*stepped) return true;
    return ended(obj, Value(), returned);
}

// A step of a generator function's body in its resumable form, as a call.
[[gnu::always_inline]] inline Result<bool> step_resumable(GeneratorObject& obj, GeneratorFrame& g,
                                                          bool throwing, Value message, Value& out,
                                                          Value* returned) {
    state::InterpreterState& s = *g.state;
    const std::uint32_t saved = QV_TRY(s.enter_call());
    g.running = true;
    Value value;
    // The check of grow_stack, with the step called straight from here when the stack is fine.
    compiled::Truth stepped =
        compiled::needs_fresh_segment(s.stack_window)
            ? quorvane::detail::call_on_fresh_segment(
                  s.stack_window, [&] { return run_resumable(g, throwing, message, out, value); })
            : run_resumable(g, throwing, message, out, value);
    g.running = false;
    s.leave_call(saved);
    if (!stepped) [[unlikely]]
        return ended(obj, fail(std::move(stepped).error()), returned);
    if (*stepped) return true;
    return ended(obj, std::move(value), returned);
}

// Switches to a body that is suspended at a yield or has not run yet, until it yields again
// (true, with the value in `out`) or ends. Inlined where loops step generators, so that the
// switch back returns through as few frames as possible.
[[gnu::always_inline]] inline Result<bool> switch_to_body(GeneratorObject& obj, GeneratorFrame& g,
                                                          bool throwing, Value message, Value& out,
                                                          Value* returned) {
    state::InterpreterState& s = *g.state;
    const std::uint32_t saved = QV_TRY(s.enter_call());
    g.exception_base = s.active_exceptions.size();
    g.throwing = throwing;
    g.message = std::move(message);
    g.call_base = s.call_depth;
    g.out = &out;
    // The body checks its native stack against a window of its own stack.
    const StackWindow owner_window = std::exchange(s.stack_window, g.stack_window);
    const Fiber::Step step = g.fiber.resume_inline();
    g.stack_window = std::exchange(s.stack_window, owner_window);
    s.call_depth = g.call_base;
    s.leave_call(saved);
    if (step == Fiber::Step::Suspended) return true;
    if (step == Fiber::Step::Refused) [[unlikely]]
        return fail(segment_refusal(s.heap.accounted() + Fiber::CHARGE));
    return ended(obj, std::move(g.outcome), returned);
}

// The refusal to step a generator whose body an imported state did not carry.
EvalError lost_generator(const GeneratorObject& obj) {
    return EvalError::error(
        error::ErrorKind::RuntimeError,
        fill("generator '{}' cannot resume: its body was not ended when its state was exported",
             obj.qualname()));
}

// Runs the body until its next yield: true with the value yielded in `out`, or false once the
// body has ended (its return value in `returned`).
Result<bool> resume_body(GeneratorObject& obj, bool throwing, Value message, Value& out,
                         Value* returned) {
    GeneratorFrame* g = obj.frame;
    if (!g) {
        if (obj.driver) return step_driven(obj, *obj.driver, throwing, std::move(message), out);
        if (obj.lost) return fail(lost_generator(obj));
        if (throwing) return fail(EvalError::raise(std::move(message)));
        return false;
    }
    if (executing(*g))
        return fail(error::ErrorKind::ValueError, g->async_body
                                                      ? "async generator already executing"
                                                      : "generator already executing");
    if (!obj.started && throwing) {
        // An exception thrown into a fresh generator ends it before its first statement.
        end_body(obj);
        return fail(EvalError::raise(std::move(message)));
    }
    if (!obj.started) {
        if (g->function.is(Kind::Function))
            g->resumable = resumable_body(*g->function.as<value::FunctionObject>());
        // The stack is mapped when the body first runs, and charged from then on. A resumable
        // body is charged the same, so that limits hold as for one on a stack of its own.
        if (!g->stackless) {
            const std::uint64_t stack = stack_charge(*g);
            QV_TRY(value::charge_object(&obj, stack));
            g->charge += stack;
        }
        obj.started = true;
    }
    if (g->resumable) return step_resumable(obj, *g, throwing, std::move(message), out, returned);
    if (!g->stackless) return switch_to_body(obj, *g, throwing, std::move(message), out, returned);
    if (!throwing) return step_stackless(obj, *g, out, returned);
    // An exception thrown in is raised where the element was yielded, outside any handler.
    state::InterpreterState& s = *g->state;
    s.leave_call(QV_TRY(s.enter_call()));
    return ended(obj, fail(EvalError::raise(std::move(message))), returned);
}

[[gnu::always_inline]] inline Result<bool>
resume(GeneratorObject& obj, bool throwing, Value message, Value& out, Value* returned = nullptr);

// The most levels of a `yield from` chain one step passes over; below them the level reached
// steps the rest itself.
constexpr std::uint32_t MAX_PASSED = 64;

// The levels of a `yield from` chain that a step passes over, marked executing as they are
// found: while the step runs they count as the calls they would be in (each its step, and the
// calls its body is inside), as when each level steps the next itself.
struct PassedLevels {
    state::InterpreterState& s;
    GeneratorFrame* levels[MAX_PASSED];
    std::uint32_t count = 0, depth = 0;

    explicit PassedLevels(state::InterpreterState& state) : s(state) {}
    void pass(GeneratorFrame* g) {
        g->running = true;
        levels[count++] = g;
    }
    void enter(std::uint32_t calls) {
        depth = calls;
        s.call_depth += depth;
    }
    ~PassedLevels() {
        for (std::uint32_t i = 0; i < count; ++i) levels[i]->running = false;
        s.call_depth -= depth;
    }
};

// A step of a generator waiting in `yield from` goes to the end of the chain of generators
// waiting on one another: the levels between only pass values on, so they are not switched to.
// A level suspended inside exception handlers runs itself, as those are the active exceptions
// of the levels below. When the end of the chain ends, the level above it takes the outcome and
// runs on from its `yield from`.
Result<bool> resume_chain(GeneratorObject& top, Value message, Value& out, Value* returned) {
    state::InterpreterState& s = *top.frame->state;
    // The common chain of one level over a resumable body: the loop below, for that level alone.
    if (GeneratorFrame* g = top.frame; g->exceptions.empty()) {
        GeneratorObject& inner = *g->delegate;
        GeneratorFrame* ig = inner.frame;
        const std::uint64_t calls = 1 + std::uint64_t{g->calls_inside};
        if (ig && ig->resumable && !ig->stackless && !ig->delegate && !ig->running &&
            inner.started && s.call_depth + calls < s.call_limit) {
            Value ended_with;
            g->running = true;
            s.call_depth += static_cast<std::uint32_t>(calls);
            Result<bool> r =
                step_resumable(inner, *ig, false, std::move(message), out, &ended_with);
            g->running = false;
            s.call_depth -= static_cast<std::uint32_t>(calls);
            if (r && *r) return true;
            g->delegate = nullptr;
            g->handed_off = true;
            g->handoff = std::move(r);
            g->handoff_returned = std::move(ended_with);
            return resume_body(top, false, Value(), out, returned);
        }
    }
    for (;;) {
        GeneratorObject* end = &top;
        std::uint64_t calls = 0;
        GeneratorFrame* waiting = nullptr;
        Value ended_with;
        Result<bool> r = false;
        {
            PassedLevels levels(s);
            for (GeneratorFrame* g = end->frame; g && g->delegate && !g->running &&
                                                 g->exceptions.empty() && levels.count < MAX_PASSED;
                 g = end->frame) {
                levels.pass(g);
                calls += 1 + g->calls_inside;
                end = g->delegate;
            }
            // Near the depth limit every level steps the next, so the limit is met where it is.
            if (!levels.count || s.call_depth + calls >= s.call_limit) {
                end = nullptr;
            } else {
                levels.enter(static_cast<std::uint32_t>(calls));
                waiting = levels.levels[levels.count - 1];
                r = resume(*end, false, std::move(message), out, &ended_with);
            }
        }
        if (!end) return resume_body(top, false, std::move(message), out, returned);
        if (r && *r) return true;
        waiting->delegate = nullptr;
        waiting->handed_off = true;
        waiting->handoff = std::move(r);
        waiting->handoff_returned = std::move(ended_with);
        message = Value();
    }
}

[[gnu::always_inline]] inline Result<bool> resume(GeneratorObject& obj, bool throwing,
                                                  Value message, Value& out, Value* returned) {
    GeneratorFrame* g = obj.frame;
    if (g && !throwing && !g->running && obj.started) {
        if (g->stackless) return step_stackless(obj, *g, out, returned);
        if (g->delegate) return resume_chain(obj, std::move(message), out, returned);
        if (g->resumable) return step_resumable(obj, *g, false, std::move(message), out, returned);
        if (g->fiber.state() == Fiber::State::Suspended)
            return switch_to_body(obj, *g, false, std::move(message), out, returned);
    }
    return resume_body(obj, throwing, std::move(message), out, returned);
}

// close(): GeneratorExit is raised where the body is suspended; the body must end. A lost
// body is given up: the generator is closed from then on.
Result<Value> close(GeneratorObject& obj) {
    if (!obj.frame) {
        obj.lost = false;
        return Value();
    }
    if (!obj.started || quiet_close(*obj.frame)) {
        end_body(obj);
        return Value();
    }
    Value exit = QV_TRY(value::new_exception(Exc::GeneratorExit, ""));
    Value out;
    auto r = resume(obj, true, std::move(exit), out);
    if (r) {
        if (*r) return fail(error::ErrorKind::RuntimeError, "generator ignored GeneratorExit");
        return Value();
    }
    if (protocol::is_raised(r.error(), Exc::GeneratorExit)) return Value();
    return fail(std::move(r).error());
}

// The generator of `frame`, which it takes: the frame is freed when it cannot be made.
Result<GeneratorObject*> register_generator(state::InterpreterState& s, GeneratorFrame* frame,
                                            std::shared_ptr<const std::string> name,
                                            std::uint64_t slots, std::uint64_t id) {
    const std::uint64_t charge = slots * SLOT_COST;
    auto made = value::new_object<GeneratorObject>(GENERATOR_BASE + charge);
    if (!made) [[unlikely]] {
        value::delete_frame(frame);
        return fail(std::move(made).error());
    }
    GeneratorObject* obj = *made;
    obj->id = id;
    obj->name = std::move(name);
    obj->owner = &s;
    frame->charge = charge;
    obj->frame = frame;
    s.generators.insert(obj->id, obj);
    return obj;
}

// The name of a generator of `fn`, shared with the last one made of its code when the function's
// name is still the same.
std::shared_ptr<const std::string> generator_name(const value::FunctionObject& fn) {
    CodeState& state = code_state(*fn.tree, *fn.code);
    // A name borrowed from the code's text is the text the last name was made from, unread.
    const std::string* text = fn.qualname.borrowed();
    if (text && text == state.generator_name_text) return state.generator_name;
    if (!state.generator_name || *state.generator_name != fn.qualname.view())
        state.generator_name = std::make_shared<const std::string>(fn.qualname);
    state.generator_name_text = text;
    return state.generator_name;
}

GeneratorObject& generator_of(const Value& v) {
    return *v.as<GeneratorObject>();
}

// CPython walks a range whose bounds, length or last step leave a C long with its
// `longrange_iterator`.
bool walks_as_long_range(const value::RangeObject& r) {
    if (r.wide) return true;
    const unsigned __int128 n = types::range_size(r);
    if (n > INT64_MAX) return true;
    if (n == 0) return false;
    return r.step > 0 ? r.stop > INT64_MAX - (r.step - 1) : r.stop < INT64_MIN + (-1 - r.step);
}

// The type name of the iterator CPython would make for `v`, walked as `walked`, for the message
// of a value sent to a `yield from` over something that is not a generator. An instance with
// only __getitem__ is walked by CPython's plain `iterator`.
std::string iterator_type_name(const Value& v, const Value& walked) {
    if (v.is(Kind::Instance)) {
        if (!walked.is(Kind::Instance)) return iterator_type_name(walked, walked);
        if (value::is_same(walked, v) && !protocol::find_dunder(v, SYM___iter__)) return "iterator";
        return std::string(value::type_name(walked));
    }
    if (v.is(Kind::Range) && walks_as_long_range(*v.as<value::RangeObject>()))
        return "longrange_iterator";
    if (v.is(Kind::DictView) && value::dict_view_ordered(v)) return "odict_iterator";
    if (v.is(Kind::BuiltinIter)) return std::string(value::type_name(v));
    Result<Value> iterator = builtins::builtin_iterator(v);
    return std::string(value::type_name(iterator ? *iterator : v));
}

// `yield from` a generator: every step of the outer generator goes to the inner one until it
// ends; its return value is the expression's value.
Result<Value> delegate(Frame& f, const Value& source) {
    GeneratorObject& inner = generator_of(source);
    GeneratorFrame* self = f.generator;
    Value returned, out;
    bool more = QV_TRY(resume(inner, false, Value(), out, &returned));
    while (more) {
        if (self) self->delegate = &inner;
        Result<Value> r = yield_value(f, std::move(out));
        if (self) {
            self->delegate = nullptr;
            if (self->handed_off) {
                self->handed_off = false;
                returned = std::move(self->handoff_returned);
                more = QV_TRY(std::exchange(self->handoff, false));
                continue;
            }
        }
        if (r) {
            more = QV_TRY(resume(inner, false, std::move(*r), out, &returned));
            continue;
        }
        EvalError e = std::move(r).error();
        if (protocol::is_raised(e, Exc::GeneratorExit)) {
            QV_TRY(close(inner));
            return fail(std::move(e));
        }
        if (!e.is_exception()) return fail(std::move(e));
        more = QV_TRY(resume(inner, true, std::move(e.value()), out, &returned));
    }
    return returned;
}

// `yield from` an iterator object that is no generator: each step of the outer generator is a
// step of it, by its own methods; the value of its StopIteration is the expression's value.
Result<Value> delegate_to_iterator(Frame& f, const Value& iterator) {
    GeneratorFrame* self = f.generator;
    Value out, returned;
    bool more = QV_TRY(internal::step_iterator(iterator, false, Value(), out, returned));
    while (more) {
        if (self) self->yield_from = iterator;
        Result<Value> r = yield_value(f, std::move(out));
        if (self) self->yield_from = Value();
        if (r) {
            more = QV_TRY(internal::step_iterator(iterator, false, std::move(*r), out, returned));
            continue;
        }
        EvalError e = std::move(r).error();
        if (!e.is_exception()) return fail(std::move(e));
        more = QV_TRY(internal::step_iterator(iterator, true, std::move(e.value()), out, returned));
    }
    return returned;
}

} // namespace

Result<Value> yield_from_generator(Frame& f, const Value& source) {
    return delegate(f, source);
}

Result<Value> run_inline(const Value& generator, value::GeneratorFrame* outer) {
    GeneratorObject& obj = generator_of(generator);
    // The slots move to this call, and the generator ends before the body starts: nothing
    // can resume it while the body runs, nor free the slots under it.
    std::unique_ptr<GeneratorFrame> g(std::exchange(obj.frame, nullptr));
    value::credit_object(&obj, g->charge);
    auto& fn = *g->function.as<value::FunctionObject>();
    state::InterpreterState& s = *g->state;
    const std::uint32_t saved = QV_TRY(s.enter_call());
    auto r = grow_stack(s.stack_window,
                        [&] { return run_bound_body(fn, g->locals.get(), g->cells.get(), outer); });
    s.leave_call(saved);
    return r;
}

bool is_generator_unwind(const EvalError& e) {
    return e.is_flow(error::FlowKind::Yield);
}

namespace {

// The generator of a call of `fn` whose slots are bound.
Result<Value> bound_generator(state::InterpreterState& s, value::FunctionObject& fn,
                              std::unique_ptr<GeneratorFrame> frame) {
    const FunctionCode& code = *fn.code;
    frame->function = Value::share(fn.lambda ? Kind::Lambda : Kind::Function, &fn);
    GeneratorObject* obj =
        QV_TRY(register_generator(s, frame.release(), generator_name(fn),
                                  code.local_count + code.cell_count, s.next_generator_id++));
    return Value::adopt(Kind::Generator, obj);
}

// Whether `given` positional arguments in the first slots, and the defaults after them, bind
// every parameter of `fn`, as the common call binds them.
bool binds_by_position(const value::FunctionObject& fn, std::size_t given) {
    const std::size_t P = fn.code->positional_count;
    const std::size_t first_default = P - std::min<std::size_t>(P, fn.defaults.size());
    return fn.code->plain_positional && given <= P && given >= first_default;
}

// Fills the slots after the first `given` with the defaults, then unbound.
void fill_after_given(const value::FunctionObject& fn, Value* locals, std::size_t given) {
    const FunctionCode& code = *fn.code;
    const std::size_t P = code.positional_count;
    const std::size_t first_default = P - std::min<std::size_t>(P, fn.defaults.size());
    for (std::size_t i = given; i < P; ++i) locals[i] = fn.defaults[i - first_default];
    std::fill(locals + P, locals + code.local_count, unbound_slot());
}

} // namespace

Result<Value> make_generator(value::FunctionObject& fn, const Args& args) {
    state::InterpreterState& s = state::current();
    const FunctionCode& code = *fn.code;
    auto frame = std::make_unique<GeneratorFrame>(s);
    frame->locals = SlotArray(take_slots(code.local_count), code.local_count);
    Value* locals = frame->locals.get();
    // The common call binds its positional arguments straight into the first slots, as a plain
    // function's call does; any other goes through the full binding.
    const std::size_t given = args.positional.size();
    if (args.keywords.empty() && binds_by_position(fn, given)) [[likely]] {
        std::copy_n(args.positional.data(), given, locals);
        fill_after_given(fn, locals, given);
    } else {
        std::fill_n(locals, code.local_count, unbound_slot());
        if (code.cell_count)
            frame->cells = std::make_unique<value::Ref<value::CellObject>[]>(code.cell_count);
        QV_TRY(bind_frame(fn, args, locals, frame->cells.get()));
    }
    return bound_generator(s, fn, std::move(frame));
}

GeneratorSlots::GeneratorSlots(value::FunctionObject& fn)
    : fn_(fn), slots_(take_slots(fn.code->local_count), fn.code->local_count) {}

GeneratorSlots::~GeneratorSlots() = default;

Result<Value> GeneratorSlots::make() {
    if (!binds_by_position(fn_, pushed_)) [[unlikely]] {
        // The full binding gives the error of the arguments as given.
        std::vector<Value> given(std::make_move_iterator(slots_.get()),
                                 std::make_move_iterator(slots_.get() + pushed_));
        return make_generator(fn_, Args{{given.data(), given.size()}, {}});
    }
    fill_after_given(fn_, slots_.get(), pushed_);
    state::InterpreterState& s = state::current();
    auto frame = std::make_unique<GeneratorFrame>(s);
    frame->locals = std::move(slots_);
    return bound_generator(s, fn_, std::move(frame));
}

std::uint64_t generator_object_charge() {
    return GENERATOR_BASE;
}

std::uint64_t generator_slots_charge(const value::FunctionObject& fn) {
    return SLOT_COST * (fn.code->local_count + fn.code->cell_count);
}

Result<Value> make_bound_generator(value::FunctionObject& fn, std::unique_ptr<Value[]> locals,
                                   std::unique_ptr<value::Ref<value::CellObject>[]> cells,
                                   std::uint64_t id) {
    state::InterpreterState& s = state::current();
    auto frame = std::make_unique<GeneratorFrame>(s);
    frame->function = Value::share(fn.lambda ? Kind::Lambda : Kind::Function, &fn);
    frame->locals = SlotArray(std::move(locals), fn.code->local_count);
    frame->cells = std::move(cells);
    GeneratorObject* obj = QV_TRY(register_generator(
        s, frame.release(), generator_name(fn), fn.code->local_count + fn.code->cell_count, id));
    return Value::adopt(Kind::Generator, obj);
}

namespace {

// A generator expression over `iterable`, the value of its first iterable: the walk over it
// begins now, in `f`.
Result<Value> start_expression(Frame& f, const ast::GeneratorExp* g, const ExpressionNodes* nodes,
                               const Value& iterable) {
    const auto& code = *static_cast<const FunctionCode*>(g->scope);
    state::InterpreterState& s = *f.state;
    auto frame = std::make_unique<value::ExpressionGeneratorFrame>(s);
    value::ExpressionFrame& x = frame->x;
    if (g->generators[0]->is_async)
        x.first_async = QV_TRY(protocol::AsyncSteps::start(iterable));
    else
        x.first = QV_TRY(Walk::start(iterable));
    x.node = g;
    x.nodes = nodes;
    QV_TRY(x.comprehension.open(f, code));
    Frame& inner = x.comprehension.frame;
    // The generator keeps the tree itself, not the function it was made in: the collector does
    // not look into generators' frames, so a function held there (its defaults or closure may
    // hold the generator) could close a cycle it cannot free.
    if (f.tree) x.tree = *f.tree;
    inner.tree = &x.tree;
    inner.generator = frame.get();
    frame->stackless = !code.awaits;
    if (frame->stackless && g->generators.size > 1)
        x.walks = std::make_unique<std::optional<Walk>[]>(g->generators.size - 1);
    GeneratorObject* obj = QV_TRY(register_generator(
        s, frame.release(),
        nodes ? nodes->name : std::make_shared<const std::string>(code.qualname()),
        code.local_count + code.cell_count, s.next_generator_id++));
    Value generator = Value::adopt(Kind::Generator, obj);
    // One with awaits or `async for` clauses is an async generator's body.
    if (code.awaits) return make_async_generator(std::move(generator));
    return generator;
}

} // namespace

namespace {

Result<const compiled::ENode*> first_node(const ExpressionNodes& nodes,
                                          const ast::GeneratorExp* g) {
    if (nodes.first) return nodes.first;
    compiled::Compiler c(nodes.store);
    const compiled::ENode* first = c.expr(g->generators[0]->iter);
    if (c.refused()) return fail(compiled::compile_refusal());
    nodes.first = first;
    return first;
}

} // namespace

Result<Value> make_generator_expression(Frame& f, const ast::GeneratorExp* g) {
    const auto& code = *static_cast<const FunctionCode*>(g->scope);
    const ExpressionNodes* nodes = code.awaits ? nullptr : QV_TRY(expression_nodes(f, g, code));
    // Module and class bodies run as the tree-walker runs them.
    Value iterable = nodes && f.code ? QV_TRY(compiled::run(f, QV_TRY(first_node(*nodes, g))))
                                     : QV_TRY(eval_expr(f, g->generators[0]->iter));
    return start_expression(f, g, nodes, iterable);
}

Result<Value> make_generator_expression(Frame& f, const ast::GeneratorExp* g,
                                        const Value& iterable) {
    const auto& code = *static_cast<const FunctionCode*>(g->scope);
    return start_expression(f, g, QV_TRY(expression_nodes(f, g, code)), iterable);
}

Gathering gathering_of(BuiltinFn fn) {
    static const BuiltinFn LIST = builtin_function(builtin_value("list"));
    static const BuiltinFn TUPLE = builtin_function(builtin_value("tuple"));
    static const BuiltinFn SET = builtin_function(builtin_value("set"));
    // These only step their argument and never keep it or hand it to other code.
    static const BuiltinFn STEPPING[] = {
        builtin_function(builtin_value("sum")), builtin_function(builtin_value("any")),
        builtin_function(builtin_value("all")), builtin_function(builtin_value("min")),
        builtin_function(builtin_value("max")), builtin_function(builtin_value("sorted"))};
    if (fn == LIST) return Gathering::List;
    if (fn == TUPLE) return Gathering::Tuple;
    if (fn == SET) return Gathering::Set;
    for (const BuiltinFn stepping : STEPPING)
        if (fn == stepping) return Gathering::Driven;
    return Gathering::None;
}

Result<Value> drive_generator_expression(Frame& f, const ast::GeneratorExp* e,
                                         const Value& iterable, BuiltinFn fn) {
    const auto& code = *static_cast<const FunctionCode*>(e->scope);
    state::InterpreterState& s = *f.state;
    value::ExpressionDriver d{s,
                              *QV_TRY(expression_nodes(f, e, code)),
                              e->generators.size,
                              SLOT_COST * (code.local_count + code.cell_count),
                              {}};
    // Made in the order of a generator's making: the first walk, the frame, then the object
    // and its charge under the id it takes.
    QV_TRY(open_parts(f, e, code, iterable, d.parts));
    const std::uint64_t id = s.next_generator_id++;
    GeneratorObject* obj = QV_TRY(value::new_object<GeneratorObject>(GENERATOR_BASE + d.charge));
    obj->id = id;
    obj->name = d.nodes.name;
    obj->driver = &d;
    Value generator = Value::adopt(Kind::Generator, obj);
    Result<Value> r = fn(Args{{&generator, 1}, {}});
    // The generator goes with the builtin's argument, then what its body still held, as a
    // generator left unfinished is freed.
    obj->driver = nullptr;
    generator = Value();
    d.parts.reset();
    return r;
}

Result<Value> gather_generator_expression(Frame& f, const ast::GeneratorExp* e,
                                          const Value& iterable, Gathering into) {
    const auto& code = *static_cast<const FunctionCode*>(e->scope);
    const ExpressionNodes& nodes = *QV_TRY(expression_nodes(f, e, code));
    state::InterpreterState& s = *f.state;
    // What the generator would hold, made in its order: the first walk, the frame, then its
    // charge under the id it would take.
    std::optional<ExpressionParts> parts;
    QV_TRY(open_parts(f, e, code, iterable, parts));
    const std::uint64_t slots = SLOT_COST * (code.local_count + code.cell_count);
    ++s.next_generator_id;
    QV_TRY(value::charge_new(GENERATOR_BASE + slots));
    // The object's part of the charge goes once the result is made, as the generator would go
    // with the builtin's argument; the frame's part as the body ends.
    struct Charge {
        std::uint64_t bytes;
        ~Charge() {
            if (value::Heap* h = value::current_heap()) h->credit(bytes);
        }
    } charge{GENERATOR_BASE + slots};
    auto body_ended = [&] {
        parts.reset();
        charge.bytes -= slots;
        if (value::Heap* h = value::current_heap()) h->credit(slots);
    };
    Value set;
    if (into == Gathering::Set) set = QV_TRY(value::make_set());
    // A short tuple's items wait in place until it is made; a longer one's in `items`.
    constexpr std::size_t SHORT_TUPLE = 8;
    Value short_items[SHORT_TUPLE];
    std::size_t short_count = 0;
    const value::Heap* heap = value::current_heap();
    std::vector<Value> items;
    // Every step returns to this loop, so one check of the stack serves them all.
    Result<void> gathered = grow_stack(s.stack_window, [&]() -> Result<void> {
        Value item;
        for (;;) {
            compiled::Truth stepped = step_parts<true>(s, *parts, nodes, e->generators.size, item);
            if (!stepped) [[unlikely]] {
                EvalError failure = std::move(stepped).error();
                body_ended();
                return fail(leaving_body(std::move(failure), false));
            }
            if (!*stepped) return {};
            if (into == Gathering::Set) {
                QV_TRY(value::set_add(*value::set_body(set), std::move(item)));
                continue;
            }
            // As list() and tuple() gather an iterable they walk, each item is checked.
            if (into == Gathering::Tuple && items.empty() && short_count < SHORT_TUPLE) {
                short_items[short_count++] = std::move(item);
                QV_TRY(builtins::check_gathered_room(heap, short_count));
                continue;
            }
            if (short_count == SHORT_TUPLE) {
                items.reserve(2 * SHORT_TUPLE);
                std::move(short_items, short_items + SHORT_TUPLE, std::back_inserter(items));
                short_count = 0;
            }
            if (items.empty()) items.reserve(8);
            items.push_back(std::move(item));
            QV_TRY(builtins::check_gathered_room(heap, items.size()));
        }
    });
    if (!gathered) {
        value::drop_gathered(items);
        return std::unexpected(std::move(gathered).error());
    }
    body_ended();
    if (into == Gathering::Set) return set;
    if (into == Gathering::Tuple && items.empty())
        return value::make_tuple_moving(std::span<Value>(short_items, short_count));
    if (into == Gathering::Tuple) return value::make_tuple(std::move(items));
    return value::make_list(std::move(items));
}

Result<std::optional<Value>> generator_next(const Value& generator) {
    Value out;
    if (!QV_TRY(resume(generator_of(generator), false, Value(), out)))
        return std::optional<Value>();
    return std::optional<Value>(std::move(out));
}

Result<bool> generator_step(const Value& generator, Value& item) {
    return resume(generator_of(generator), false, Value(), item);
}

Result<bool> each_generator_item(const Value& generator, ItemVisit visit, void* context) {
    GeneratorObject& obj = generator_of(generator);
    Value item;
    if (value::ExpressionDriver* d = obj.driver) {
        // Every step returns to this loop, so one check of the stack serves them all.
        return grow_stack(d->state.stack_window, [&]() -> Result<bool> {
            while (QV_TRY(step_driven<true>(obj, *d, false, Value(), item)))
                if (!QV_TRY(visit(context, item))) return false;
            return true;
        });
    }
    // A stackless expression is stepped here, its step in this loop (nothing but the loop holds
    // it, so only the items it gives can tell the steps apart), on a stack checked once for
    // all its steps: each returns to this loop.
    auto each = [&]<bool CHECKED>() -> Result<bool> {
        for (;;) {
            if (GeneratorFrame* g = obj.frame; g && g->stackless && obj.started && !g->running) {
                if (!QV_TRY(step_stackless<CHECKED>(obj, *g, item, nullptr))) return true;
            } else if (!QV_TRY(resume(obj, false, Value(), item))) {
                return true;
            }
            if (!QV_TRY(visit(context, item))) return false;
        }
    };
    if (GeneratorFrame* g = obj.frame; g && g->stackless)
        return grow_stack(g->state->stack_window, [&] { return each.template operator()<true>(); });
    return each.template operator()<false>();
}

Result<Value> generator_send(const Value& generator, Value sent) {
    GeneratorObject& obj = generator_of(generator);
    if (!obj.started && obj.frame && !sent.is_none())
        return fail(error::ErrorKind::TypeError,
                    "can't send non-None value to a just-started generator");
    Value returned, out;
    if (!QV_TRY(resume(obj, false, std::move(sent), out, &returned)))
        return fail(stop_iteration(std::move(returned)));
    return out;
}

Result<Value> generator_throw(const Value& generator, Value exception) {
    Value returned, out;
    if (!QV_TRY(resume(generator_of(generator), true, std::move(exception), out, &returned)))
        return fail(stop_iteration(std::move(returned)));
    return out;
}

Result<Value> generator_close(const Value& generator) {
    return close(generator_of(generator));
}

Result<bool> generator_resume(const Value& generator, bool throwing, Value message, Value& out) {
    return resume(generator_of(generator), throwing, std::move(message), out);
}

void mark_async_body(const Value& generator, value::AsyncGeneratorObject* owner) {
    GeneratorFrame* g = generator_of(generator).frame;
    g->async_body = true;
    g->async_owner = owner;
}

void unlink_async_owner(const Value& generator, bool closed) {
    if (GeneratorFrame* g = generator_of(generator).frame) {
        g->async_owner = nullptr;
        if (closed) g->loop_finalizes = false;
    }
}

void set_loop_finalizes(const Value& generator) {
    if (GeneratorFrame* g = generator_of(generator).frame) g->loop_finalizes = true;
}

std::vector<Value> loop_async_generators(state::InterpreterState& s) {
    std::vector<Value> out;
    s.generators.each([&](GeneratorObject* obj) {
        const GeneratorFrame* g = obj->frame;
        if (g && g->async_owner && g->loop_finalizes)
            out.push_back(Value::share(Kind::AsyncGenerator, g->async_owner));
    });
    return out;
}

bool take_item_yielded(const Value& generator) {
    GeneratorFrame* g = generator_of(generator).frame;
    return g && std::exchange(g->item_yielded, false);
}

namespace {

// Suspends the body at a yield of `v`; inlined into `yield` itself, so that the switch back
// returns through one frame fewer.
[[gnu::always_inline]] inline Result<Value> suspend_at_yield(Frame& f, Value v) {
    GeneratorFrame* g = f.generator;
    if (!g)
        return fail(error::ErrorKind::RuntimeError,
                    "'yield' outside function: yield can only appear inside a generator function");
    state::InterpreterState& s = *g->state;
    *g->out = std::move(v);
    g->nesting = s.nesting_depth;
    g->calls_inside = s.call_depth - g->call_base;
    // The handlers the body is inside travel with it (most yields are inside none).
    const bool in_handlers = g->exception_base < s.active_exceptions.size();
    if (in_handlers) {
        auto own = s.active_exceptions.begin() + static_cast<std::ptrdiff_t>(g->exception_base);
        g->exceptions.assign(std::make_move_iterator(own),
                             std::make_move_iterator(s.active_exceptions.end()));
        s.active_exceptions.erase(own, s.active_exceptions.end());
    }
    const Fiber::Wake wake = g->fiber.suspend_inline();
    // Resumed, perhaps in a later run on another thread: the state is the same object.
    s.nesting_depth = g->nesting;
    s.call_depth = g->call_base + g->calls_inside;
    if (in_handlers) {
        for (Value& e : g->exceptions) s.active_exceptions.push_back(std::move(e));
        g->exceptions.clear();
    }
    if (wake == Fiber::Wake::Unwind) return fail(unwind_signal());
    Value message = std::move(g->message);
    if (g->throwing) return fail(EvalError::raise(std::move(message)));
    return message;
}

} // namespace

Result<Value> yield_value(Frame& f, Value v) {
    return suspend_at_yield(f, std::move(v));
}

namespace {

inline void mark_item(Frame& f) {
    if (GeneratorFrame* g = f.generator; g && g->async_body) [[unlikely]]
        g->item_yielded = true;
}

} // namespace

Result<Value> yield_item(Frame& f, Value v) {
    mark_item(f);
    return suspend_at_yield(f, std::move(v));
}

Result<Value> eval_yield(Frame& f, const ast::Yield* y) {
    Value v;
    if (y->value) v = QV_TRY(eval_expr(f, y->value));
    mark_item(f);
    return suspend_at_yield(f, std::move(v));
}

Result<Value> eval_yield_from(Frame& f, const ast::YieldFrom* y) {
    return yield_from_value(f, QV_TRY(tools::resolve(QV_TRY(eval_expr(f, y->value)))));
}

Result<Value> yield_from_value(Frame& f, const Value& source) {
    if (!f.generator)
        return fail(error::ErrorKind::RuntimeError,
                    "'yield from' outside function: yield from can only appear inside a "
                    "generator function");
    Value held;
    std::optional<Walk> walk;
    QV_TRY(internal::start_yield_from(source, held, walk));
    if (!walk) return held.is(Kind::Generator) ? delegate(f, held) : delegate_to_iterator(f, held);
    // A builtin iterable is walked one item per step; it has no send or throw of its own.
    Value item, returned;
    while (QV_TRY(internal::step_walked(held, *walk, item, returned))) {
        Value sent = QV_TRY(yield_value(f, std::move(item)));
        if (!sent.is_none()) return fail(internal::send_to_walked(source, *walk));
    }
    return returned;
}

namespace internal {

Result<bool> resume(GeneratorObject& obj, bool throwing, Value message, Value& out,
                    Value* returned) {
    return functions::resume(obj, throwing, std::move(message), out, returned);
}

Result<Value> close(GeneratorObject& obj) {
    return functions::close(obj);
}

Result<void> start_yield_from(const Value& source, Value& held, std::optional<Walk>& walk) {
    held = source;
    if (source.is(Kind::Generator)) return {};
    // A coroutine's __await__ iterator delegates to the coroutine's body.
    if (source.is(Kind::AsyncGenStep))
        if (const Value* coroutine = wrapped_coroutine(source)) {
            held = QV_TRY(coroutine_body(*coroutine));
            return {};
        }
    if (!source.is(Kind::Instance)) {
        walk.emplace(QV_TRY(Walk::start(source)));
        return {};
    }
    // An instance's iterator: a generator (its __iter__ a generator function) is delegated
    // to, send and throw included, another instance stepped by its methods, and a builtin
    // iterator walked.
    held = QV_TRY(make_iterator(source));
    if (!held.is(Kind::Generator) && !held.is(Kind::Instance))
        walk.emplace(QV_TRY(Walk::stepping(held)));
    return {};
}

Result<bool> step_iterator(const Value& iterator, bool throwing, Value message, Value& out,
                           Value& returned) {
    Result<Value> r = Value();
    if (!throwing) {
        if (!message.is_none()) {
            const Value send = QV_TRY(get_attribute(iterator, SYM_send));
            r = call_value(send, Args{{&message, 1}, {}});
        } else if (std::optional<Value> next = protocol::find_dunder(iterator, SYM___next__)) {
            r = protocol::call_dunder0(*next, iterator);
        } else {
            r = value::raise_error(
                Exc::TypeError, fill("'{}' object is not an iterator", value::type_name(iterator)));
        }
    } else if (protocol::is_raised(EvalError::raise(Value(message)), Exc::GeneratorExit)) {
        // CPython closes the iterator when it has a close(), then raises the GeneratorExit.
        Result<Value> close = get_attribute(iterator, SYM_close);
        if (close)
            QV_TRY(call_value(*close, Args{}));
        else if (!protocol::is_raised(close.error(), Exc::AttributeError))
            return fail(std::move(close).error());
        return fail(EvalError::raise(std::move(message)));
    } else {
        Result<Value> thrower = get_attribute(iterator, SYM_throw);
        if (!thrower) {
            if (!protocol::is_raised(thrower.error(), Exc::AttributeError))
                return fail(std::move(thrower).error());
            return fail(EvalError::raise(std::move(message)));
        }
        r = call_value(*thrower, Args{{&message, 1}, {}});
    }
    if (r) {
        out = std::move(*r);
        return true;
    }
    EvalError e = std::move(r).error();
    if (!protocol::is_raised(e, Exc::StopIteration)) return fail(std::move(e));
    returned = QV_TRY(get_attribute(e.value(), SYM_value));
    return false;
}

Result<bool> step_walked(const Value& held, Walk& walk, Value& out, Value& returned) {
    if (!held.is(Kind::BuiltinIter)) return walk.next(out);
    Result<std::optional<Value>> step = builtins::step_builtin_iterator(held);
    if (!step) {
        EvalError e = std::move(step).error();
        if (!protocol::is_raised(e, Exc::StopIteration)) return fail(std::move(e));
        returned = QV_TRY(get_attribute(e.value(), SYM_value));
        return false;
    }
    if (!*step) return false;
    out = std::move(**step);
    return true;
}

EvalError send_to_walked(const Value& source, const Walk& walk) {
    return value::raise_new(Exc::AttributeError, fill("'{}' object has no attribute 'send'",
                                                      iterator_type_name(source, walk.walked())));
}

} // namespace internal

void close_unreachable_generators(state::InterpreterState& s) {
    // The code a close runs reaches this again at its statements: the outermost call closes
    // the queue, those inside it return, so a long queue is closed one after another rather
    // than each inside the last.
    static thread_local bool closing = false;
    if (closing) return;
    closing = true;
    struct Done {
        bool& flag;
        ~Done() { flag = false; }
    } done{closing};
    while (!s.unreachable_generators.empty()) {
        GeneratorObject* obj = s.unreachable_generators.back();
        s.unreachable_generators.pop_back();
        // One the cycle collector found comes held: let go once closed, which frees it and
        // the cycle it stood in unless its close made it reachable again.
        const Value held = obj->refs > 0 ? Value::adopt(Kind::Generator, obj) : Value();
        // The loop closes an async generator's body on a task of its own; one it hands back
        // comes here again and is closed as any other.
        if (obj->frame && obj->frame->loop_finalizes) {
            obj->frame->loop_finalizes = false;
            finalize_async_body(Value::share(Kind::Generator, obj));
            continue;
        }
        // CPython only reports what the close raises on stderr; the run goes on.
        (void)close(*obj);
        if (!held.is_none()) continue;
        unwind_body(*obj);
        s.generators.erase(obj->id);
        delete obj;
    }
    value::closes_done(value::current_heap());
}

void drop_unreachable_generators(state::InterpreterState& s) {
    while (!s.unreachable_generators.empty()) {
        GeneratorObject* obj = s.unreachable_generators.back();
        s.unreachable_generators.pop_back();
        unwind_body(*obj);
        // One the cycle collector found comes held, and goes with that hold.
        if (obj->refs > 0) {
            decref(obj);
            continue;
        }
        s.generators.erase(obj->id);
        delete obj;
    }
    value::closes_done(value::current_heap());
}

std::optional<EvalError> close_suspended_generators(state::InterpreterState& s) {
    close_unreachable_generators(s);
    for (std::uint64_t id : s.generators.ids()) {
        GeneratorObject* obj = s.generators.find(id);
        if (!obj) continue;
        // Ones waiting in the unreachable list have no references left to hold.
        if (obj->refs == 0 || !obj->started || !obj->frame) continue;
        Value hold = Value::share(Kind::Generator, obj);
        // A close that meets a limit ends the run with it: no more of any body runs.
        auto closed = close(*obj);
        if (!closed && closed.error().is_error() &&
            closed.error().interpreter_error().kind == error::ErrorKind::LimitExceeded) {
            drop_unreachable_generators(s);
            return std::move(closed).error();
        }
    }
    close_unreachable_generators(s);
    return std::nullopt;
}

std::optional<Value> generator_state_attribute(const Value& v, std::string_view name) {
    const bool coroutine = v.is(Kind::Coroutine);
    if (name != (coroutine ? "cr_running" : "gi_running") &&
        name != (coroutine ? "cr_suspended" : "gi_suspended") &&
        (coroutine || name != "gi_yieldfrom"))
        return std::nullopt;
    const Value& body = coroutine ? v.as<value::CoroutineObject>()->body : v;
    const GeneratorObject* obj = body.is(Kind::Generator) ? body.as<GeneratorObject>() : nullptr;
    const GeneratorFrame* g = obj ? obj->frame : nullptr;
    if (name.ends_with("_running")) return Value::from_bool(g && executing(*g));
    if (name.ends_with("_suspended")) return Value::from_bool(g && obj->started && !executing(*g));
    if (!g) return Value();
    if (!g->delegate) return g->yield_from;
    return Value::share(Kind::Generator, g->delegate);
}

} // namespace quorvane::eval::functions

namespace quorvane::value {

GeneratorFrame::GeneratorFrame(state::InterpreterState& s)
    : state(&s), fiber(&eval::functions::run_body, this) {}

void generator_references(const GeneratorObject& obj, void (*child)(void* cx, Object* o),
                          void* cx) {
    const GeneratorFrame* g = obj.frame;
    // One queued to be closed holds what it holds for that close: as references from outside.
    if (!g || obj.refs == 0) return;
    auto visit = [&](const Value& v) {
        if (v.is_object() && !v.is(Kind::String)) child(cx, v.object());
    };
    auto visit_walk = [&](const std::optional<eval::Walk>& w) {
        if (w) visit(w->walked());
    };
    visit(g->function);
    for (std::uint32_t i = 0; i < g->locals.size(); ++i) visit(g->locals.get()[i]);
    if (g->cells && g->function.is(Kind::Function)) {
        const auto& fn = *g->function.as<value::FunctionObject>();
        for (std::uint32_t i = 0; fn.code && i < fn.code->cell_count; ++i)
            if (g->cells[i]) child(cx, g->cells[i].get());
    }
    for (const Value& e : g->exceptions) visit(e);
    visit(g->message);
    visit(g->handoff_returned);
    visit(g->yield_from);
    visit(g->awaiting);
    if (g->expression) visit_walk(g->expression->first);
    for (std::uint32_t i = 0; g->levels && i < g->levels.get_deleter().count; ++i) {
        const eval::functions::ResumeLevel& level = g->levels[i];
        visit_walk(level.walk);
        visit(level.held);
        for (const eval::EnteredManager& m : level.managers) {
            visit(m.manager);
            visit(m.exit);
        }
    }
}

bool generator_needs_close(const GeneratorObject& obj) {
    const GeneratorFrame* g = obj.frame;
    return g && obj.owner && (g->fiber.state() == Fiber::State::Suspended || g->inside) &&
           !eval::functions::quiet_close(*g);
}

void close_collected_generator(GeneratorObject& obj) {
    incref(&obj);
    obj.owner->generator_unreachable(&obj);
}

void clear_generator(GeneratorObject& obj) {
    if (obj.frame && !eval::functions::executing(*obj.frame)) eval::functions::unwind_body(obj);
}

void destroy_generator(GeneratorObject* obj) noexcept {
    // The whole charge was credited with the last reference.
    obj->set_charged(0);
    if (obj->frame) {
        if (generator_needs_close(*obj)) {
            obj->owner->generator_unreachable(obj);
            return;
        }
        eval::functions::unwind_body(*obj);
    }
    if (obj->owner) obj->owner->generators.erase(obj->id);
    delete obj;
}

void abandon_generator(GeneratorObject* obj) noexcept {
    // A generator still referred to may lose its last reference as its frame unwinds (a cycle
    // through a value the frame holds): it is held until it is out of the table. One already
    // released waits among the unreachable generators, which free it.
    const bool held = obj->refs > 0;
    if (held) incref(obj);
    eval::functions::unwind_body(*obj);
    if (obj->owner) obj->owner->generators.erase(obj->id);
    obj->owner = nullptr;
    if (held) decref(obj);
}

} // namespace quorvane::value
