/*
 * Tells whether a value's class supplies a special method, and steps `async for` over an iterable.
 * AsyncSteps::start picks one of two sources: a builtin walk for generators, lazies and builtin
 * iterators, or the object that the iterable's __aiter__ returns. AsyncSteps::next draws from
 * whichever was set, so start has to come first. On the second path an item is the awaited result
 * of __anext__, and StopAsyncIteration ends the loop.
 */
#include "eval/async_protocol.hpp"

#include "eval/builtin_managers.hpp"
#include "eval/exceptions.hpp"
#include "eval/functions/call.hpp"
#include "eval/functions/coroutines.hpp"
#include "eval/internal.hpp"
#include "exception_value.hpp"
#include "fill.hpp"
#include "records.hpp"
#include "value_text.hpp"

namespace quorvane::eval {

namespace {

// Only presence is tested, so an entry holding None still counts as defined.
bool class_defines(const value::ClassObject& c, Symbol name) {
    auto own = [&](const value::ClassObject& k) { return k.dict.find(name) != nullptr; };
    if (own(c)) return true;
    for (const Value& base : c.mro_rest) {
        if (own(*base.as<value::ClassObject>())) return true;
    }
    return false;
}

Result<Value> call_special(const Value& v, Symbol name) {
    Value method = QV_TRY(get_attribute(v, name));
    return functions::call_value(method, Args{});
}

// False also when the matching itself fails, so the caller goes on to report the error it already
// holds.
bool is_stop_async_iteration(const EvalError& e) {
    if (!e.is_exception() || !e.value().is(Kind::Exception)) return false;
    auto r =
        matches_handler(e.value(), Value::static_name(Kind::ExceptionType, "StopAsyncIteration"));
    return r && *r;
}

} // namespace

bool has_special_method(const Value& v, Symbol name) {
    if (is_builtin_manager(v)) return name == SYM___enter__ || name == SYM___exit__;
    if (const value::ClassObject* c = value::user_class_of(v)) return class_defines(*c, name);
    if (v.is(Kind::StringIO)) return name == SYM___enter__ || name == SYM___exit__;
    return false;
}

Result<AsyncSteps> AsyncSteps::start(const Value& iterable) {
    AsyncSteps steps;
    switch (iterable.kind()) {
    case Kind::Generator:
    case Kind::Lazy:
    case Kind::BuiltinIter: steps.walk_ = QV_TRY(Walk::start(iterable)); return steps;
    default: break;
    }
    if (!has_special_method(iterable, SYM___aiter__))
        return value::raise_error(
            "TypeError", fill("'async for' requires an object with __aiter__ method, got {}",
                              value::type_name(iterable)));
    steps.iterator_ = QV_TRY(call_special(iterable, SYM___aiter__));
    // Checked here so that a bad iterator is refused before the first item is asked for.
    if (!has_special_method(steps.iterator_, SYM___anext__))
        return value::raise_error(
            "TypeError",
            fill("'async for' received an object from __aiter__ that does not implement "
                 "__anext__: {}",
                 value::type_name(steps.iterator_)));
    return steps;
}

Result<bool> AsyncSteps::next(Value& item) {
    if (walk_) return walk_->next(item);
    auto step = call_special(iterator_, SYM___anext__);
    // A failure of the call and one of the await both land in `step`, so StopAsyncIteration ends
    // the loop whichever of the two raises it.
    if (step) step = functions::await_value(*step);
    if (step) {
        item = std::move(*step);
        return true;
    }
    if (is_stop_async_iteration(step.error())) return false;
    return fail(std::move(step).error());
}

} // namespace quorvane::eval
