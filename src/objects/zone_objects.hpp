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
    // The instance of a script's datetime subclass whose datetime (`receiver_body`) is being
    // worked on: its zone's methods get the instance, as CPython passes them self.
    Value receiver;
    Value receiver_body;
    // While a snapshot is read (when no user code may run), the hashes written with the values
    // holding zone objects, by the values' bits: sets and dict keys are filled with them.
    struct Bits {
        std::uint64_t payload;
        std::uint64_t aux;
        friend bool operator==(const Bits&, const Bits&) = default;
    };
    struct BitsHash {
        std::size_t operator()(const Bits& b) const { return b.payload * 31 + b.aux; }
    };
    std::unordered_map<Bits, std::int64_t, BitsHash> imported_hashes;
};

} // namespace quorvane::value
