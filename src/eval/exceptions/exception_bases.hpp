// User exception classes and the builtin exception classes they derive from: a class may join
// several of them (class NotFound(AppError, LookupError), class E(ValueError, KeyError)), as
// CPython allows when their instance layouts agree.
#pragma once

#include <string_view>
#include <vector>

#include "objects/error.hpp"
#include "objects/exception_kind.hpp"

namespace quorvane::value {
struct ClassObject;
}

namespace quorvane::eval::exceptions {

// The builtin class `kind` and its builtin ancestors in method resolution order, made once
// per process.
const std::vector<Exc>& exception_linearisation(Exc kind);
// The builtin exception classes along the MRO of the user class `c`; empty when it derives
// from none. Decided once per class and kept on it.
const std::vector<Exc>& class_exception_mro(const value::ClassObject& c);
// True when the user class `c` derives from the builtin exception class `ancestor`.
bool class_derives_exception(const value::ClassObject& c, Exc ancestor);
bool class_derives_exception(const value::ClassObject& c, std::string_view ancestor);
// True when the exception class `type` (builtin or user) is `ancestor` or derives from it.
bool exception_class_derives(const Value& type, Exc ancestor);

// Joins the builtin exception classes of a new class's bases (user classes and builtin
// exception classes, as written) into `c.builtin_base` and `c.exception_mro`. TypeError for
// bases with no consistent order, or whose instance layouts conflict.
Result<void> join_exception_bases(value::ClassObject& c, const std::vector<Value>& bases);

} // namespace quorvane::eval::exceptions
