// The views over a ChainMap: `ChainMap(a, b).keys()` is a live KeysView (likewise ValuesView and
// ItemsView) that reads the maps again at every use.
//
// A ChainMap view is a DictView value whose body holds the ChainMap and no entries of its own;
// every reader takes `view_contents` first, so code that only knows dict views still reads a
// valid (empty) dict body.
#pragma once

#include "objects/dict_body.hpp"

namespace quorvane::value {

struct ChainViewBody : DictBody {
    Value chain;
    ChainViewBody() : DictBody(ObjType::ChainView) {}
};

// dict, OrderedDict, defaultdict and Counter: the kinds with a dict body.
inline bool has_dict_body(const Value& v) {
    return v.is(Kind::Dict) || v.is(Kind::OrderedDict) || v.is(Kind::DefaultDict) ||
           v.is(Kind::Counter);
}

// The view's tag bit: it views a ChainMap.
inline constexpr std::uint16_t DICT_VIEW_CHAIN = 8;
inline bool dict_view_chain(const Value& v) {
    return (v.aux16() & DICT_VIEW_CHAIN) != 0;
}
inline const Value& chain_view_map(const Value& v) {
    return static_cast<const ChainViewBody*>(dict_body(v))->chain;
}

Result<Value> make_chainmap_view(const Value& chain, DictViewKind kind);

// A view of a ChainMap as the same kind of view over its contents now (keys, or the items
// as the chain's lookup gives them); any other value as itself.
Result<Value> view_contents(const Value& v);

} // namespace quorvane::value
