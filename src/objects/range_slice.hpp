// range and slice objects.
#pragma once

#include <cstdint>

#include "objects/error.hpp"
#include "objects/value.hpp"

namespace quorvane::value {

// A range whose bounds all fit 64 bits keeps them inline. A wide one (some bound beyond 64
// bits) holds them as ints in `wide_bounds` (start, stop, step), and the inline fields are 0.
struct RangeObject : Object {
    std::int64_t start;
    std::int64_t stop;
    std::int64_t step;
    bool wide = false;
    Value wide_bounds[3];
    RangeObject(std::int64_t a, std::int64_t b, std::int64_t s)
        : Object(ObjType::Range), start(a), stop(b), step(s) {}
};

struct SliceObject : Object {
    Value start;
    Value stop;
    Value step;
    SliceObject() : Object(ObjType::Slice) {}
};

// The fixed charges of these records.
inline constexpr std::uint64_t RANGE_COST = 24;
inline constexpr std::uint64_t SLICE_COST = 32;

// Each maker charges the memory account first.
Result<Value> make_range(std::int64_t start, std::int64_t stop, std::int64_t step);
Result<Value> make_slice(Value start, Value stop, Value step);

} // namespace quorvane::value
