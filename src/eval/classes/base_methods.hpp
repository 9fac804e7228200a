// The special methods that object and BaseException give every instance, exception and class:
// what `x.__str__`, `super().__eq__` and `object.__hash__(x)` find when no user class along the
// MRO defines the name.
#pragma once

#include <string_view>

#include "objects/args.hpp"
#include "objects/error.hpp"

namespace quorvane::eval::classes {

// __str__, __repr__, __eq__, __ne__, the four orderings, __hash__ and __format__.
bool is_base_method(std::string_view method);
// with_traceback and add_note, which BaseException adds.
bool is_exception_base_method(std::string_view method);
// One of those methods applied to `self`, as object's (or BaseException's for an exception).
Result<Value> call_base_method(const Value& self, std::string_view method, const Args& args);
// `Type.__str__(exception)` for the builtin exception class `type`: BaseException's text, or
// the own text of KeyError, OSError and the groups when `type` is one of them.
Result<Value> exception_class_str(const Value& type, const Value& self, const Args& args);

} // namespace quorvane::eval::classes
