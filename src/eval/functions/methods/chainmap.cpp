// The methods of collections.ChainMap: reads look through every map, writes go to the first.
#include <algorithm>
#include <cmath>

#include "eval/functions/methods/method_args.hpp"
#include "eval/functions/methods/method_table.hpp"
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
Result<Value> cm_get(const Value& self, Args args) {
    QV_TRY(positional("ChainMap.get", args, 1, 2));
    if (QV_TRY(types::contains(self, args.positional[0])))
        return types::getitem(self, args.positional[0]);
    return args.positional.size() > 1 ? args.positional[1] : Value::none();
}

// keys(), values() and items(): live views of the merged maps. They are the methods of
// Python's Mapping, so their argument errors are a Python function's.
Result<Value> cm_view(const Value& self, Args args, std::string_view name,
                      value::DictViewKind kind) {
    if (!args.keywords.empty())
        return raise_error(Exc::TypeError,
                           fill("Mapping.{}() got an unexpected keyword argument '{}'", name,
                                symbol_text(args.keywords.front().name)));
    if (!args.positional.empty())
        return raise_error(Exc::TypeError,
                           fill("Mapping.{}() takes 1 positional argument but {} were given", name,
                                args.positional.size() + 1));
    return value::make_chainmap_view(self, kind);
}
Result<Value> cm_keys(const Value& self, Args args) {
    return cm_view(self, args, "keys", value::DictViewKind::Keys);
}
Result<Value> cm_values(const Value& self, Args args) {
    return cm_view(self, args, "values", value::DictViewKind::Values);
}
Result<Value> cm_items(const Value& self, Args args) {
    return cm_view(self, args, "items", value::DictViewKind::Items);
}

Result<Value> cm_new_child(const Value& self, Args args) {
    const Value* bound[1];
    QV_TRY(bind("ChainMap.new_child", args, {SYM_m}, 0, bound));
    Value first = bound[0] && !bound[0]->is_none() ? *bound[0] : QV_TRY(value::make_dict());
    std::vector<Value> maps{first};
    for (const Value& m : value::chain_maps(self)) maps.push_back(m);
    return value::make_chainmap(std::move(maps));
}

Result<Value> cm_copy(const Value& self, Args args) {
    QV_TRY(no_args("ChainMap.copy", args));
    std::vector<Value> maps = value::chain_maps(self);
    if (maps.empty()) return raise_error(Exc::IndexError, "list index out of range");
    maps[0] = QV_TRY(copy_dict(maps[0]));
    return value::make_chainmap(std::move(maps));
}

Result<Value> cm_pop(const Value& self, Args args) {
    QV_TRY(positional("ChainMap.pop", args, 1, 2));
    value::DictBody* d = QV_TRY(first_map(self));
    auto removed = QV_TRY(value::dict_remove(*d, args.positional[0]));
    if (removed) return removed->second;
    if (args.positional.size() > 1) return args.positional[1];
    return raise_error(Exc::KeyError, fill("Key not found in the first mapping: {}",
                                           QV_TRY(value::repr(args.positional[0]))));
}

Result<Value> cm_popitem(const Value& self, Args args) {
    QV_TRY(no_args("ChainMap.popitem", args));
    auto entry = value::dict_pop_end(*QV_TRY(first_map(self)));
    if (!entry) return raise_error(Exc::KeyError, "No keys found in the first mapping.");
    return value::make_tuple({entry->first, entry->second});
}

// A key found in any map stays; a new one goes into the first map.
Result<Value> cm_setdefault(const Value& self, Args args) {
    QV_TRY(positional("ChainMap.setdefault", args, 1, 2));
    if (QV_TRY(types::contains(self, args.positional[0])))
        return types::getitem(self, args.positional[0]);
    Value v = args.positional.size() > 1 ? args.positional[1] : Value::none();
    QV_TRY(value::dict_set(*QV_TRY(first_map(self)), args.positional[0], v));
    return v;
}

Result<Value> cm_update(const Value& self, Args args) {
    return call_method(QV_TRY(first_of(self)), SYM_update, args);
}

Result<Value> cm_clear(const Value& self, Args args) {
    QV_TRY(no_args("ChainMap.clear", args));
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
