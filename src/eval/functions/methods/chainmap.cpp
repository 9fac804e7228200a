// The methods of collections.ChainMap: reads look through every map, writes go to the first.
#include <algorithm>
#include <cmath>

#include "eval/api/core.hpp"
#include "eval/api/python_method.hpp"
#include "eval/class_lookup.hpp"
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

Result<value::DictBody*> first_map(const Value& self) {
    const Value m = QV_TRY(first_of(self));
    if (!(m.is(Kind::Dict) || m.is(Kind::OrderedDict) || m.is(Kind::DefaultDict) ||
          m.is(Kind::Counter)))
        return raise_error(Exc::TypeError,
                           fill("'{}' object is not a mutable mapping", value::type_name(m)));
    return value::dict_body(m);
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
    if (!extra.empty()) QV_TRY(call_method(first, SYM_update, Args{{}, extra}));
    std::vector<Value> maps{first};
    for (const Value& m : value::chain_maps(self)) maps.push_back(m);
    return value::make_chainmap(std::move(maps));
}

Result<Value> cm_copy(const Value& self, const Args& args) {
    static constexpr Signature COPY{"ChainMap.copy", "self", Wording::Python};
    QV_TRY(bind_method<1>(COPY, self, args));
    std::vector<Value> maps = value::chain_maps(self);
    if (maps.empty()) return raise_error(Exc::IndexError, "list index out of range");
    maps[0] = QV_TRY(copy_dict(maps[0]));
    return value::make_chainmap(std::move(maps));
}

Result<Value> cm_pop(const Value& self, const Args& args) {
    static constexpr Signature POP{"ChainMap.pop", "self, key, *args", Wording::Python};
    const auto [_, key] = QV_TRY(bind_method<2>(POP, self, args));
    // The first map's own pop reads the default: its count message.
    QV_TRY(check({"dict.pop", 0, 2, Wording::Expected}, Args{args.positional, {}}));
    value::DictBody* d = QV_TRY(first_map(self));
    auto removed = QV_TRY(value::dict_remove(*d, *key));
    if (removed) return removed->second;
    if (args.positional.size() > 1) return args.positional[1];
    return raise_error(Exc::KeyError,
                       fill("Key not found in the first mapping: {}", QV_TRY(value::repr(*key))));
}

Result<Value> cm_popitem(const Value& self, const Args& args) {
    static constexpr Signature POPITEM{"ChainMap.popitem", "self", Wording::Python};
    QV_TRY(bind_method<1>(POPITEM, self, args));
    auto entry = value::dict_pop_end(*QV_TRY(first_map(self)));
    if (!entry) return raise_error(Exc::KeyError, "No keys found in the first mapping.");
    return value::make_tuple({entry->first, entry->second});
}

// A key found in any map stays; a new one goes into the first map.
Result<Value> cm_setdefault(const Value& self, const Args& args) {
    static constexpr Signature SETDEFAULT{"MutableMapping.setdefault", "self, key, default=None",
                                          Wording::Python};
    const auto [_, key, fallback] = QV_TRY(bind_method<3>(SETDEFAULT, self, args));
    if (QV_TRY(types::contains(self, *key))) return types::getitem(self, *key);
    Value v = fallback ? *fallback : Value::none();
    QV_TRY(value::dict_set(*QV_TRY(first_map(self)), *key, v));
    return v;
}

// MutableMapping.update(self, other=(), /, **kwds): a mapping, or anything with keys(), is
// handed to the first map's update; other values are pairs, each unpacked as `for k, v in`.
Result<Value> cm_update(const Value& self, const Args& args) {
    static constexpr Signature UPDATE{"MutableMapping.update", "self, other=None", Wording::Python};
    QV_TRY(bind_method<2>(UPDATE, self, Args{args.positional, {}}));
    bool mapping = args.positional.empty() || value::is_dict_kind(args.positional[0]);
    if (!mapping) {
        Result<Value> keys = get_attribute(args.positional[0], SYM_keys);
        if (!keys && !is_attribute_error(keys.error())) return fail(std::move(keys).error());
        mapping = keys.has_value();
    }
    if (mapping) return call_method(QV_TRY(first_of(self)), SYM_update, args);
    Walk pairs = QV_TRY(Walk::start(args.positional[0]));
    Value pair;
    while (QV_TRY(pairs.next(pair))) {
        auto walk = Walk::start(pair);
        if (!walk) return fail(cannot_unpack(pair, std::move(walk).error()));
        Value item;
        std::vector<Value> kv;
        while (kv.size() <= 2 && QV_TRY(walk->next(item))) kv.push_back(std::move(item));
        if (kv.size() < 2) return fail(not_enough_values(2, kv.size()));
        if (kv.size() > 2) return fail(too_many_values(2));
        QV_TRY(set_item(self, kv[0], std::move(kv[1])));
    }
    return call_method(QV_TRY(first_of(self)), SYM_update, Args{{}, args.keywords});
}

Result<Value> cm_clear(const Value& self, const Args& args) {
    static constexpr Signature CLEAR{"ChainMap.clear", "self", Wording::Python};
    QV_TRY(bind_method<1>(CLEAR, self, args));
    value::dict_clear(*QV_TRY(first_map(self)));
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
}

} // namespace quorvane::eval::functions::methods
