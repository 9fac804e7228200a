// A time or datetime whose zone is more than a whole-second offset and a name: a zone object of
// a script's tzinfo class, or a timezone with an identity of its own (a serial) or a fraction of
// a second. Such a value is a counted heap object holding the clock's bits and the tzinfo, so
// the zone lives exactly as long as some value holds it; the object also keeps the value's hash
// once computed, as CPython's datetime caches it (the zone's utcoffset() runs once per value).
#pragma once

#include <cstdint>
#include <utility>
#include <vector>

#include "objects/value.hpp"

namespace quorvane::value {

struct ClockZoneObject : Object {
    std::uint64_t bits;
    Value tz;
    std::int64_t hash = 0;
    bool hashed = false;
    ClockZoneObject(std::uint64_t clock_bits, Value zone)
        : Object(ObjType::ClockZone), bits(clock_bits), tz(std::move(zone)) {}
};

// The bytes a time or datetime holding its zone is charged.
inline constexpr std::uint64_t CLOCK_ZONE_SIZE = 48;

// The interpreter's record of the instances of scripts' datetime subclasses being worked on
// through the datetimes they hold (the body, the instance; innermost last): their zones'
// methods get the instance, as CPython passes them self.
struct ZoneObjects {
    std::vector<std::pair<Value, Value>> receivers;
};

} // namespace quorvane::value
