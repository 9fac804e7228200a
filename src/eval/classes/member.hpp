// Member descriptors: the entries a class's __slots__ gives it, one per slot name. A member is
// a data descriptor whose value lives in the instance's map under the slot's name (apart from
// the instance's vars() dict); reading, writing and deleting the slot go through it, so a class
// attribute that replaces it wins, as in CPython. "__weakref__" among the slots gives the
// getset descriptor of weak references instead, which reads None and takes no value.
#pragma once

#include <span>
#include <string_view>

#include "objects/args.hpp"
#include "objects/error.hpp"
#include "runtime/symbol.hpp"

namespace quorvane::value {
struct ClassObject;
struct PropertyObject;
} // namespace quorvane::value

namespace quorvane::eval::classes {

bool is_member(const Value& entry);
// The members of the class `cls` for `names`, entered in its namespace.
Result<void> add_members(const Value& cls, std::span<const Symbol> names);

// The slot read, written and deleted on `instance` (not None).
Result<Value> member_get(const value::PropertyObject& m, const Value& instance);
Result<void> member_set(const value::PropertyObject& m, const Value& instance, Value v);
Result<void> member_delete(const value::PropertyObject& m, const Value& instance);

// m.__get__(obj, type=None), m.__set__(obj, value) and m.__delete__(obj) called explicitly.
Result<Value> member_slot(const Value& member, std::string_view method, const Args& args);
// Its attributes: __name__, __qualname__, __objclass__, __doc__ and the three slots. None of
// them may be written or deleted; the refusal of `name` as CPython words it.
Result<Value> member_attribute(const Value& member, Symbol name);
EvalError member_write_refusal(const Value& member, Symbol name);

// Whether instances of the user class `cls` have the __weakref__ attribute (None): a class of
// its MRO has no __slots__, or names "__weakref__" among them.
bool has_weakref_slot(const Value& cls);
// The refusal of writing or deleting `object.__weakref__`.
EvalError weakref_write_refusal(const Value& cls);

} // namespace quorvane::eval::classes
