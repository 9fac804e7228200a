#include "eval/functions/generators.hpp"
#include "eval/compiled/body.hpp"
#include "eval/protocol.hpp"

#include <algorithm>
#include <memory>
#include <utility>
#include <vector>

#include "eval/builtin_iterators.hpp"
#include "eval/comprehensions.hpp"
#include "eval/eval.hpp"
#include "eval/exceptions.hpp"
#include "eval/functions/call.hpp"
#include "eval/iterate.hpp"
#include "objects/bytes_object.hpp"
#include "objects/dict_body.hpp"
#include "objects/exception_value.hpp"
#include "objects/function_object.hpp"
#include "objects/generator_object.hpp"
#include "objects/range_slice.hpp"
#include "objects/tuple.hpp"
#include "objects/value_equal.hpp"
#include "runtime/fiber.hpp"
#include "runtime/memory.hpp"
#include "runtime/stack.hpp"
#include "runtime/state.hpp"
#include "runtime/symbol_names.hpp"
#include "text/fill.hpp"
#include "text/value_text.hpp"
#include "tools/resolver.hpp"
#include "types/types.hpp"

namespace quorvane::value {

// What a generator keeps while its body can still run: the frame the body runs in, the stack
// it runs on, and what passes between the body and whoever steps it. Nothing here refers to
// the run that made it: a body may be resumed in a later run, on another thread.
struct GeneratorFrame {
    explicit GeneratorFrame(state::InterpreterState& s);

    state::InterpreterState* state;
    // A generator function's call: the function (which keeps its syntax tree and code alive)
    // and the slots and cells of the call.
    Value function;
    std::unique_ptr<Value[]> locals;
    std::unique_ptr<Ref<CellObject>[]> cells;
    // A generator expression: its node, the tree it belongs to, its frame and the walk over
    // its outermost iterable begun when it was made.
    const ast::GeneratorExp* expression = nullptr;
    std::shared_ptr<const ast::Tree> tree;
    std::unique_ptr<eval::ComprehensionFrame> comprehension;
    std::optional<eval::Walk> first;

    Fiber fiber;
    // Into the body: the value sent, or the exception to raise where it is suspended.
    bool throwing = false;
    Value message;
    // Out of the body: the value of the last yield, and the outcome once it has ended.
    Value yielded;
    Result<Value> outcome;
    // The exceptions whose handlers the body is inside while it is suspended, and where its
    // entries begin on the state's stack while it runs.
    std::vector<Value> exceptions;
    std::size_t exception_base = 0;
    // The evaluator's nesting depth inside the body when it suspended.
    std::uint32_t nesting = 0;
    // The call depth where the body was last resumed, and how many calls deeper it suspended
    // (an awaited coroutine runs as a call inside it): while it is suspended, those calls are
    // not counted, and they count again on top of whoever resumes it.
    std::uint32_t call_base = 0;
    std::uint32_t calls_inside = 0;
    // What the frame adds to the generator's charge, credited when the body ends.
    std::uint64_t charge = 0;
};

} // namespace quorvane::value

namespace quorvane::eval::functions {

using value::GeneratorFrame;
using value::GeneratorObject;

namespace {

// The generator object itself; its frame and stack are charged on top.
constexpr std::uint64_t GENERATOR_BASE = 64;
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

Result<Value> run_code(GeneratorFrame& g) {
    if (g.expression) {
        Frame& inner = g.comprehension->frame;
        QV_TRY(run_generator_expression(inner, g.expression, *g.first));
        return Value();
    }
    auto& fn = *g.function.as<value::FunctionObject>();
    Frame frame;
    frame.state = g.state;
    frame.locals = g.locals.get();
    frame.cells = g.cells.get();
    frame.function = &fn;
    frame.code = fn.code.get();
    frame.tree = &fn.tree;
    frame.globals = fn.globals;
    frame.generator = &g;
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
    delete g;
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
        (void)g->fiber.unwind();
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

// Runs the body until its next yield: the value yielded, or nothing once the body has ended
// (its return value in `returned`). A StopIteration leaving the body becomes RuntimeError, as
// in CPython, so it cannot end a loop around the generator by accident.
Result<std::optional<Value>> resume(GeneratorObject& obj, bool throwing, Value message,
                                    Value* returned = nullptr) {
    GeneratorFrame* g = obj.frame;
    if (!g) {
        if (throwing) return fail(EvalError::raise(std::move(message)));
        return std::optional<Value>();
    }
    if (g->fiber.state() == Fiber::State::Running)
        return fail(error::ErrorKind::ValueError, "generator already executing");
    if (!obj.started && throwing) {
        // An exception thrown into a fresh generator ends it before its first statement.
        end_body(obj);
        return fail(EvalError::raise(std::move(message)));
    }
    if (!obj.started) {
        // The stack is mapped when the body first runs, and charged from then on.
        const std::uint64_t stack = stack_charge(*g);
        QV_TRY(value::charge_object(&obj, stack));
        g->charge += stack;
        obj.started = true;
    }
    state::InterpreterState& s = *g->state;
    const std::uint32_t saved = QV_TRY(s.enter_call());
    g->exception_base = s.active_exceptions.size();
    g->throwing = throwing;
    g->message = std::move(message);
    g->call_base = s.call_depth;
    const Fiber::Step step = g->fiber.resume();
    s.call_depth = g->call_base;
    s.leave_call(saved);
    if (step == Fiber::Step::Suspended) return std::optional<Value>(std::move(g->yielded));
    Result<Value> outcome = std::move(g->outcome);
    end_body(obj);
    if (outcome) {
        if (returned) *returned = std::move(*outcome);
        return std::optional<Value>();
    }
    EvalError e = std::move(outcome).error();
    if (is_generator_unwind(e)) return std::optional<Value>();
    if (is_raised(e, Exc::StopIteration)) {
        Value error =
            QV_TRY(value::new_exception(Exc::RuntimeError, "generator raised StopIteration"));
        value::exception_object(error)->cause = e.value();
        return fail(EvalError::raise(std::move(error)));
    }
    return fail(std::move(e));
}

// close(): GeneratorExit is raised where the body is suspended; the body must end.
Result<Value> close(GeneratorObject& obj) {
    if (!obj.frame) return Value();
    if (!obj.started) {
        end_body(obj);
        return Value();
    }
    Value exit = QV_TRY(value::new_exception(Exc::GeneratorExit, ""));
    auto r = resume(obj, true, std::move(exit));
    if (r) {
        if (*r) return fail(error::ErrorKind::RuntimeError, "generator ignored GeneratorExit");
        return Value();
    }
    if (is_raised(r.error(), Exc::GeneratorExit)) return Value();
    return fail(std::move(r).error());
}

Result<GeneratorObject*> register_generator(state::InterpreterState& s,
                                            std::unique_ptr<GeneratorFrame> frame,
                                            std::string qualname, std::uint64_t slots) {
    const std::uint64_t charge = slots * SLOT_COST;
    GeneratorObject* obj = QV_TRY(value::new_object<GeneratorObject>(GENERATOR_BASE + charge));
    obj->id = s.next_generator_id++;
    obj->qualname = std::move(qualname);
    obj->owner = &s;
    frame->charge = charge;
    obj->frame = frame.release();
    s.generators.emplace(obj->id, obj);
    return obj;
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
        if (walked.is(Kind::Instance) && value::is_same(walked, v) && !find_dunder(v, SYM___iter__))
            return "iterator";
        return std::string(value::type_name(walked));
    }
    if (v.is(Kind::Range) && walks_as_long_range(*v.as<value::RangeObject>()))
        return "longrange_iterator";
    if (v.is(Kind::DictView) && value::dict_view_ordered(v)) return "odict_iterator";
    if (v.is(Kind::BuiltinIter)) return std::string(value::type_name(v));
    Result<Value> iterator = builtin_iterator(v);
    return std::string(value::type_name(iterator ? *iterator : v));
}

// `yield from` a generator: every step of the outer generator goes to the inner one until it
// ends; its return value is the expression's value.
Result<Value> delegate(Frame& f, const Value& source) {
    GeneratorObject& inner = generator_of(source);
    Value returned;
    std::optional<Value> out = QV_TRY(resume(inner, false, Value(), &returned));
    while (out) {
        Result<Value> r = yield_value(f, std::move(*out));
        if (r) {
            out = QV_TRY(resume(inner, false, std::move(*r), &returned));
            continue;
        }
        EvalError e = std::move(r).error();
        if (is_raised(e, Exc::GeneratorExit)) {
            QV_TRY(close(inner));
            return fail(std::move(e));
        }
        if (!e.is_exception()) return fail(std::move(e));
        out = QV_TRY(resume(inner, true, std::move(e.value()), &returned));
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
    auto r = grow_stack([&] { return run_bound_body(fn, g->locals.get(), g->cells.get(), outer); });
    s.leave_call(saved);
    return r;
}

bool is_generator_unwind(const EvalError& e) {
    return e.is_flow(error::FlowKind::Yield);
}

Result<Value> make_generator(value::FunctionObject& fn, Args args) {
    state::InterpreterState& s = state::current();
    const FunctionCode& code = *fn.code;
    auto frame = std::make_unique<GeneratorFrame>(s);
    frame->function = Value::share(fn.lambda ? Kind::Lambda : Kind::Function, &fn);
    frame->locals = std::make_unique<Value[]>(code.local_count);
    for (std::uint32_t i = 0; i < code.local_count; ++i) frame->locals[i] = unbound_slot();
    if (code.cell_count)
        frame->cells = std::make_unique<value::Ref<value::CellObject>[]>(code.cell_count);
    QV_TRY(bind_frame(fn, args, frame->locals.get(), frame->cells.get()));
    GeneratorObject* obj = QV_TRY(
        register_generator(s, std::move(frame), fn.qualname, code.local_count + code.cell_count));
    return Value::adopt(Kind::Generator, obj);
}

Result<Value> make_generator_expression(Frame& f, const ast::GeneratorExp* g) {
    if (g->generators[0]->is_async) return fail(not_supported("async generator expression"));
    const auto& code = *static_cast<const FunctionCode*>(g->scope);
    Walk first = QV_TRY(Walk::start(QV_TRY(eval_expr(f, g->generators[0]->iter))));
    state::InterpreterState& s = *f.state;
    auto frame = std::make_unique<GeneratorFrame>(s);
    frame->expression = g;
    if (f.tree) frame->tree = *f.tree;
    frame->comprehension = std::make_unique<ComprehensionFrame>();
    QV_TRY(frame->comprehension->open(f, code));
    Frame& inner = frame->comprehension->frame;
    inner.tree = &frame->tree;
    inner.generator = frame.get();
    frame->first = std::move(first);
    GeneratorObject* obj = QV_TRY(register_generator(s, std::move(frame), code.qualname(),
                                                     code.local_count + code.cell_count));
    return Value::adopt(Kind::Generator, obj);
}

Result<std::optional<Value>> generator_next(const Value& generator) {
    return resume(generator_of(generator), false, Value());
}

Result<Value> generator_send(const Value& generator, Value sent) {
    GeneratorObject& obj = generator_of(generator);
    if (!obj.started && obj.frame && !sent.is_none())
        return fail(error::ErrorKind::TypeError,
                    "can't send non-None value to a just-started generator");
    Value returned;
    std::optional<Value> out = QV_TRY(resume(obj, false, std::move(sent), &returned));
    if (!out) return fail(stop_iteration(std::move(returned)));
    return std::move(*out);
}

Result<Value> generator_throw(const Value& generator, Value exception) {
    Value returned;
    std::optional<Value> out =
        QV_TRY(resume(generator_of(generator), true, std::move(exception), &returned));
    if (!out) return fail(stop_iteration(std::move(returned)));
    return std::move(*out);
}

Result<Value> generator_close(const Value& generator) {
    return close(generator_of(generator));
}

Result<Value> yield_value(Frame& f, Value v) {
    GeneratorFrame* g = f.generator;
    if (!g)
        return fail(error::ErrorKind::RuntimeError,
                    "'yield' outside function: yield can only appear inside a generator function");
    state::InterpreterState& s = *g->state;
    g->yielded = std::move(v);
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
    const Fiber::Wake wake = g->fiber.suspend();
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

Result<Value> eval_yield(Frame& f, const ast::Yield* y) {
    Value v;
    if (y->value) v = QV_TRY(eval_expr(f, y->value));
    return yield_value(f, std::move(v));
}

Result<Value> eval_yield_from(Frame& f, const ast::YieldFrom* y) {
    Value source = QV_TRY(tools::resolve(QV_TRY(eval_expr(f, y->value))));
    if (!f.generator)
        return fail(error::ErrorKind::RuntimeError,
                    "'yield from' outside function: yield from can only appear inside a "
                    "generator function");
    if (source.is(Kind::Generator)) return delegate(f, source);
    // An instance whose __iter__ is a generator function delegates to the generator it makes,
    // send and throw included, as CPython's iter() then `yield from` does.
    if (source.is(Kind::Instance)) {
        if (std::optional<Value> iter = find_dunder(source, SYM___iter__);
            iter && iter->is(Kind::Function) && iter->as<value::FunctionObject>()->is_generator &&
            !iter->as<value::FunctionObject>()->is_async) {
            Value generator = QV_TRY(call_dunder(*iter, source, {}));
            if (generator.is(Kind::Generator)) return delegate(f, generator);
        }
    }
    // Any other iterable is walked one item per step; it has no send or throw of its own.
    Walk walk = QV_TRY(Walk::start(source));
    Value item;
    while (QV_TRY(walk.next(item))) {
        Value sent = QV_TRY(yield_value(f, std::move(item)));
        if (!sent.is_none())
            return value::raise_error(Exc::AttributeError,
                                      fill("'{}' object has no attribute 'send'",
                                           iterator_type_name(source, walk.walked())));
    }
    return Value();
}

void close_unreachable_generators(state::InterpreterState& s) {
    while (!s.unreachable_generators.empty()) {
        GeneratorObject* obj = s.unreachable_generators.back();
        s.unreachable_generators.pop_back();
        // CPython only reports what the close raises on stderr; the run goes on.
        (void)close(*obj);
        unwind_body(*obj);
        s.generators.erase(obj->id);
        delete obj;
    }
}

void drop_unreachable_generators(state::InterpreterState& s) {
    while (!s.unreachable_generators.empty()) {
        GeneratorObject* obj = s.unreachable_generators.back();
        s.unreachable_generators.pop_back();
        unwind_body(*obj);
        s.generators.erase(obj->id);
        delete obj;
    }
}

void close_suspended_generators(state::InterpreterState& s) {
    close_unreachable_generators(s);
    std::vector<std::uint64_t> ids;
    for (const auto& [id, obj] : s.generators) ids.push_back(id);
    for (std::uint64_t id : ids) {
        auto it = s.generators.find(id);
        if (it == s.generators.end()) continue;
        GeneratorObject* obj = it->second;
        // Ones waiting in the unreachable list have no references left to hold.
        if (obj->refs == 0 || !obj->started || !obj->frame) continue;
        Value hold = Value::share(Kind::Generator, obj);
        (void)close(*obj);
    }
    close_unreachable_generators(s);
}

} // namespace quorvane::eval::functions

namespace quorvane::value {

GeneratorFrame::GeneratorFrame(state::InterpreterState& s)
    : state(&s), fiber(&eval::functions::run_body, this) {}

void destroy_generator(GeneratorObject* obj) noexcept {
    // The whole charge was credited with the last reference.
    obj->set_charged(0);
    GeneratorFrame* g = obj->frame;
    if (g && obj->owner && g->fiber.state() == Fiber::State::Suspended) {
        obj->owner->unreachable_generators.push_back(obj);
        return;
    }
    eval::functions::unwind_body(*obj);
    if (obj->owner) obj->owner->generators.erase(obj->id);
    delete obj;
}

void abandon_generator(GeneratorObject* obj) noexcept {
    eval::functions::unwind_body(*obj);
    if (obj->owner) obj->owner->generators.erase(obj->id);
    obj->owner = nullptr;
}

} // namespace quorvane::value
