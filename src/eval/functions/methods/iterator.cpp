// The methods of iterator values: __next__ and __iter__, as next() and iter() use them, and
// __length_hint__ where CPython's iterator of that type has one.
#include "eval/api/signature.hpp"
#include "eval/functions/async_generators.hpp"
#include "eval/functions/methods/method_table.hpp"
#include "eval/iterate.hpp"
#include "eval/modules/operator_hint.hpp"
#include "objects/exception_value.hpp"
#include "runtime/symbol_names.hpp"
#include "text/fill.hpp"
#include "text/value_text.hpp"

namespace quorvane::eval::functions::methods {

namespace {

Result<Value> iterator_next(const Value& it, const Args& args) {
    QV_TRY(check({"__next__", 0, 0, Wording::Slot}, args));
    std::optional<Value> item = QV_TRY(next_item(it));
    if (item) return std::move(*item);
    return value::raise_error(Exc::StopIteration, "");
}

Result<Value> iterator_iter(const Value& it, const Args& args) {
    QV_TRY(check({"__iter__", 0, 0, Wording::Slot}, args));
    return it;
}

Result<Value> iterator_length_hint(const Value& it, const Args& args) {
    if (!modules::iterator_has_hint(it))
        return value::raise_error(
            Exc::AttributeError,
            fill("'{}' object has no attribute '__length_hint__'", value::type_name(it)));
    const std::string qualname = fill("{}.__length_hint__", value::type_name(it));
    QV_TRY(check({qualname, 0, 0, Wording::Exact}, args));
    return Value::from_int(*QV_TRY(modules::iterator_remaining(it)));
}

} // namespace

bool iterator_has_method(const Value& it, Symbol name) {
    if (it.is(Kind::AsyncGenStep)) return name != SYM___await__ || !wrapped_coroutine(it);
    return name != SYM___length_hint__ || modules::iterator_has_hint(it);
}

void add_iterator_methods(MethodTable& t) {
    t.add({Kind::BuiltinIter, Kind::Lazy}, SYM___next__, iterator_next);
    t.add({Kind::BuiltinIter, Kind::Lazy}, SYM___iter__, iterator_iter);
    t.add({Kind::BuiltinIter, Kind::Lazy}, SYM___length_hint__, iterator_length_hint);
}

} // namespace quorvane::eval::functions::methods
