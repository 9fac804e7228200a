#include "objects/chainmap_view.hpp"

#include "objects/chainmap_body.hpp"
#include "objects/exception_value.hpp"
#include "runtime/memory.hpp"

namespace quorvane::value {

namespace {

constexpr std::size_t MAX_CHAIN_NESTING = 1000;

} // namespace

Result<Value> make_chainmap_view(const Value& chain, DictViewKind kind) {
    ChainViewBody* body = QV_TRY(new_object<ChainViewBody>(DICT_BASE));
    body->chain = chain;
    return Value::adopt(Kind::DictView, body, static_cast<std::uint16_t>(kind) | DICT_VIEW_CHAIN);
}

Result<Value> chainmap_contents(const Value& chain) {
    Value out = QV_TRY(make_dict(Kind::Dict));
    DictBody& merged = *dict_body(out);
    // The maps from the last to the first; a nested ChainMap's maps take its place, which
    // keeps both the key order and the first map's values. Each map carries its nesting depth:
    // a chain can hold itself through its maps list.
    std::vector<std::pair<Value, std::size_t>> pending{{chain, 0}};
    while (!pending.empty()) {
        const auto [map, depth] = std::move(pending.back());
        pending.pop_back();
        if (map.is(Kind::ChainMap)) {
            if (depth >= MAX_CHAIN_NESTING)
                return raise_error(Exc::RecursionError, "maximum recursion depth exceeded");
            // Chains shared inside chains can make the walk long: it counts as the run's work.
            if (const Heap* h = current_heap(); h && h->charge_operations)
                QV_TRY(h->charge_operations(1));
            for (const Value& inner : chain_maps(map)) pending.emplace_back(inner, depth + 1);
            continue;
        }
        if (!has_dict_body(map)) continue;
        std::size_t pos = 0;
        const DictEntry* e;
        while (dict_next(*dict_body(map), pos, e))
            QV_TRY(dict_set_hashed(merged, e->key, e->hash, e->value));
    }
    return out;
}

Result<Value> view_contents(const Value& v) {
    if (!v.is(Kind::DictView) || !dict_view_chain(v)) return v;
    const Value contents = QV_TRY(chainmap_contents(chain_view_map(v)));
    return make_dict_view(contents, dict_view_kind(v));
}

} // namespace quorvane::value
