#include "eval/functions/coroutines.hpp"

#include <algorithm>

#include "eval/classes/class_lookup.hpp"
#include "eval/eval.hpp"
#include "eval/functions/async_generators.hpp"
#include "eval/functions/call.hpp"
#include "eval/functions/generator_frame.hpp"
#include "eval/functions/generators.hpp"
#include "eval/functions/slot_arrays.hpp"
#include "eval/internal.hpp"
#include "eval/modules/asyncio_mod.hpp"
#include "eval/operators.hpp"
#include "eval/protocol/protocol.hpp"
#include "objects/exception_value.hpp"
#include "objects/function_object.hpp"
#include "objects/generator_object.hpp"
#include "objects/str_object.hpp"
#include "parser/ast.hpp"
#include "runtime/memory.hpp"
#include "runtime/stack.hpp"
#include "runtime/state.hpp"
#include "runtime/symbol_names.hpp"
#include "text/fill.hpp"
#include "text/value_text.hpp"
#include "tools/lazy_proxy.hpp"
#include "tools/resolver.hpp"

namespace quorvane::eval::functions {

namespace {

constexpr std::uint64_t COROUTINE_BASE = 48;

EvalError reused() {
    return value::raise_new(Exc::RuntimeError, "cannot reuse already awaited coroutine");
}

value::CoroutineObject& coroutine_of(const Value& v) {
    return *v.as<value::CoroutineObject>();
}

// The positional arguments still in the first slots, copied out before the slots go.
void keep_arguments(value::CoroutineObject& c) {
    if (!c.args_in_slots) return;
    c.args.assign(c.locals.get(), c.locals.get() + c.args_in_slots);
    c.args_in_slots = 0;
}

// The body is made when it is first needed as a generator: over the slots bound at the call,
// which take their charge with them; a coroutine read from a snapshot has its recorded call
// and no slots, and is bound in the run that uses it.
Result<void> bind_body(value::CoroutineObject& c) {
    if (c.body.is(Kind::Generator)) return {};
    auto& fn = *c.function.as<value::FunctionObject>();
    if (c.locals) {
        keep_arguments(c);
        value::credit_object(&c, generator_object_charge() + generator_slots_charge(fn));
        c.body =
            QV_TRY(make_bound_generator(fn, std::move(c.locals), std::move(c.cells), c.body_id));
        return {};
    }
    SymbolTable& symbols = state::current().symbols;
    std::vector<Kwarg> keywords;
    for (const auto& [name, value] : c.kwargs)
        keywords.push_back(Kwarg{symbols.intern(value::name_text(name)), value});
    c.body =
        QV_TRY(make_generator(*c.function.as<value::FunctionObject>(), Args{c.args, keywords}));
    return {};
}

// An await of a coroutine whose body has not been made runs the bound call inside the body that
// awaits, so its yields suspend `outer`; the slots belong to the call from then on. Its arguments
// are kept only when the await's operand is not the last reference to the coroutine.
Result<Value> run_bound_call(state::InterpreterState& s, value::CoroutineObject& c,
                             value::GeneratorFrame* outer) {
    auto& fn = *c.function.as<value::FunctionObject>();
    if (c.refs > 1)
        keep_arguments(c);
    else
        c.args_in_slots = 0;
    std::unique_ptr<Value[]> locals = std::move(c.locals);
    std::unique_ptr<value::Ref<value::CellObject>[]> cells = std::move(c.cells);
    value::credit_object(&c, generator_slots_charge(fn));
    const std::uint32_t saved = QV_TRY(s.enter_call());
    auto r = grow_stack(s.stack_window,
                        [&] { return run_bound_body(fn, locals.get(), cells.get(), outer); });
    s.leave_call(saved);
    cells.reset();
    give_back_slots(std::move(locals), fn.code->local_count);
    return r;
}

bool body_started(const value::CoroutineObject& c) {
    return c.body.as<value::GeneratorObject>()->started;
}

bool body_ended(const value::CoroutineObject& c) {
    return c.body.as<value::GeneratorObject>()->frame == nullptr;
}

// A pending tool result inside a running loop: the task waits on the loop's future for it,
// then reads the result, which no longer waits.
Result<Value> await_tool(Frame& f, const Value& proxy) {
    if (f.generator && !tools::pending_ended(proxy)) {
        Value future = QV_TRY(modules::asyncio_tool_future(proxy));
        if (!future.is_none()) QV_TRY(await_value(f, future));
    }
    return tools::resolve(proxy);
}

// A future (its class marks it with `_asyncio_future_blocking`, as asyncio's are): yielded up
// to the task driving the body until it is done, then its result. This is what its __await__
// does, without a generator of its own for each waiting task.
Result<Value> call_future(const Value& future, Symbol name) {
    const Value* method = classes::find_special(future, name);
    if (!method) return get_attribute(future, name);
    return classes::call_special(future, *method, name, Args{});
}

Result<Value> await_future(Frame& f, const Value& future) {
    Value done = QV_TRY(call_future(future, SYM_done));
    if (!QV_TRY(truthy(done))) {
        QV_TRY(set_attribute(future, SYM__asyncio_future_blocking, Value::from_bool(true)));
        QV_TRY(yield_value(f, future));
        done = QV_TRY(call_future(future, SYM_done));
        if (!QV_TRY(truthy(done)))
            return value::raise_error(Exc::RuntimeError, "await wasn't used with future");
    }
    return call_future(future, SYM_result);
}

// An object whose class has __await__: the iterator it returns is delegated to.
Result<Value> await_awaitable(Frame& f, const Value& v) {
    if (const Value* blocking =
            f.generator ? classes::find_special(v, SYM__asyncio_future_blocking) : nullptr) {
        // A class whose flag is None stands for one bare yield to the loop (sleep(0)).
        if (blocking->is_none()) return yield_value(f, Value());
        return await_future(f, v);
    }
    const Value* method = classes::find_special(v, SYM___await__);
    if (!method)
        return value::raise_error(
            Exc::TypeError,
            fill("object {} can't be used in 'await' expression", value::type_name(v)));
    Value iterator = QV_TRY(classes::call_special(v, *method, SYM___await__, Args{}));
    if (iterator.is(Kind::Coroutine))
        return value::raise_error(Exc::TypeError, "__await__() returned a coroutine");
    // An async generator's step is its own __await__ iterator; a coroutine's iterator stands
    // for the coroutine.
    if (iterator.is(Kind::AsyncGenStep)) {
        if (const Value* coroutine = wrapped_coroutine(iterator)) return await_value(f, *coroutine);
        return await_async_step(f, iterator);
    }
    if (!iterator.is(Kind::Generator))
        return value::raise_error(
            Exc::TypeError,
            fill("__await__() returned non-iterator of type '{}'", value::type_name(iterator)));
    return yield_from_generator(f, iterator);
}

} // namespace

Result<Value> make_coroutine(value::FunctionObject& fn, const Args& args) {
    if (fn.is_generator) return call_async_generator(fn, args);
    state::InterpreterState& s = state::current();
    const FunctionCode& code = *fn.code;
    std::unique_ptr<Value[]> locals = take_slots(code.local_count);
    std::unique_ptr<value::Ref<value::CellObject>[]> cells;
    bool in_slots = false;
    // The common call binds its positional arguments straight into the first slots, as a plain
    // function's call does; any other goes through the full binding.
    const std::size_t given = args.positional.size(), P = code.positional_count;
    const std::size_t first_default = P - std::min<std::size_t>(P, fn.defaults.size());
    if (code.plain_positional && args.keywords.empty() && given <= P && given >= first_default)
        [[likely]] {
        std::copy_n(args.positional.data(), given, locals.get());
        for (std::size_t i = given; i < P; ++i) locals[i] = fn.defaults[i - first_default];
        std::fill(locals.get() + P, locals.get() + code.local_count, unbound_slot());
        in_slots = true;
    } else {
        std::fill_n(locals.get(), code.local_count, unbound_slot());
        if (code.cell_count)
            cells = std::make_unique<value::Ref<value::CellObject>[]>(code.cell_count);
        QV_TRY(bind_frame(fn, args, locals.get(), cells.get()));
    }
    // The charge of the body's generator is carried here until the body is made.
    const std::uint64_t cost = COROUTINE_BASE +
                               16 * (args.positional.size() + 2 * args.keywords.size()) +
                               generator_object_charge() + generator_slots_charge(fn);
    auto* c = QV_TRY(value::new_object<value::CoroutineObject>(cost));
    Value coroutine = Value::adopt(Kind::Coroutine, c);
    c->function = Value::share(Kind::Function, &fn);
    c->locals = std::move(locals);
    c->cells = std::move(cells);
    c->local_count = code.local_count;
    c->cell_count = code.cell_count;
    c->body_id = s.next_generator_id++;
    if (in_slots)
        c->args_in_slots = static_cast<std::uint32_t>(given);
    else
        c->args.assign(args.positional.begin(), args.positional.end());
    const SymbolTable& symbols = s.symbols;
    for (const Kwarg& k : args.keywords)
        c->kwargs.emplace_back(QV_TRY(value::make_str(symbols.text(k.name))), k.value);
    return coroutine;
}

bool coroutine_started(const value::CoroutineObject& c) {
    return c.body.is(Kind::Generator) && body_started(c);
}

std::span<const Value> coroutine_arguments(const value::CoroutineObject& c) {
    if (c.args_in_slots) return {c.locals.get(), c.args_in_slots};
    return c.args;
}

namespace {

Result<Value> await_kind(Frame& f, const Value& v);

} // namespace

bool awaits_watched(const Frame& f) {
    const value::GeneratorFrame* g = f.generator;
    return g && g->async_body && f.locals == g->locals.get();
}

Result<Value> await_value(Frame& f, const Value& v) {
    if (!awaits_watched(f)) [[likely]]
        return await_kind(f, v);
    // The async generator's own await: what it waits on reads as its ag_await meanwhile.
    value::GeneratorFrame* g = f.generator;
    g->awaiting = v;
    Result<Value> r = await_kind(f, v);
    g->awaiting = Value();
    return r;
}

namespace {

Result<Value> await_kind(Frame& f, const Value& v) {
    switch (v.kind()) {
    case Kind::Coroutine: {
        auto& c = coroutine_of(v);
        if (c.locals && !c.awaited) {
            c.awaited = true;
            return run_bound_call(*f.state, c, f.generator);
        }
        if (c.awaited) return fail(reused());
        QV_TRY(bind_body(c));
        if (body_ended(c)) return fail(reused());
        c.awaited = true;
        if (body_started(c)) return yield_from_generator(f, c.body);
        return run_inline(c.body, f.generator);
    }
    case Kind::LazyProxy: return await_tool(f, v);
    case Kind::AsyncGenStep: return await_async_step(f, v);
    default: return await_awaitable(f, v);
    }
}

} // namespace

AwaitedCall::~AwaitedCall() {
    if (!fn_) return;
    give_back_slots(std::move(slots_), fn_->code->local_count);
    if (heap_) heap_->credit(charge_);
}

bool AwaitedCall::open(const Value& callee, std::uint32_t given) {
    if (!callee.is(Kind::Function)) return false;
    auto& fn = *callee.as<value::FunctionObject>();
    if (!fn.is_async || fn.is_generator) return false;
    const FunctionCode& code = *fn.code;
    const std::size_t P = code.positional_count;
    const std::size_t first_default = P - std::min<std::size_t>(P, fn.defaults.size());
    if (!code.plain_positional || given > P || given < first_default) return false;
    fn_ = &fn;
    function_ = callee;
    slots_ = take_slots(code.local_count);
    return true;
}

Result<void> AwaitedCall::bind(state::InterpreterState& s) {
    const value::FunctionObject& fn = *fn_;
    const FunctionCode& code = *fn.code;
    const std::size_t P = code.positional_count;
    const std::size_t first_default = P - std::min<std::size_t>(P, fn.defaults.size());
    for (std::size_t i = count_; i < P; ++i) slots_[i] = fn.defaults[i - first_default];
    std::fill(slots_.get() + P, slots_.get() + code.local_count, unbound_slot());
    // What make_coroutine charges for a call bound in its slots.
    const std::uint64_t cost =
        COROUTINE_BASE + 16 * count_ + generator_object_charge() + generator_slots_charge(fn);
    QV_TRY(value::charge_new(cost));
    heap_ = value::current_heap();
    charge_ = cost;
    ++s.next_generator_id;
    return {};
}

Result<Value> AwaitedCall::run(Frame& f) {
    state::InterpreterState& s = *f.state;
    value::FunctionObject& fn = *fn_;
    const std::uint64_t slots = generator_slots_charge(fn);
    if (heap_) heap_->credit(slots);
    charge_ -= slots;
    const std::uint32_t saved = QV_TRY(s.enter_call());
    auto r = grow_stack(s.stack_window,
                        [&] { return run_bound_body(fn, slots_.get(), nullptr, f.generator); });
    s.leave_call(saved);
    return r;
}

Result<Value> eval_await(Frame& f, const ast::Await* a) {
    Value v = QV_TRY(eval_expr(f, a->value));
    return await_value(f, v);
}

Result<Value> coroutine_send(const Value& coroutine, Value sent) {
    auto& c = coroutine_of(coroutine);
    if (c.awaited) return fail(reused());
    QV_TRY(bind_body(c));
    if (body_ended(c)) return fail(reused());
    if (!body_started(c) && !sent.is_none())
        return fail(error::ErrorKind::TypeError,
                    "can't send non-None value to a just-started coroutine");
    return generator_send(c.body, std::move(sent));
}

Result<Value> coroutine_throw(const Value& coroutine, Value exception) {
    auto& c = coroutine_of(coroutine);
    if (c.awaited) return fail(reused());
    QV_TRY(bind_body(c));
    if (body_ended(c)) return fail(reused());
    return generator_throw(c.body, std::move(exception));
}

Result<Value> coroutine_body(const Value& coroutine) {
    auto& c = coroutine_of(coroutine);
    if (c.awaited) return fail(reused());
    QV_TRY(bind_body(c));
    if (body_ended(c)) return fail(reused());
    c.awaited = true;
    return c.body;
}

Result<Value> coroutine_close(const Value& coroutine) {
    auto& c = coroutine_of(coroutine);
    if (c.awaited) return Value();
    c.awaited = true;
    if (c.locals) {
        keep_arguments(c);
        value::credit_object(&c, generator_slots_charge(*c.function.as<value::FunctionObject>()));
        c.locals.reset();
        c.cells.reset();
        return Value();
    }
    if (!c.body.is(Kind::Generator)) return Value();
    return generator_close(c.body);
}

} // namespace quorvane::eval::functions
