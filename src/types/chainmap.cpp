#include "types/chainmap.hpp"

#include <utility>
#include <vector>

#include "objects/chainmap_body.hpp"
#include "objects/chainmap_view.hpp"
#include "objects/cycle.hpp"
#include "objects/dict_body.hpp"
#include "objects/exception_value.hpp"
#include "objects/list_body.hpp"
#include "objects/str_object.hpp"
#include "objects/value_hooks.hpp"
#include "runtime/memory.hpp"
#include "runtime/stack.hpp"
#include "text/fill.hpp"
#include "text/value_text.hpp"
#include "types/support.hpp"
#include "types/types.hpp"

namespace quorvane::types {

using value::raise_error;

namespace {

// A chain may hold itself through its maps list.
constexpr std::size_t MAX_CHAIN_NESTING = 1000;

Result<void> too_deep() {
    return raise_error(Exc::RecursionError, "maximum recursion depth exceeded");
}

const ValueHooks& hooks() {
    return *value::current_heap()->hooks;
}

// The chain's maps list itself: a walk over it holds it and reads it anew at each step, as
// CPython's `for mapping in self.maps` does while user code changes it.
Value maps_list(const Value& chain) {
    return chain.as<value::ChainMapBody>()->maps;
}

// The map at `i` of a held maps list, or nothing once the list is shorter.
std::optional<Value> map_at(const Value& list, std::size_t i) {
    const std::vector<Value>& items = value::list_body(list)->items;
    if (i >= items.size()) return std::nullopt;
    return items[i];
}

// maps[0], the map every write goes to.
Result<Value> first_map(const Value& chain) {
    if (auto first = map_at(maps_list(chain), 0)) return std::move(*first);
    return raise_error(Exc::IndexError, "list index out of range");
}

// Whether map[key] of this dict answers only for the keys it holds: a Counter answers 0 and a
// defaultdict with a factory makes a value for any key.
bool answers_held_keys_only(const Value& map) {
    if (map.is(Kind::Counter)) return false;
    return !map.is(Kind::DefaultDict) || map.as<value::DefaultDictBody>()->factory.is_none();
}

} // namespace

Result<void> not_in_first_map(const Value& key) {
    const std::string text = QV_TRY(value::repr(key));
    return std::unexpected(EvalError::raise(QV_TRY(value::key_error(
        QV_TRY(value::make_str(fill("Key not found in the first mapping: {}", text)))))));
}

Result<std::optional<Value>> chain_lookup(const Value& chain, const Value& key) {
    cycle::DepthGuard depth;
    if (!depth.ok()) return std::unexpected(too_deep().error());
    QV_TRY(value::charge_work(1));
    const Value list = maps_list(chain);
    for (std::size_t i = 0; const auto held = map_at(list, i); ++i) {
        const Value& map = *held;
        if (map.is(Kind::ChainMap)) {
            if (auto found = QV_TRY(grow_stack([&] { return chain_lookup(map, key); })))
                return found;
        } else if (value::has_dict_body(map)) {
            if (value::DictEntry* e = QV_TRY(value::dict_find(*value::dict_body(map), key)))
                return std::optional<Value>(e->value);
            if (!answers_held_keys_only(map))
                return std::optional<Value>(QV_TRY(dict_item(map, key)));
        } else if (auto found = QV_TRY(hooks().map_lookup(map, key))) {
            return found;
        }
    }
    return std::nullopt;
}

Result<bool> chain_contains(const Value& chain, const Value& key) {
    cycle::DepthGuard depth;
    if (!depth.ok()) return std::unexpected(too_deep().error());
    QV_TRY(value::charge_work(1));
    const Value list = maps_list(chain);
    for (std::size_t i = 0; const auto held = map_at(list, i); ++i) {
        const Value& map = *held;
        bool found;
        if (map.is(Kind::ChainMap))
            found = QV_TRY(grow_stack([&] { return chain_contains(map, key); }));
        else if (value::has_dict_body(map))
            found = QV_TRY(value::dict_find(*value::dict_body(map), key)) != nullptr;
        else
            found = QV_TRY(hooks().map_contains(map, key));
        if (found) return true;
    }
    return false;
}

Result<bool> chain_truthy(const Value& chain) {
    cycle::DepthGuard depth;
    if (!depth.ok()) return std::unexpected(too_deep().error());
    const Value list = maps_list(chain);
    for (std::size_t i = 0; const auto held = map_at(list, i); ++i) {
        const Value& map = *held;
        if (map.is(Kind::ChainMap) ? QV_TRY(grow_stack([&] { return chain_truthy(map); }))
                                   : QV_TRY(hooks().user_truth(map)))
            return true;
    }
    return false;
}

Result<void> chain_store(const Value& chain, const Value& key, const Value& v) {
    const Value first = QV_TRY(first_map(chain));
    if (value::has_dict_body(first)) return value::dict_set(*value::dict_body(first), key, v);
    if (first.is(Kind::ChainMap)) {
        cycle::DepthGuard depth;
        if (!depth.ok()) return too_deep();
        return grow_stack([&] { return chain_store(first, key, v); });
    }
    return hooks().map_store(first, key, v);
}

Result<void> chain_delete(const Value& chain, const Value& key) {
    const Value first = QV_TRY(first_map(chain));
    if (value::has_dict_body(first)) {
        const auto removed = QV_TRY(value::dict_remove(*value::dict_body(first), key));
        // A Counter forgets a missing key silently.
        if (!removed && !first.is(Kind::Counter)) return not_in_first_map(key);
        return {};
    }
    if (first.is(Kind::ChainMap)) {
        // The inner chain's KeyError already names the key the same way.
        cycle::DepthGuard depth;
        if (!depth.ok()) return too_deep();
        return grow_stack([&] { return chain_delete(first, key); });
    }
    if (!QV_TRY(hooks().map_delete(first, key))) return not_in_first_map(key);
    return {};
}

Result<std::int64_t> chain_size(const Value& chain) {
    QV_TRY(value::charge_work(1));
    const Value list = maps_list(chain);
    Value out = QV_TRY(value::make_dict(Kind::Dict));
    value::DictBody& keys = *value::dict_body(out);
    for (std::size_t i = 0; const auto held = map_at(list, i); ++i) {
        const Value& map = *held;
        if (value::has_dict_body(map)) {
            std::size_t pos = 0;
            const value::DictEntry* e;
            while (value::dict_next(*value::dict_body(map), pos, e))
                QV_TRY(value::dict_set_hashed(keys, e->key, e->hash, Value::none()));
        } else if (map.is(Kind::ChainMap)) {
            cycle::DepthGuard depth;
            if (!depth.ok()) return std::unexpected(too_deep().error());
            const Value inner = QV_TRY(grow_stack([&] { return chain_keys(map); }));
            std::size_t pos = 0;
            const value::DictEntry* e;
            while (value::dict_next(*value::dict_body(inner), pos, e))
                QV_TRY(value::dict_set_hashed(keys, e->key, e->hash, Value::none()));
        } else {
            QV_TRY(hooks().map_keys_into(map, keys));
        }
    }
    return static_cast<std::int64_t>(keys.size());
}

Result<Value> chain_keys(const Value& chain, bool with_values) {
    Value out = QV_TRY(value::make_dict(Kind::Dict));
    value::DictBody& merged = *value::dict_body(out);
    // The maps from the last to the first, a nested ChainMap's maps in its place: a stack of
    // the maps lists being walked, each with the position after the next map to take (a
    // reversed walk of a list that shrinks below it ends). While every map met is a dict that
    // answers only for the keys it holds, the value stored last for a key (from the first map
    // holding it) is chain[key].
    struct Level {
        Value list;
        std::size_t after;
    };
    bool direct = true;
    std::vector<Level> levels;
    const auto enter = [&](const Value& c) -> Result<void> {
        if (levels.size() >= MAX_CHAIN_NESTING) return too_deep();
        // Chains shared inside chains can make the walk long: it counts as the run's work.
        QV_TRY(value::charge_work(1));
        Value list = maps_list(c);
        const std::size_t size = value::list_body(list)->items.size();
        levels.push_back({std::move(list), size});
        return {};
    };
    QV_TRY(enter(chain));
    while (!levels.empty()) {
        Level& level = levels.back();
        const auto held = level.after == 0 ? std::nullopt : map_at(level.list, level.after - 1);
        if (!held) {
            levels.pop_back();
            continue;
        }
        --level.after;
        const Value& map = *held;
        if (map.is(Kind::ChainMap)) {
            QV_TRY(enter(map));
        } else if (!value::has_dict_body(map)) {
            direct = false;
            QV_TRY(hooks().map_keys_into(map, merged));
        } else {
            direct = direct && answers_held_keys_only(map);
            std::size_t pos = 0;
            const value::DictEntry* e;
            while (value::dict_next(*value::dict_body(map), pos, e))
                QV_TRY(value::dict_set_hashed(merged, e->key, e->hash, e->value));
        }
    }
    if (!with_values || direct) return out;
    // Each key's value is the chain's lookup, as ItemsView reads it: user code may run.
    std::vector<Value> keys;
    keys.reserve(merged.size());
    std::size_t pos = 0;
    const value::DictEntry* e;
    while (value::dict_next(merged, pos, e)) keys.push_back(e->key);
    for (const Value& key : keys) {
        auto found = QV_TRY(chain_lookup(chain, key));
        if (!found) return std::unexpected(EvalError::raise(QV_TRY(value::key_error(key))));
        QV_TRY(value::dict_set(merged, key, std::move(*found)));
    }
    return out;
}

} // namespace quorvane::types
