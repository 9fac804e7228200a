// Data attributes of builtin values that the method tables do not answer: `(1).real`,
// `slice(1, 2).stop`, `f.__defaults__`, `xs.append.__self__`, `SystemExit(3).code`.
#pragma once

#include <optional>

#include "objects/error.hpp"
#include "objects/value.hpp"
#include "runtime/symbol.hpp"

namespace quorvane::eval::builtins {

// The attribute, or nothing when the value's kind has no data attribute of that name.
Result<std::optional<Value>> builtin_data_attribute(const Value& v, Symbol name);

// Assigning a function's `__name__`, `__qualname__`, `__doc__`, `__defaults__` or
// `__kwdefaults__` changes the function itself, with CPython's type checks; nothing for other
// names.
std::optional<Result<void>> set_function_field(const Value& fn, Symbol name, const Value& v);

// Why `name` of a builtin value cannot be assigned or deleted, in CPython's words: a data
// attribute is not writable, a method is read-only, a builtin type is immutable, anything else
// does not exist.
EvalError attribute_write_refusal(const Value& object, Symbol name);

} // namespace quorvane::eval::builtins
