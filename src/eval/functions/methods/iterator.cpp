// The methods of iterator values: __next__ and __iter__, as next() and iter() use them.
#include "eval/api/signature.hpp"
#include "eval/functions/methods/method_table.hpp"
#include "eval/iterate.hpp"
#include "objects/exception_value.hpp"
#include "runtime/symbol_names.hpp"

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

} // namespace

void add_iterator_methods(MethodTable& t) {
    t.add({Kind::BuiltinIter, Kind::Lazy}, SYM___next__, iterator_next);
    t.add({Kind::BuiltinIter, Kind::Lazy}, SYM___iter__, iterator_iter);
}

} // namespace quorvane::eval::functions::methods
