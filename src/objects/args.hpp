// The arguments of any call: positional values and keyword values named by interned symbols.
#pragma once

#include <span>

#include "objects/value.hpp"
#include "runtime/symbol.hpp"

namespace quorvane {

struct Kwarg {
    Symbol name;
    Value value;
};

struct Args {
    std::span<const Value> positional;
    std::span<const Kwarg> keywords;
};

} // namespace quorvane
