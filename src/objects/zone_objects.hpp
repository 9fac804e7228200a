// The zone objects of scripts' tzinfo classes that times and datetimes hold. A time or datetime
// is held inline, so it keeps its zone object's index here; the interpreter keeps the objects
// (each once) for as long as it lives.
#pragma once

#include <cstdint>
#include <unordered_map>
#include <vector>

#include "objects/value.hpp"

namespace quorvane::value {

struct ZoneObjects {
    std::vector<Value> zones;
    std::unordered_map<const Object*, std::uint32_t> index;
};

} // namespace quorvane::value
