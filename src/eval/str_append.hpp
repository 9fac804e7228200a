// `target += text` on a str that only the target's storage refers to appends where the str is,
// as CPython appends to a str that only the variable being assigned refers to: building text
// by repeated `+=` (or `t = t + x`) is linear, not quadratic.
#pragma once

#include "objects/error.hpp"
#include "objects/str_object.hpp"

namespace quorvane::eval {

// `*place += text`, where `current` is the value read from `place` before the right side ran:
// a str that only the storage and `current` hold grows in place or takes a larger block that
// the storage then holds. False, changing nothing, when the operator is to make the result
// (another kind, a rebound or shared str, an empty text).
inline Result<bool> append_in_place(Value* place, const Value& current, const Value& text) {
    if (!place || !current.is(Kind::String) || !place->is(Kind::String) ||
        place->object() != current.object())
        return false;
    return value::append_to_held_str(*place, text, 2);
}

} // namespace quorvane::eval
