// Reading any mapping as CPython's `**` does: a dict kind directly, anything else through its
// keys() and item lookup (user mappings, Counter, ChainMap).
#include "eval/builtin_bases.hpp"
#include "eval/exception_types.hpp"
#include "eval/exceptions.hpp"
#include "eval/functions/call.hpp"
#include "eval/internal.hpp"
#include "eval/iterate.hpp"
#include "eval/protocol.hpp"
#include "objects/dict_body.hpp"
#include "runtime/symbol_names.hpp"

namespace quorvane::eval {

Result<std::optional<std::vector<std::pair<Value, Value>>>> mapping_items(const Value& v) {
    std::vector<std::pair<Value, Value>> out;
    if (v.is(Kind::Dict) || v.is(Kind::OrderedDict) || v.is(Kind::DefaultDict) ||
        v.is(Kind::Counter)) {
        const value::DictBody& d = *value::dict_body(v);
        std::size_t pos = 0;
        const value::DictEntry* e;
        while (value::dict_next(d, pos, e)) out.emplace_back(e->key, e->value);
        return out;
    }
    // A dict subclass without its own __iter__ is read as its dict, as CPython's merge does.
    if (const Value* body = builtin_body(v); body && !find_dunder(v, SYM___iter__)) {
        if (body->is(Kind::Dict) || body->is(Kind::OrderedDict) || body->is(Kind::DefaultDict) ||
            body->is(Kind::Counter))
            return mapping_items(*body);
    }
    auto keys = get_attribute(v, SYM_keys);
    if (!keys) {
        const EvalError& e = keys.error();
        const Value attribute_error = exc_type_value(Exc::AttributeError);
        if (e.is_exception() && QV_TRY(matches_handler(e.value(), attribute_error)))
            return std::nullopt;
        return fail(keys.error());
    }
    const Value listed = QV_TRY(functions::call_value(*keys, Args{}));
    auto walk = QV_TRY(Walk::start(listed));
    Value key;
    while (QV_TRY(walk.next_charged(key))) {
        Value item = QV_TRY(get_item(v, key));
        out.emplace_back(std::move(key), std::move(item));
    }
    return out;
}

} // namespace quorvane::eval
