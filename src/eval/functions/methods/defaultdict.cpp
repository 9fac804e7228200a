// collections.defaultdict's own method: __missing__, which a subclass's __missing__ may call
// through super().
#include "eval/api/core.hpp"
#include "eval/functions/methods/method_table.hpp"
#include "objects/dict_body.hpp"
#include "objects/exception_value.hpp"
#include "runtime/symbol_names.hpp"

namespace quorvane::eval::functions::methods {

namespace {

// __missing__(key): KeyError(key) without a default_factory; else its value, stored under key.
Result<Value> dd_missing(const Value& self, const Args& args) {
    const Value& key = *QV_TRY(one({"defaultdict.__missing__", 1, 1, Wording::Exact}, args));
    auto& body = *static_cast<value::DefaultDictBody*>(value::dict_body(self));
    if (body.factory.is_none()) return fail(EvalError::raise(QV_TRY(value::key_error(key))));
    Value made = QV_TRY(call_value(body.factory, Args{}));
    QV_TRY(value::dict_set(body, key, made));
    return made;
}

} // namespace

void add_defaultdict_methods(MethodTable& t) {
    t.add(Kind::DefaultDict, SYM___missing__, dd_missing);
}

} // namespace quorvane::eval::functions::methods
