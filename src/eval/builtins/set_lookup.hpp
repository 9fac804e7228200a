// A set looked up in a set: CPython's set_contains, set_remove and set_discard retry a lookup of
// a set (of a subclass too) that failed with TypeError, as its hash does, with the frozenset of
// its elements.
#pragma once

#include <optional>
#include <utility>

#include "objects/error.hpp"

namespace quorvane::eval::builtins {

// The frozenset to look up instead of `x` after a lookup of it failed with `failure`: for a set
// or an instance of a set subclass and a TypeError; none otherwise.
Result<std::optional<Value>> frozen_key(const Value& x, const EvalError& failure);

// `lookup(x)`, and once it fails with TypeError for a set `x`, `lookup` of its frozenset.
template <typename Lookup>
auto set_lookup(const Value& x, Lookup&& lookup) -> decltype(lookup(x)) {
    auto found = lookup(x);
    if (found) return found;
    Result<std::optional<Value>> frozen = frozen_key(x, found.error());
    if (!frozen) return std::unexpected(std::move(frozen).error());
    if (!*frozen) return found;
    return lookup(**frozen);
}

} // namespace quorvane::eval::builtins
