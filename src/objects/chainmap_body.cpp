/*
 * Builds a ChainMap body around a list value made beforehand from the given maps, and hands those
 * maps back as a copied vector.
 */
#include "objects/chainmap_body.hpp"

#include "objects/list_body.hpp"
#include "runtime/memory.hpp"

namespace quorvane::value {

Result<Value> make_chainmap(std::vector<Value> maps) {
    Value list = QV_TRY(make_list(std::move(maps)));
    ChainMapBody* c = QV_TRY(new_object<ChainMapBody>(24));
    c->maps = std::move(list);
    return Value::adopt(Kind::ChainMap, c);
}

std::vector<Value> chain_maps(const Value& chain) {
    return list_body(chain.as<ChainMapBody>()->maps)->items;
}

} // namespace quorvane::value
