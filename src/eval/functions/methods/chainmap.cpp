// The methods of collections.ChainMap: reads look through every map, writes go to the first.
#include <algorithm>
#include <cmath>

#include "eval/api/core.hpp"
#include "eval/api/python_method.hpp"
#include "eval/classes/abc_checks.hpp"
#include "eval/classes/class_lookup.hpp"
#include "eval/exceptions/exception_types.hpp"
#include "eval/exceptions/exceptions.hpp"
#include "eval/functions/call.hpp"
#include "eval/functions/methods/method_table.hpp"
#include "eval/internal.hpp"
#include "eval/iterate.hpp"
#include "numeric/bigint.hpp"
#include "objects/chainmap_body.hpp"
#include "objects/chainmap_view.hpp"
#include "objects/dict_body.hpp"
#include "objects/exception_value.hpp"
#include "objects/list_body.hpp"
#include "objects/str_object.hpp"
#include "objects/stringio_body.hpp"
#include "objects/tuple.hpp"
#include "objects/value_equal.hpp"
#include "runtime/memory.hpp"
#include "runtime/symbol_names.hpp"
#include "text/fill.hpp"
#include "text/unicode.hpp"
#include "text/value_text.hpp"
#include "types/chainmap.hpp"
#include "types/types.hpp"

namespace quorvane::eval::functions::methods {

using value::raise_error;

namespace {

// The first map of a ChainMap, the one its writes go to.
Result<Value> first_of(const Value& self) {
    const std::vector<Value>& maps = value::list_body(self.as<value::ChainMapBody>()->maps)->items;
    if (maps.empty()) return raise_error(Exc::IndexError, "list index out of range");
    return maps.front();
}

// map.name(*args) of any map: its attribute, called.
Result<Value> call_on(const Value& map, Symbol name, const Args& args) {
    return call_value(QV_TRY(get_attribute(map, name)), args);
}

// The KeyError of a key missing from the first map (of no key at all: an empty first map).
Result<Value> not_in_first(const Value* key) {
    if (key) return fail(types::not_in_first_map(*key).error());
    return raise_error(Exc::KeyError, "No keys found in the first mapping.");
}

// maps[0].name(*args) through the map's own method, a KeyError it raises replaced by the
// first map's (CPython's `raise KeyError(...)` in its handler).
Result<Value> first_call(const Value& first, Symbol name, const Args& args, const Value* key) {
    Result<Value> r = call_on(first, name, args);
    if (r || !r.error().is_exception()) return r;
    if (!QV_TRY(exceptions::matches_handler(r.error().value(), exc_type_value(Exc::KeyError))))
        return r;
    return not_in_first(key);
}

// Mapping.get: the lookup only when some map holds the key.
Result<Value> cm_get(const Value& self, const Args& args) {
    static constexpr Signature GET{"ChainMap.get", "self, key, default=None", Wording::Python};
    const auto [_, key, fallback] = QV_TRY(bind_method<3>(GET, self, args));
    if (QV_TRY(types::contains(self, *key))) return types::getitem(self, *key);
    return fallback ? *fallback : Value::none();
}

// keys(), values() and items(): live views of the merged maps. They are the methods of
// Python's Mapping, so their argument errors are a Python function's.
Result<Value> cm_view(const Signature& sig, const Value& self, const Args& args,
                      value::DictViewKind kind) {
    QV_TRY(bind_method<1>(sig, self, args));
    return value::make_chainmap_view(self, kind);
}
Result<Value> cm_keys(const Value& self, const Args& args) {
    static constexpr Signature KEYS{"Mapping.keys", "self", Wording::Python};
    return cm_view(KEYS, self, args, value::DictViewKind::Keys);
}
Result<Value> cm_values(const Value& self, const Args& args) {
    static constexpr Signature VALUES{"Mapping.values", "self", Wording::Python};
    return cm_view(VALUES, self, args, value::DictViewKind::Values);
}
Result<Value> cm_items(const Value& self, const Args& args) {
    static constexpr Signature ITEMS{"Mapping.items", "self", Wording::Python};
    return cm_view(ITEMS, self, args, value::DictViewKind::Items);
}

Result<Value> cm_new_child(const Value& self, const Args& args) {
    // new_child(self, m=None, **kwargs): the other keywords update the new first map.
    static constexpr Signature NEW_CHILD{"ChainMap.new_child", "self, m=None", Wording::Python};
    std::vector<Kwarg> named, extra;
    for (const Kwarg& kw : args.keywords) (kw.name == SYM_m ? named : extra).push_back(kw);
    const auto [_, m] = QV_TRY(bind_method<2>(NEW_CHILD, self, Args{args.positional, named}));
    Value first = given(m) ? *m : QV_TRY(value::make_dict());
    if (!extra.empty()) QV_TRY(call_on(first, SYM_update, Args{{}, extra}));
    std::vector<Value> maps{first};
    for (const Value& m : value::chain_maps(self)) maps.push_back(m);
    return value::make_chainmap(std::move(maps));
}

Result<Value> cm_copy(const Value& self, const Args& args) {
    static constexpr Signature COPY{"ChainMap.copy", "self", Wording::Python};
    QV_TRY(bind_method<1>(COPY, self, args));
    std::vector<Value> maps = value::chain_maps(self);
    if (maps.empty()) return raise_error(Exc::IndexError, "list index out of range");
    maps[0] = value::has_dict_body(maps[0]) ? QV_TRY(copy_dict(maps[0]))
                                            : QV_TRY(call_on(maps[0], SYM_copy, Args{}));
    return value::make_chainmap(std::move(maps));
}

Result<Value> cm_pop(const Value& self, const Args& args) {
    static constexpr Signature POP{"ChainMap.pop", "self, key, *args", Wording::Python};
    const auto [_, key] = QV_TRY(bind_method<2>(POP, self, args));
    const Value first = QV_TRY(first_of(self));
    if (!value::has_dict_body(first))
        return first_call(first, SYM_pop, Args{args.positional, {}}, key);
    // The first map's own pop reads the default: its count message.
    QV_TRY(check({"dict.pop", 0, 2, Wording::Expected}, Args{args.positional, {}}));
    auto removed = QV_TRY(value::dict_remove(*value::dict_body(first), *key));
    if (removed) return removed->second;
    if (args.positional.size() > 1) return args.positional[1];
    return not_in_first(key);
}

Result<Value> cm_popitem(const Value& self, const Args& args) {
    static constexpr Signature POPITEM{"ChainMap.popitem", "self", Wording::Python};
    QV_TRY(bind_method<1>(POPITEM, self, args));
    const Value first = QV_TRY(first_of(self));
    if (!value::has_dict_body(first)) return first_call(first, SYM_popitem, Args{}, nullptr);
    auto entry = value::dict_pop_end(*value::dict_body(first));
    if (!entry) return not_in_first(nullptr);
    return value::make_tuple({entry->first, entry->second});
}

// MutableMapping.setdefault: the chain's lookup, else the default stored into the first map.
Result<Value> cm_setdefault(const Value& self, const Args& args) {
    static constexpr Signature SETDEFAULT{"MutableMapping.setdefault", "self, key, default=None",
                                          Wording::Python};
    const auto [_, key, fallback] = QV_TRY(bind_method<3>(SETDEFAULT, self, args));
    if (auto found = QV_TRY(types::chain_lookup(self, *key))) return std::move(*found);
    Value v = fallback ? *fallback : Value::none();
    QV_TRY(types::chain_store(self, *key, v));
    return v;
}

// MutableMapping.update(self, other=(), /, **kwds): for a Mapping, each key its iteration
// gives; for anything else with keys(), each key that gives; each stored as
// chain[key] = other[key]. Any other iterable gives pairs, each unpacked as `for k, v in`
// does. Then each keyword, stored the same way. `self` is a ChainMap or an instance of a class
// deriving from it, whose own __setitem__ then takes the stores.
Result<Value> cm_update(const Value& self, const Args& args) {
    static constexpr Signature UPDATE{"MutableMapping.update", "self, other=None", Wording::Python};
    QV_TRY(bind_method<2>(UPDATE, self, Args{args.positional, {}}));
    const Value* other = args.positional.empty() ? nullptr : &args.positional[0];
    // A first map that is a dict takes a dict's entries (or the keywords alone) by its own
    // update, which makes the same stores and runs no code; a Counter's would add the counts.
    if (self.is(Kind::ChainMap) && (!other || value::is_dict_kind(*other))) {
        const std::vector<Value> maps = value::chain_maps(self);
        if (!maps.empty() && value::has_dict_body(maps.front()) && !maps.front().is(Kind::Counter))
            return call_method(maps.front(), SYM_update, args);
    }
    if (other) {
        const bool mapping = value::is_dict_kind(*other) || other->is(Kind::ChainMap) ||
                             (other->is(Kind::Instance) &&
                              classes::value_is_abc_instance(*other, "Mapping").value_or(false));
        std::optional<Value> keys;
        if (mapping) {
            keys = *other;
        } else {
            Result<Value> method = get_attribute(*other, SYM_keys);
            if (!method && !classes::is_attribute_error(method.error()))
                return fail(std::move(method).error());
            if (method) keys = QV_TRY(call_value(*method, Args{}));
        }
        if (keys) {
            Walk walk = QV_TRY(Walk::start(*keys));
            Value key;
            while (QV_TRY(walk.next_charged(key)))
                QV_TRY(set_item(self, key, QV_TRY(get_item(*other, key))));
        } else {
            Walk pairs = QV_TRY(Walk::start(*other));
            Value pair;
            while (QV_TRY(pairs.next_charged(pair))) {
                auto [key, v] = QV_TRY(unpack_pair(pair));
                QV_TRY(set_item(self, key, std::move(v)));
            }
        }
    }
    for (const Kwarg& kw : args.keywords)
        QV_TRY(set_item(self, QV_TRY(value::make_str(symbol_text(kw.name))), kw.value));
    return Value::none();
}

// ChainMap.fromkeys(iterable, *args), a class method read on the class or on a chain: one
// map, made by dict.fromkeys(iterable, *args). It reads no receiver.
Result<Value> cm_fromkeys(const Value&, const Args& args) {
    static constexpr Signature FROMKEYS{"ChainMap.fromkeys", "iterable, *args", Wording::Python};
    const auto [iterable] = QV_TRY(bind<1>(FROMKEYS, args));
    std::vector<Value> given{*iterable};
    if (!args.positional.empty())
        given.insert(given.end(), args.positional.begin() + 1, args.positional.end());
    Value empty = QV_TRY(value::make_dict());
    return value::make_chainmap({QV_TRY(call_method(empty, SYM_fromkeys, Args{given, {}}))});
}

Result<Value> cm_clear(const Value& self, const Args& args) {
    static constexpr Signature CLEAR{"ChainMap.clear", "self", Wording::Python};
    QV_TRY(bind_method<1>(CLEAR, self, args));
    const Value first = QV_TRY(first_of(self));
    if (!value::has_dict_body(first)) return call_on(first, SYM_clear, Args{});
    value::dict_clear(*value::dict_body(first));
    return Value::none();
}

} // namespace

void add_chainmap_methods(MethodTable& t) {
    t.add(Kind::ChainMap, SYM_get, cm_get);
    t.add(Kind::ChainMap, SYM_keys, cm_keys);
    t.add(Kind::ChainMap, SYM_values, cm_values);
    t.add(Kind::ChainMap, SYM_items, cm_items);
    t.add(Kind::ChainMap, SYM_new_child, cm_new_child);
    t.add(Kind::ChainMap, SYM_copy, cm_copy);
    t.add(Kind::ChainMap, SYM_pop, cm_pop);
    t.add(Kind::ChainMap, SYM_clear, cm_clear);
    t.add(Kind::ChainMap, SYM_popitem, cm_popitem);
    t.add(Kind::ChainMap, SYM_setdefault, cm_setdefault);
    t.add(Kind::ChainMap, SYM_update, cm_update);
    t.add(Kind::ChainMap, SYM_fromkeys, cm_fromkeys);
}

} // namespace quorvane::eval::functions::methods
