// with and async with, as CPython runs them: each item is evaluated, its exit method looked
// up and its enter method called before the next item; the body runs inside all of them; the
// exits run innermost first, each seeing what is pending at that moment.
#include "eval/with.hpp"

#include <optional>

#include "eval/builtins/builtin_managers.hpp"
#include "eval/builtins/native_methods.hpp"
#include "eval/classes/builtin_bases.hpp"
#include "eval/classes/class_lookup.hpp"
#include "eval/exceptions/exceptions.hpp"
#include "eval/functions/call.hpp"
#include "eval/functions/coroutines.hpp"
#include "eval/functions/generators.hpp"
#include "eval/functions/method_dispatch.hpp"
#include "eval/internal.hpp"
#include "eval/operators.hpp"
#include "eval/protocol/async_protocol.hpp"
#include "objects/class_object.hpp"
#include "objects/descriptor_objects.hpp"
#include "objects/exception_value.hpp"
#include "objects/stringio_body.hpp"
#include "runtime/stack.hpp"
#include "runtime/symbol_names.hpp"
#include "text/fill.hpp"
#include "text/value_text.hpp"

namespace quorvane::eval {

namespace {

struct Protocol {
    Symbol enter;
    Symbol exit;
    std::string_view missing;      // the manager has no enter method
    std::string_view missing_exit; // it has one but no exit method
};

const Protocol SYNC = {SYM___enter__, SYM___exit__,
                       "'{}' object does not support the context manager protocol",
                       "'{}' object does not support the context manager protocol (missed "
                       "__exit__ method)"};
const Protocol ASYNC = {SYM___aenter__, SYM___aexit__,
                        "'{}' object does not support the asynchronous context manager protocol",
                        "'{}' object does not support the asynchronous context manager protocol "
                        "(missed __aexit__ method)"};

// Whether binding the class entry of a method may run code or fail (a property's getter, a
// descriptor's __get__, a slot read): CPython binds the enter method and then the exit method
// before it calls the enter method, so such an entry is bound there.
bool binds_by_code(const Value& entry) {
    if (entry.is(Kind::Function) || entry.is(Kind::Lambda)) return false;
    return !entry.is(Kind::Property) ||
           entry.as<value::PropertyObject>()->descriptor != value::DescriptorKind::Generated;
}

// The class entry `entry` of the method `name` bound to `manager` where binding it runs code,
// recorded in `bound`; else the entry as it is.
Result<Value> bound_early(const Value& manager, const Value& entry, Symbol name, bool& bound) {
    bound = binds_by_code(entry);
    if (!bound) return entry;
    return classes::bind_entry(entry, manager, classes::user_type_of(manager), name);
}

// Calls the method `entry` that the class of `manager` gave for `name`.
Result<Value> call_found(const Value& manager, const Value& entry, Symbol name,
                         std::span<const Value> args) {
    Value out;
    if (QV_TRY(builtins::run_native_method(entry, manager, args, out)) !=
        value::NativeOutcome::Decline)
        return out;
    return classes::call_special(manager, entry, name, Args{args, {}});
}

// Calls the method `name` of `manager`: `found`, the one its class gave (already bound to
// the manager when `bound`), or else the one its kind answers for.
Result<Value> call_protocol(Frame& f, const Value& manager, const Value* found, bool bound,
                            Symbol name, std::span<const Value> args, bool async) {
    Value r = QV_TRY(!found  ? call_context_method(manager, name, args)
                     : bound ? functions::call_value(*found, Args{args, {}})
                             : call_found(manager, *found, name, args));
    if (!async) return r;
    return functions::await_value(f, r);
}

// Runs the exit method of `manager` for the block's outcome `r`, and gives what leaves: the
// outcome unchanged, success when the exit suppressed an exception, or the exit's own failure
// (chained to the pending exception).
Result<void> exit_manager(Frame& f, const EnteredManager& entered, const Protocol& p, bool async,
                          Result<void> r) {
    const EvalError* failure = r ? nullptr : &r.error();
    // A generator body unwinding runs none of its code, exit methods included.
    if (failure && functions::is_generator_unwind(*failure)) return r;
    const bool pending = failure && !failure->is_flow();
    Value args[3];
    if (auto built = build_exit_args(pending ? failure : nullptr, args); !built)
        return fail(pending ? exceptions::after_pending(*failure, std::move(built).error())
                            : std::move(built).error());
    state::InterpreterState& s = state::current();
    // While the exit method runs, the pending exception is the one being handled.
    if (pending) s.active_exceptions.push_back(args[1]);
    auto out = call_protocol(f, entered.manager, entered.exit_found ? &entered.exit : nullptr,
                             entered.exit_bound, p.exit, args, async);
    if (pending) s.active_exceptions.pop_back();
    if (!out) {
        EvalError e = std::move(out).error();
        if (!pending) return fail(std::move(e));
        if (e.is_exception() && e.value().is(Kind::Exception))
            exceptions::set_implicit_context(e.value(), args[1]);
        return fail(exceptions::after_pending(*failure, std::move(e)));
    }
    if (pending && QV_TRY(truthy(*out))) return {};
    return r;
}

// The manager checked and entered; then what the enter method gave bound to the item's
// target (by `items`, when given), with the outcome of that in `bound`.
Result<EnteredManager> enter_manager(Frame& f, Value manager, const ast::WithItem* item,
                                     const Protocol& p, bool async, Result<void>& bound,
                                     const WithItems* items, std::uint32_t index,
                                     const void* context) {
    EnteredManager e{std::move(manager), Value(), false};
    // The methods of a user class are looked up once, on its class, as CPython does.
    // A class deriving from StringIO takes the stream's methods where it defines none.
    Value enter;
    bool enter_bound = false;
    bool enter_found = false;
    if (!builtins::is_builtin_manager(e.manager) && value::user_class_of(e.manager)) {
        const bool stream = !async && classes::without_body(e.manager).is(Kind::StringIO);
        const Value* found = classes::find_special(e.manager, p.enter);
        if (!found && !stream)
            return value::raise_error(Exc::TypeError, fill(p.missing, value::type_name(e.manager)));
        const std::optional<Value> enter_entry =
            found ? std::optional<Value>(*found) : std::nullopt;
        found = classes::find_special(e.manager, p.exit);
        if (!found && !stream)
            return value::raise_error(Exc::TypeError,
                                      fill(p.missing_exit, value::type_name(e.manager)));
        const std::optional<Value> exit_entry = found ? std::optional<Value>(*found) : std::nullopt;
        if (enter_entry) {
            enter = QV_TRY(bound_early(e.manager, *enter_entry, p.enter, enter_bound));
            enter_found = true;
        }
        if (exit_entry) {
            e.exit = QV_TRY(bound_early(e.manager, *exit_entry, p.exit, e.exit_bound));
            e.exit_found = true;
        }
    } else {
        if (!protocol::has_special_method(e.manager, p.enter))
            return value::raise_error(Exc::TypeError, fill(p.missing, value::type_name(e.manager)));
        if (!protocol::has_special_method(e.manager, p.exit))
            return value::raise_error(Exc::TypeError,
                                      fill(p.missing_exit, value::type_name(e.manager)));
    }
    Value entered = QV_TRY(call_protocol(f, e.manager, enter_found ? &enter : nullptr, enter_bound,
                                         p.enter, {}, async));
    if (item->optional_vars)
        bound = items ? items->bind(f, index, std::move(entered), context)
                      : assign_target(f, item->optional_vars, std::move(entered));
    return e;
}

struct Entering {
    const ast::With* w;
    const Protocol& p;
    bool async;
    WithBody body;
    const void* context;
    const WithItems* items;
};

// Enters items[index..] and runs the body inside them.
Result<void> enter_from(Frame& f, const Entering& e, std::uint32_t index) {
    if (index == e.w->items.size) return e.body(f, e.context);
    const ast::WithItem* item = e.w->items[index];
    Value evaluated = e.items ? QV_TRY(e.items->manager(f, index, e.context))
                              : QV_TRY(eval_expr(f, item->context_expr));
    Result<void> r;
    const EnteredManager entered = QV_TRY(
        enter_manager(f, std::move(evaluated), item, e.p, e.async, r, e.items, index, e.context));
    if (r) r = grow_stack([&] { return enter_from(f, e, index + 1); });
    return exit_manager(f, entered, e.p, e.async, std::move(r));
}

} // namespace

Result<EnteredManager> enter_with_item(Frame& f, const ast::WithItem* item, Result<void>& bound) {
    Value manager = QV_TRY(eval_expr(f, item->context_expr));
    return enter_manager(f, std::move(manager), item, SYNC, false, bound, nullptr, 0, nullptr);
}

Result<void> exit_with_item(Frame& f, const EnteredManager& entered, Result<void> r) {
    return exit_manager(f, entered, SYNC, false, std::move(r));
}

Result<void> eval_with(Frame& f, const ast::With* w, bool async) {
    return run_with(
        f, w, async,
        [](Frame& f, const void* w) {
            return eval_body(f, static_cast<const ast::With*>(w)->body);
        },
        w);
}

Result<void> run_with(Frame& f, const ast::With* w, bool async, WithBody body, const void* context,
                      const WithItems* items) {
    return enter_from(f, Entering{w, async ? ASYNC : SYNC, async, body, context, items}, 0);
}

Result<Value> call_context_method(const Value& manager, Symbol name, std::span<const Value> args) {
    // A builtin manager (decimal's localcontext) is answered by its kind.
    if (builtins::is_builtin_manager(manager) && (name == SYM___enter__ || name == SYM___exit__))
        return builtins::builtin_manager_method(manager, name, args);
    if (value::user_class_of(manager)) {
        if (const Value* entry = classes::find_special(manager, name))
            return call_found(manager, Value(*entry), name, args);
    }
    // A memoryview is its own manager and is released by the exit.
    if (manager.is(Kind::MemoryView)) return functions::call_method(manager, name, Args{args, {}});
    // A StringIO is its own manager and is closed by the exit, as every io stream.
    if (const Value& stream = classes::without_body(manager); stream.is(Kind::StringIO)) {
        auto& body = *stream.as<value::StringIoBody>();
        if (name == SYM___exit__) {
            body.closed = true;
            return Value();
        }
        if (body.closed)
            return value::raise_error(Exc::ValueError, "I/O operation on closed file.");
        return manager;
    }
    return value::raise_error(Exc::AttributeError,
                              fill("'{}' object has no attribute '{}'", value::type_name(manager),
                                   state::current().symbols.text(name)));
}

Result<void> build_exit_args(const EvalError* failure, Value (&out)[3]) {
    out[0] = out[1] = out[2] = Value();
    if (!failure || failure->is_flow()) return {};
    Value exception =
        failure->is_exception()
            ? failure->value()
            : QV_TRY(exceptions::interpreter_error_to_exception(failure->interpreter_error()));
    if (exception.is(Kind::Exception)) out[0] = value::exception_object(exception)->type;
    out[1] = std::move(exception);
    return {};
}

} // namespace quorvane::eval
