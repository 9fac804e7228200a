/*
 * Makes live views that hold the ChainMap itself, and turns one into an ordinary dict view of its
 * present contents when it is read.
 */
#include "objects/chainmap_view.hpp"

#include "runtime/memory.hpp"
#include "types/chainmap.hpp"

namespace quorvane::value {

Result<Value> make_chainmap_view(const Value& chain, DictViewKind kind) {
    ChainViewBody* body = QV_TRY(new_object<ChainViewBody>(DICT_BASE));
    body->chain = chain;
    return Value::adopt(Kind::DictView, body, static_cast<std::uint16_t>(kind) | DICT_VIEW_CHAIN);
}

Result<Value> view_contents(const Value& v) {
    if (!v.is(Kind::DictView) || !dict_view_chain(v)) return v;
    const DictViewKind kind = dict_view_kind(v);
    // Only a Keys view passes false here; Values and Items both pass true.
    const Value contents = QV_TRY(types::chain_keys(chain_view_map(v), kind != DictViewKind::Keys));
    return make_dict_view(contents, kind);
}

} // namespace quorvane::value
