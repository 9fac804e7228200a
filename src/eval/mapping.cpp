// Reading any mapping as CPython's `**` does: a dict kind directly, anything else through its
// keys() and item lookup (user mappings, Counter, ChainMap); and the item protocol a ChainMap
// runs on its maps.
#include "eval/classes/abc_checks.hpp"
#include "eval/classes/builtin_bases.hpp"
#include "eval/exceptions/exception_types.hpp"
#include "eval/exceptions/exceptions.hpp"
#include "eval/functions/builtins.hpp"
#include "eval/functions/call.hpp"
#include "eval/functions/method_dispatch.hpp"
#include "eval/internal.hpp"
#include "eval/iterate.hpp"
#include "eval/protocol/protocol.hpp"
#include "objects/chainmap_body.hpp"
#include "objects/chainmap_view.hpp"
#include "objects/dict_body.hpp"
#include "runtime/state.hpp"
#include "runtime/symbol_names.hpp"

namespace quorvane::eval {

Result<std::optional<std::vector<std::pair<Value, Value>>>> mapping_items(const Value& v,
                                                                          MappingRead read) {
    std::vector<std::pair<Value, Value>> out;
    if (v.is(Kind::Dict) || v.is(Kind::OrderedDict) || v.is(Kind::DefaultDict) ||
        v.is(Kind::Counter)) {
        const value::DictBody& d = *value::dict_body(v);
        std::size_t pos = 0;
        const value::DictEntry* e;
        while (value::dict_next(d, pos, e)) out.emplace_back(e->key, e->value);
        return out;
    }
    // A dict subclass without its own __iter__ is read as its dict, as CPython's merge does;
    // an OrderedDict's iterator is not dict's, so the merge reads a subclass of it through
    // keys().
    if (const Value* body = classes::builtin_body(v);
        body && read == MappingRead::Merge && !protocol::find_dunder(v, SYM___iter__)) {
        if (body->is(Kind::Dict) || body->is(Kind::DefaultDict) || body->is(Kind::Counter))
            return mapping_items(*body);
    }
    auto keys = get_attribute(v, SYM_keys);
    if (!keys) {
        const EvalError& e = keys.error();
        const Value attribute_error = exc_type_value(Exc::AttributeError);
        if (e.is_exception() && QV_TRY(exceptions::matches_handler(e.value(), attribute_error)))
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

Result<std::vector<std::pair<Value, Value>>> items_pairs(const Value& v) {
    const Value items = QV_TRY(functions::call_value(QV_TRY(get_attribute(v, SYM_items)), Args{}));
    std::vector<std::pair<Value, Value>> out;
    Walk walk = QV_TRY(Walk::start(items));
    Value item;
    while (QV_TRY(walk.next_charged(item))) out.push_back(QV_TRY(unpack_pair(item)));
    return out;
}

bool isinstance_mapping(const Value& v) {
    if (value::has_dict_body(v) || v.is(Kind::ChainMap)) return true;
    return v.is(Kind::Instance) && classes::value_is_abc_instance(v, "Mapping").value_or(false);
}

namespace {

Result<void> call_update(const Value& target, const Value& other) {
    QV_TRY(functions::call_value(QV_TRY(get_attribute(target, SYM_update)),
                                 Args{std::span<const Value>(&other, 1), {}}));
    return {};
}

// Whether the failure is a raised KeyError (of a subclass too), which a ChainMap passes over.
Result<bool> raised_key_error(const EvalError& e) {
    return e.is_exception() &&
           QV_TRY(exceptions::matches_handler(e.value(), exc_type_value(Exc::KeyError)));
}

Result<std::optional<Value>> map_lookup(const Value& map, const Value& key) {
    Result<Value> found = get_item(map, key);
    if (found) return std::optional<Value>(std::move(*found));
    if (QV_TRY(raised_key_error(found.error()))) return std::nullopt;
    return fail(std::move(found).error());
}

Result<bool> map_delete(const Value& map, const Value& key) {
    Result<void> done = delete_item(map, key);
    if (done) return true;
    if (QV_TRY(raised_key_error(done.error()))) return false;
    return fail(std::move(done).error());
}

// dict.fromkeys(map) merged into `into`: the walk's items in order, the keys already held kept
// where they are.
Result<void> map_keys_into(const Value& map, value::DictBody& into) {
    Walk walk = QV_TRY(Walk::start(map));
    Value key;
    while (QV_TRY(walk.next_charged(key))) {
        if (!QV_TRY(value::dict_find(into, key))) QV_TRY(value::dict_set(into, key, Value::none()));
    }
    return {};
}

} // namespace

Result<std::optional<Value>> chainmap_union(const Value& a, const Value& b) {
    const bool left = a.is(Kind::ChainMap);
    if (!(left || b.is(Kind::ChainMap)) || !isinstance_mapping(left ? b : a)) return std::nullopt;
    if (left) {
        // A copy (its first map copied by the map's own copy()) whose first map takes `b`.
        Value m = QV_TRY(functions::call_method(a, SYM_copy, Args{}));
        QV_TRY(call_update(value::chain_maps(m).front(), b));
        return m;
    }
    // dict(a), then each map from the last to the first, into a chain of that one dict.
    Value m = QV_TRY(functions::call_builtin(functions::builtin_value("dict"),
                                             Args{std::span<const Value>(&a, 1), {}}));
    const std::vector<Value> maps = value::chain_maps(b);
    for (auto it = maps.rbegin(); it != maps.rend(); ++it) QV_TRY(call_update(m, *it));
    return std::optional<Value>(QV_TRY(value::make_chainmap({m})));
}

void install_mapping_hooks(state::InterpreterState& s) {
    s.hooks.map_lookup = map_lookup;
    s.hooks.map_contains = contains;
    s.hooks.map_store = [](const Value& map, const Value& key, const Value& v) {
        return set_item(map, key, v);
    };
    s.hooks.map_delete = map_delete;
    s.hooks.map_keys_into = map_keys_into;
}

} // namespace quorvane::eval
