// Two names held on the heap.
#pragma once

#include <string>

#include "objects/error.hpp"
#include "objects/value.hpp"

namespace quorvane::value {

// Two texts on the heap: `ModuleFunction` (module, function) and `BuiltinTypeMethod` (type,
// method) when not held as static names.
struct NamePairObject : Object {
    std::string first;
    std::string second;
    NamePairObject() : Object(ObjType::NamePair) {}
};

// Each maker charges the memory account first.
Result<Value> make_name_pair(Kind kind, std::string first, std::string second);

} // namespace quorvane::value
