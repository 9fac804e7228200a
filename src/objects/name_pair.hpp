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
    // What a type method's call resolves from the names, kept at its first call: the method's
    // symbol (its id + 1; 0 before) in the table of the heap the pair is in, so it holds only
    // while the pair is that heap's, and the kind the type names (KIND_UNKNOWN before,
    // NO_KIND for a type of no kind).
    static constexpr std::int16_t KIND_UNKNOWN = -1;
    static constexpr std::int16_t NO_KIND = -2;
    std::uint32_t symbol = 0;
    std::int16_t kind = KIND_UNKNOWN;
    NamePairObject() : Object(ObjType::NamePair) {}
};

// Each maker charges the memory account first.
Result<Value> make_name_pair(Kind kind, std::string first, std::string second);

} // namespace quorvane::value
