// The methods of dict and its kin (OrderedDict, defaultdict, Counter share the body; Counter's
// own methods are in counter.cpp). Views are live: they share the receiver's body.
#include "eval/api/core.hpp"
#include "eval/api/python_method.hpp"
#include "eval/builtins/builtin_iterators.hpp"
#include "eval/builtins/item_loop.hpp"
#include "eval/functions/methods/iterate.hpp"
#include "eval/functions/methods/method_table.hpp"
#include "eval/iterate.hpp"
#include "eval/protocol/protocol.hpp"
#include "objects/bytes_object.hpp"
#include "objects/chainmap_view.hpp"
#include "objects/dict_body.hpp"
#include "objects/iterator_object.hpp"
#include "objects/list_body.hpp"
#include "objects/sequence_view.hpp"
#include "objects/set_body.hpp"
#include "objects/str_object.hpp"
#include "objects/tuple.hpp"
#include "objects/value_equal.hpp"
#include "objects/value_key.hpp"
#include "runtime/symbol_names.hpp"
#include "types/chainmap.hpp"
#include "types/types.hpp"

namespace quorvane::eval::functions::methods {

using value::dict_body;
using value::is_dict_kind;
using value::raise_error;

constexpr std::initializer_list<Kind> DICT_KINDS = {Kind::Dict, Kind::OrderedDict,
                                                    Kind::DefaultDict, Kind::Counter};

std::unexpected<EvalError> raise_key_error(const Value& key) {
    auto e = value::key_error(key);
    if (!e) return std::unexpected(std::move(e).error());
    return std::unexpected(EvalError::raise(std::move(*e)));
}

// A new, empty dict of the receiver's own kind (a defaultdict keeps its factory).
Result<Value> empty_like(const Value& self) {
    if (self.is(Kind::DefaultDict))
        return value::make_defaultdict(
            static_cast<value::DefaultDictBody*>(dict_body(self))->factory);
    return value::make_dict(self.kind());
}

Result<Value> copy_dict(const Value& self) {
    Value out = QV_TRY(empty_like(self));
    QV_TRY(value::dict_merge(*dict_body(out), *dict_body(self), value::copy_kind(self)));
    return out;
}

Result<std::span<const Value>>
detail::gathered_update_element(const Value& item, std::size_t index,
                                std::optional<std::vector<Value>>& gathered) {
    std::span<const Value> pair;
    if (item.is(Kind::Tuple) || item.is(Kind::List)) {
        pair = value::sequence_view(item);
    } else {
        Result<std::vector<Value>> all = collect(item);
        if (!all) {
            if (!protocol::is_raised(all.error(), Exc::TypeError))
                return std::unexpected(std::move(all).error());
            return raise_error(Exc::TypeError, fill("cannot convert dictionary update sequence "
                                                    "element #{} to a sequence",
                                                    index));
        }
        pair = gathered.emplace(std::move(*all));
    }
    if (pair.size() != 2)
        return raise_error(Exc::ValueError,
                           fill("dictionary update sequence element #{} has length {}; 2 is "
                                "required",
                                index, pair.size()));
    return pair;
}

namespace {

std::optional<std::vector<std::pair<Value, Value>>> dict_pairs(const Value& other) {
    if (!is_dict_kind(other)) return std::nullopt;
    std::vector<std::pair<Value, Value>> out;
    out.reserve(dict_body(other)->size());
    std::size_t pos = 0;
    const value::DictEntry* e;
    while (value::dict_next(*dict_body(other), pos, e)) out.emplace_back(e->key, e->value);
    return out;
}

} // namespace

Result<std::optional<std::vector<std::pair<Value, Value>>>> mapping_pairs(const Value& other,
                                                                          MappingRead read) {
    if (auto mapping = QV_TRY(protocol::user_mapping_as_dict(other, read)))
        return dict_pairs(*mapping);
    if (other.is(Kind::ChainMap)) return dict_pairs(QV_TRY(types::chain_contents(other)));
    return dict_pairs(other);
}

Result<void> merge_keywords(const Value& self, std::span<const Kwarg> keywords) {
    if (keywords.empty()) return {};
    std::vector<Value> keys;
    keys.reserve(keywords.size());
    std::uint64_t cost = 0;
    for (const Kwarg& kw : keywords) {
        keys.push_back(QV_TRY(value::make_str(keyword_text(kw.name))));
        cost += value::dict_entry_cost(keys.back(), kw.value);
    }
    // The names of a call's keywords are distinct.
    const Value gathered = QV_TRY(value::make_dict_sized(keys.size(), cost));
    value::DictBody& g = *dict_body(gathered);
    for (std::size_t i = 0; i < keys.size(); ++i) {
        const std::int64_t hash = QV_TRY(value::hash_value(keys[i]));
        value::dict_append_distinct(g, std::move(keys[i]), hash, keywords[i].value);
    }
    return value::dict_merge(*dict_body(self), g, value::merge_kind(self, gathered));
}

namespace {

// The pairs a zip read in place stores at once, between two charges of their operations.
constexpr std::size_t PAIR_BLOCK = 1024;

// The pairs of a zip of two iterables (is_pair_zip), each stored as the zip gives it but without
// its tuple, and charged as a walk over the zip charges it. While both iterables are list or
// tuple iterators with items left, the pairs are read from them in place and stored in blocks
// where no code of the program can run between two; the others, and the end, take the zip's own
// step.
Result<void> store_zip_pairs(value::DictBody& d, const Value& zip) {
    const value::IteratorObject& z = *zip.as<value::IteratorObject>();
    const Value keys = z.parts[0], values = z.parts[1];
    auto& key_walk = *keys.as<value::IteratorObject>();
    auto& value_walk = *values.as<value::IteratorObject>();
    value::dict_reserve(d, std::min(value::sequence_items_left(keys).size(),
                                    value::sequence_items_left(values).size()));
    for (Value key, val;;) {
        const std::span<const Value> k = value::sequence_items_left(keys);
        const std::span<const Value> v = value::sequence_items_left(values);
        if (!k.empty() && !v.empty()) {
            const std::size_t n = std::min({k.size(), v.size(), PAIR_BLOCK});
            const std::size_t stored = value::dict_set_pairs_quick(d, k.first(n), v.first(n));
            key_walk.position += static_cast<std::int64_t>(stored);
            value_walk.position += static_cast<std::int64_t>(stored);
            if (stored > 0) {
                QV_TRY(charge_items(stored));
                continue;
            }
            key = k[0];
            val = v[0];
            ++key_walk.position;
            ++value_walk.position;
        } else if (!QV_TRY(builtins::zip_pair_into(zip, key, val))) {
            return {};
        }
        QV_TRY(charge_items(1));
        QV_TRY(value::dict_set(d, std::move(key), std::move(val)));
    }
}

} // namespace

Result<void> store_pairs(value::DictBody& d, const Value& pairs, bool unpacked) {
    if (builtins::is_pair_zip(pairs)) return store_zip_pairs(d, pairs);
    Walk w = QV_TRY(Walk::start(pairs));
    Value item;
    for (std::size_t i = 0; QV_TRY(w.next_charged(item)); ++i) {
        std::optional<std::vector<Value>> gathered;
        std::span<const Value> pair;
        if (!unpacked) {
            pair = QV_TRY(update_element(item, i, gathered));
        } else {
            pair = item.is(Kind::Tuple) || item.is(Kind::List)
                       ? value::sequence_view(item)
                       : std::span<const Value>(gathered.emplace(QV_TRY(collect(item))));
            if (pair.size() > 2)
                return raise_error(Exc::ValueError, "too many values to unpack (expected 2)");
            if (pair.size() < 2)
                return raise_error(Exc::ValueError, fill("need more than {} value{} to unpack",
                                                         pair.size(), pair.size() == 1 ? "" : "s"));
        }
        // Copied before the store, whose __eq__ may change a list item. The item is let go
        // first, as CPython drops it, so a zip can refill its tuple for the next.
        Value key = pair[0], val = pair[1];
        item = Value();
        QV_TRY(value::dict_set(d, std::move(key), std::move(val)));
    }
    return {};
}

namespace {

Result<Value> dict_get(const Value& self, const Args& args) {
    QV_TRY(check({"dict.get", 1, 2, Wording::Expected}, args));
    value::DictEntry* e = QV_TRY(value::dict_find(*dict_body(self), args.positional[0]));
    if (e) return e->value;
    return args.positional.size() > 1 ? args.positional[1] : Value::none();
}

// A method of no arguments called with some: the error names the class defining it, which for
// `own` methods is OrderedDict (and defaultdict) where the receiver is one.
Result<void> no_arguments(const Value& self, std::string_view method, const Args& args,
                          bool defaultdict_own = false) {
    if (args.positional.empty() && args.keywords.empty()) [[likely]]
        return {};
    const std::string_view owner = self.is(Kind::OrderedDict)                      ? "OrderedDict"
                                   : defaultdict_own && self.is(Kind::DefaultDict) ? "defaultdict"
                                                                                   : "dict";
    return check({fill("{}.{}", owner, method), 0, 0, Wording::Exact}, args);
}

Result<Value> view(const Value& self, const Args& args, std::string_view method,
                   value::DictViewKind kind) {
    QV_TRY(no_arguments(self, method, args));
    return value::make_dict_view(self, kind);
}
Result<Value> dict_keys(const Value& self, const Args& args) {
    return view(self, args, "keys", value::DictViewKind::Keys);
}
Result<Value> dict_values(const Value& self, const Args& args) {
    return view(self, args, "values", value::DictViewKind::Values);
}
Result<Value> dict_items(const Value& self, const Args& args) {
    return view(self, args, "items", value::DictViewKind::Items);
}

// The key and the default of pop and setdefault: OrderedDict's own methods take them by
// keyword too, and word their errors as such.
Result<Bound<2>> key_and_default(const Value& self, const Signature& plain,
                                 const Signature& ordered, const Args& args) {
    if (self.is(Kind::OrderedDict)) return bind<2>(ordered, args);
    QV_TRY(check(plain, args));
    Bound<2> out{&args.positional[0], nullptr};
    if (args.positional.size() > 1) out[1] = &args.positional[1];
    return out;
}

// OrderedDict's own methods raise a KeyError of None as KeyError(), as CPython sets the key
// itself as the exception's arguments.
std::unexpected<EvalError> missing_key(const Value& self, const Value& key) {
    if (self.is(Kind::OrderedDict) && key.is_none()) {
        auto e = value::new_exception(Exc::KeyError, "");
        if (!e) return std::unexpected(std::move(e).error());
        return std::unexpected(EvalError::raise(std::move(*e)));
    }
    return raise_key_error(key);
}

Result<Value> dict_pop(const Value& self, const Args& args) {
    static constexpr Signature POP{"dict.pop", 1, 2, Wording::Expected};
    static constexpr Signature ORDERED_POP{"OrderedDict.pop", "key, default=None",
                                           Wording::Keywords};
    const auto [key, fallback] = QV_TRY(key_and_default(self, POP, ORDERED_POP, args));
    auto removed = QV_TRY(value::dict_remove(*dict_body(self), *key));
    if (removed) return removed->second;
    if (fallback) return *fallback;
    return missing_key(self, *key);
}

Result<Value> dict_popitem(const Value& self, const Args& args) {
    bool last = true;
    if (self.is(Kind::OrderedDict)) {
        static constexpr Signature POPITEM{"OrderedDict.popitem", "last=True", Wording::Keywords};
        const Bound<1> bound = QV_TRY(bind<1>(POPITEM, args));
        last = !bound[0] || value::is_truthy(*bound[0]);
    } else {
        QV_TRY(check({"dict.popitem", 0, 0, Wording::Exact}, args));
    }
    auto entry = value::dict_pop_end(*dict_body(self), last);
    if (!entry) {
        auto e = value::new_exception(Exc::KeyError, self.is(Kind::OrderedDict)
                                                         ? "dictionary is empty"
                                                         : "popitem(): dictionary is empty");
        if (!e) return std::unexpected(std::move(e).error());
        return std::unexpected(EvalError::raise(std::move(*e)));
    }
    return value::make_tuple({entry->first, entry->second});
}

Result<Value> dict_setdefault(const Value& self, const Args& args) {
    static constexpr Signature SETDEFAULT{"dict.setdefault", 1, 2, Wording::Expected};
    static constexpr Signature ORDERED_SETDEFAULT{"OrderedDict.setdefault", "key, default=None",
                                                  Wording::Keywords};
    const auto [key, fallback] =
        QV_TRY(key_and_default(self, SETDEFAULT, ORDERED_SETDEFAULT, args));
    value::DictBody& d = *dict_body(self);
    // One hash for the search and the insertion, as CPython's.
    const std::int64_t hash = QV_TRY(value::hash_value(*key));
    return value::dict_setdefault_hashed(d, *key, hash, fallback ? *fallback : Value::none());
}

Result<Value> dict_update(const Value& self, const Args& args) {
    // Keywords are items to set. OrderedDict's update is MutableMapping's, in C.
    if (self.is(Kind::OrderedDict) && args.positional.size() > 1)
        return raise_error(Exc::TypeError,
                           fill("update() takes at most 1 positional argument ({} given)",
                                args.positional.size()));
    QV_TRY(check({"dict.update", 0, 1, Wording::Expected}, Args{args.positional, {}}));
    value::DictBody& d = *dict_body(self);
    if (!args.positional.empty()) {
        const Value& other = args.positional[0];
        if (is_dict_kind(other)) {
            QV_TRY(value::dict_merge(d, *dict_body(other), value::merge_kind(self, other)));
        } else if (auto pairs = QV_TRY(mapping_pairs(other, self.is(Kind::OrderedDict)
                                                                ? MappingRead::Keys
                                                                : MappingRead::Merge))) {
            // A mapping's pairs are taken first, so a dict updated through a mapping of itself
            // is read before it changes. OrderedDict's update is MutableMapping's, which reads
            // every mapping but a dict through keys().
            for (auto& [k, v] : *pairs) QV_TRY(value::dict_set(d, k, v));
        } else {
            QV_TRY(store_pairs(d, other, self.is(Kind::OrderedDict)));
        }
    }
    QV_TRY(merge_keywords(self, args.keywords));
    return Value::none();
}

Result<Value> dict_copy(const Value& self, const Args& args) {
    // Counter's copy is written in Python.
    static constexpr Signature COUNTER_COPY{"Counter.copy", "self", Wording::Python};
    if (self.is(Kind::Counter))
        QV_TRY(bind_method<1>(COUNTER_COPY, self, args));
    else
        QV_TRY(no_arguments(self, "copy", args, true));
    return copy_dict(self);
}

Result<Value> dict_clear(const Value& self, const Args& args) {
    QV_TRY(no_arguments(self, "clear", args));
    value::dict_clear(*dict_body(self));
    return Value::none();
}

// dict.fromkeys is a class method: the receiver only gives the kind of the result, and the
// name its refusal of keywords says; OrderedDict's own takes them.
Result<Value> dict_fromkeys(const Value& self, const Args& args) {
    static constexpr Signature ORDERED_FROMKEYS{"OrderedDict.fromkeys", "iterable, value=None",
                                                Wording::Keywords};
    Bound<2> bound{};
    if (self.is(Kind::OrderedDict)) {
        bound = QV_TRY(bind<2>(ORDERED_FROMKEYS, args));
    } else {
        const std::size_t n = args.positional.size();
        if (!args.keywords.empty() || n < 1 || n > 2) {
            std::string_view type = value::type_name(self);
            type.remove_prefix(type.rfind('.') + 1);
            const std::string qualname = fill("{}.fromkeys", type);
            QV_TRY(check({qualname, 1, 2, Wording::Expected}, args));
        }
        bound = {&args.positional[0], args.positional.size() > 1 ? &args.positional[1] : nullptr};
    }
    Value out = QV_TRY(self.is(Kind::DefaultDict) ? value::make_defaultdict(Value::none())
                       : is_dict_kind(self)       ? value::make_dict(self.kind())
                                                  : value::make_dict());
    Value v = bound[1] ? *bound[1] : Value::none();
    const Value& keys = *bound[0];
    value::DictBody& d = *dict_body(out);
    // A dict of the keys of a dict or set is made as CPython's: its table made at once, the
    // keys read by position with their stored hashes as the stores go, so keys an __eq__ adds
    // to the source are stored too. Other dicts and sets are walked as iterables.
    if (out.is(Kind::Dict) && keys.is(Kind::Dict)) {
        const value::DictBody& from = *dict_body(keys);
        QV_TRY(value::dict_presize(d, from.used, from.str_table));
        std::size_t pos = 0;
        for (const value::DictEntry* e; value::dict_next(from, pos, e);)
            QV_TRY(value::dict_set_hashed(d, e->key, e->hash, v));
        return out;
    }
    if (out.is(Kind::Dict) && (keys.is(Kind::Set) || keys.is(Kind::Frozenset))) {
        const auto& table = value::set_body(keys)->table;
        QV_TRY(value::dict_presize(d, table.size(), false));
        std::size_t pos = 0;
        const Value* k;
        std::int64_t hash;
        while (table.next(pos, k, hash)) QV_TRY(value::dict_set_hashed(d, *k, hash, v));
        return out;
    }
    // Other keys are stored as they come, as CPython iterates them: nothing is gathered first.
    QV_TRY(builtins::each_item(keys, [&](const Value& k) -> Result<bool> {
        QV_TRY(value::dict_set(d, k, v));
        return true;
    }));
    return out;
}

Result<Value> ordereddict_move_to_end(const Value& self, const Args& args) {
    static constexpr Signature MOVE_TO_END{"OrderedDict.move_to_end", "key, last=True",
                                           Wording::Keywords};
    const Bound<2> bound = QV_TRY(bind<2>(MOVE_TO_END, args));
    bool last = !bound[1] || value::is_truthy(*bound[1]);
    value::DictBody& d = *dict_body(self);
    // A key already at that end stays, and the dict counts no change (walks over it go on).
    if (const value::DictEntry* at = QV_TRY(value::dict_find(d, *bound[0]))) {
        const value::DictEntry* end = nullptr;
        if (last) {
            for (auto e = d.entries.rbegin(); e != d.entries.rend() && !end; ++e)
                if (e->hash != value::DELETED_HASH) end = &*e;
        } else {
            std::size_t pos = 0;
            value::dict_next(d, pos, end);
        }
        if (end == at) return Value::none();
    }
    if (!last) {
        if (!QV_TRY(value::dict_move_to_front(d, *bound[0]))) return missing_key(self, *bound[0]);
        return Value::none();
    }
    auto removed = QV_TRY(value::dict_remove(d, *bound[0]));
    if (!removed) return missing_key(self, *bound[0]);
    QV_TRY(value::dict_set(d, removed->first, removed->second));
    return Value::none();
}

// keys().isdisjoint(other) and items().isdisjoint(other): no item of other is in the view.
Result<Value> view_isdisjoint(const Value& self, const Args& args) {
    if (value::dict_view_kind(self) == value::DictViewKind::Values)
        return raise_error(Exc::AttributeError, fill("'{}' object has no attribute 'isdisjoint'",
                                                     value::type_name(self)));
    const std::string qualname = fill("{}.isdisjoint", value::type_name(self));
    const Value& other = *QV_TRY(one({qualname, 1, 1, Wording::Exact}, args));
    const Value contents = QV_TRY(value::view_contents(self));
    Walk walk = QV_TRY(Walk::start(other));
    Value item;
    while (QV_TRY(walk.next_charged(item))) {
        if (QV_TRY(types::contains(contents, item))) return Value::from_bool(false);
    }
    return Value::from_bool(true);
}

} // namespace

void add_dict_methods(MethodTable& t) {
    t.add(Kind::DictView, SYM_isdisjoint, view_isdisjoint);
    t.add(DICT_KINDS, SYM_get, dict_get);
    t.add(DICT_KINDS, SYM_keys, dict_keys);
    t.add(DICT_KINDS, SYM_values, dict_values);
    t.add(DICT_KINDS, SYM_items, dict_items);
    t.add(DICT_KINDS, SYM_pop, dict_pop);
    t.add(DICT_KINDS, SYM_popitem, dict_popitem);
    t.add(DICT_KINDS, SYM_setdefault, dict_setdefault);
    t.add(DICT_KINDS, SYM_update, dict_update);
    t.add(DICT_KINDS, SYM_copy, dict_copy);
    t.add(DICT_KINDS, SYM_clear, dict_clear);
    t.add(DICT_KINDS, SYM_fromkeys, dict_fromkeys);
    t.add(Kind::OrderedDict, SYM_move_to_end, ordereddict_move_to_end);
}

} // namespace quorvane::eval::functions::methods
