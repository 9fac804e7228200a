// The arguments of any call: positional values and keyword values named by interned symbols.
#pragma once

#include <span>

#include "symbol.hpp"
#include "value.hpp"

namespace quorvane::eval {

struct Kwarg {
    Symbol name;
    Value value;
};

struct Args {
    std::span<const Value> positional;
    std::span<const Kwarg> keywords;
};

} // namespace quorvane::eval
