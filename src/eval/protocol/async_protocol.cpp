/*
 * Answers whether a value supports the special methods of async iteration and context managers,
 * and drives the steps of an `async for` loop. AsyncSteps::start checks for __aiter__, calls it
 * and checks the result for __anext__, so next() can step the stored iterator without testing it
 * again. Each step awaits what __anext__ returned on the frame running the loop. Async generators
 * take a direct path past the method lookup.
 */
#include "eval/protocol/async_protocol.hpp"

#include "eval/builtins/builtin_managers.hpp"
#include "eval/classes/builtin_bases.hpp"
#include "eval/classes/class_lookup.hpp"
#include "eval/exceptions/exceptions.hpp"
#include "eval/functions/async_generators.hpp"
#include "eval/functions/call.hpp"
#include "eval/functions/coroutines.hpp"
#include "eval/internal.hpp"
#include "objects/class_object.hpp"
#include "objects/exception_value.hpp"
#include "runtime/symbol_names.hpp"
#include "text/fill.hpp"
#include "text/value_text.hpp"

namespace quorvane::eval::protocol {

namespace {

Result<Value> call_method_of_type(const Value& v, Symbol name) {
    const Value* entry = classes::find_special(v, name);
    if (!entry)
        return value::raise_error(Exc::AttributeError,
                                  fill("'{}' object has no attribute '{}'", value::type_name(v),
                                       state::current().symbols.text(name)));
    return classes::call_special(v, *entry, name, Args{});
}

// Errors that are no raised exception can't end a loop, so they answer false at once. A failure of
// the match itself also counts as no match, and the caller then passes on the original error.
bool is_stop_async_iteration(const EvalError& e) {
    if (!e.is_exception() || !e.value().is(Kind::Exception)) return false;
    auto r = exceptions::matches_handler(e.value(), exc_type_value(Exc::StopAsyncIteration));
    return r && *r;
}

} // namespace

bool has_special_method(const Value& v, Symbol name) {
    // Builtin managers answer here only for the synchronous pair; any other name goes on to the
    // class lookup.
    if (builtins::is_builtin_manager(v) && (name == SYM___enter__ || name == SYM___exit__))
        return true;
    if (value::user_class_of(v) && classes::find_special(v, name)) return true;
    // A class deriving from StringIO enters and exits as its stream, unless it says otherwise.
    if (const Value& own = classes::without_body(v);
        own.is(Kind::StringIO) || own.is(Kind::MemoryView))
        return name == SYM___enter__ || name == SYM___exit__;
    return false;
}

bool has_async_iter(const Value& v) {
    return v.is(Kind::AsyncGenerator) || has_special_method(v, SYM___aiter__);
}

bool has_async_next(const Value& v) {
    return v.is(Kind::AsyncGenerator) || has_special_method(v, SYM___anext__);
}

Result<Value> async_iter(const Value& v) {
    // An async generator is its own iterator, so start() stores the generator itself.
    if (v.is(Kind::AsyncGenerator)) return v;
    return call_method_of_type(v, SYM___aiter__);
}

Result<Value> async_next(const Value& v) {
    if (v.is(Kind::AsyncGenerator)) return functions::async_generator_next(v);
    return call_method_of_type(v, SYM___anext__);
}

Result<AsyncSteps> AsyncSteps::start(const Value& iterable) {
    AsyncSteps steps;
    if (!has_async_iter(iterable))
        return value::raise_error(
            Exc::TypeError, fill("'async for' requires an object with __aiter__ method, got {}",
                                 value::type_name(iterable)));
    steps.iterator_ = QV_TRY(async_iter(iterable));
    if (!has_async_next(steps.iterator_))
        return value::raise_error(
            Exc::TypeError,
            fill("'async for' received an object from __aiter__ that does not implement "
                 "__anext__: {}",
                 value::type_name(steps.iterator_)));
    return steps;
}

// `item` is written only when a step succeeds; at the end or on an error it keeps its former
// value.
Result<bool> AsyncSteps::next(Frame& f, Value& item) {
    auto step = async_next(iterator_);
    // Awaiting replaces `step`, so StopAsyncIteration ends the loop whether the call to __anext__
    // raised it or the await did.
    if (step) step = functions::await_value(f, *step);
    if (step) {
        item = std::move(*step);
        return true;
    }
    if (is_stop_async_iteration(step.error())) return false;
    return fail(std::move(step).error());
}

} // namespace quorvane::eval::protocol
