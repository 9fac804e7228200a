// The items of a tuple or of a list, read in place. A list's items may move or change once
// code runs, so a view of one holds only until then.
#pragma once

#include <span>

#include "objects/list_body.hpp"
#include "objects/tuple.hpp"

namespace quorvane::value {

inline std::span<const Value> sequence_view(const Value& v) {
    if (v.is(Kind::Tuple)) return tuple_items(v);
    return list_body(v)->items;
}

} // namespace quorvane::value
