// collections.ChainMap.
#pragma once

#include <vector>

#include "objects/error.hpp"
#include "objects/value.hpp"

namespace quorvane::value {

// The maps of a ChainMap, first first: a List, the one `ChainMap.maps` gives, so changes made
// through it are the chain's; the maps keep their own bodies.
struct ChainMapBody : Object {
    Value maps;
    ChainMapBody() : Object(ObjType::ChainMap) {}
};

// Each maker charges the memory account first.
Result<Value> make_chainmap(std::vector<Value> maps);
// The maps of a ChainMap as they are now. A copy: user code run while they are used may change
// the list.
std::vector<Value> chain_maps(const Value& chain);

} // namespace quorvane::value
