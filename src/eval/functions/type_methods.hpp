// Methods read from a builtin type rather than from a value: `dict.fromkeys`, `int.from_bytes`,
// `str.upper`. The class-level ones build a value of the type; every other one is the
// unbound method, whose first argument is the receiver.
#pragma once

#include <optional>

#include "objects/args.hpp"
#include "objects/error.hpp"

namespace quorvane::eval::functions {

// `type.name` for the builtin type `type`: a `BuiltinTypeMethod`, or AttributeError "type
// object '{}' has no attribute '{}'" when the type's values have no method of that name.
Result<Value> type_method(const Value& type, Symbol name);

// `type.name` for a builtin iterator type (`zip.__next__`, `type(iter([])).__length_hint__`):
// its __iter__, __next__ and, where CPython's has one, __length_hint__, as a
// `BuiltinTypeMethod`; nothing for another type or name.
Result<std::optional<Value>> iterator_type_method(const Value& type, Symbol name);
// A call of deque's iterator types, `_deque_iterator(deque, index=0)` and the reverse one: a new
// iterator over the deque, moved on `index` items, as CPython's types make one. None for other
// types.
Result<std::optional<Value>> call_deque_iterator_type(const Value& type, const Args& args);

// True for the kinds whose values have no hash (mutable containers, slices): their type's and
// their own __hash__ is None.
bool is_unhashable_kind(Kind kind);

// True when the builtin type `type` has methods of its own (int, str, list, ...).
bool has_type_methods(const Value& type);

// type(None)(), type(...)() and type(NotImplemented)(): the singleton itself; nothing for
// other types.
std::optional<Result<Value>> call_singleton_type(const Value& type, const Args& args);

// Calls a `BuiltinTypeMethod`.
Result<Value> call_type_method(const Value& callee, const Args& args);

} // namespace quorvane::eval::functions
