// The vars() dict of an instance or a function: a dict that stands for the object's attributes,
// the same one at each call. A change made through the dict is made to the object's attributes
// (vars_changed); each owner's own setters bring a change of its attributes to the dict.
#pragma once

#include "objects/error.hpp"
#include "objects/value.hpp"
#include "runtime/symbol.hpp"

namespace quorvane::value {

struct DictBody;

// The str `key` of `owner`'s vars() dict was bound to `*v`, or unbound when `v` is null.
Result<void> vars_changed(Object& owner, const Value& key, const Value* v);
// The owner's attribute `name` was bound to `*v`, or unbound when `v` is null: the same change
// made to its vars() dict `d`, which must not hand it back to the owner.
Result<void> mirror_into_vars(DictBody& d, Symbol name, const Value* v);

} // namespace quorvane::value
