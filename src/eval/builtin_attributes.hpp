// Data attributes of builtin values that the method tables do not answer: `(1).real`,
// `slice(1, 2).stop`, `f.__defaults__`, `xs.append.__self__`, `SystemExit(3).code`.
#pragma once

#include <optional>

#include "error.hpp"
#include "symbol.hpp"
#include "value.hpp"

namespace quorvane::eval {

// The attribute, or nothing when the value's kind has no data attribute of that name.
Result<std::optional<Value>> builtin_data_attribute(const Value& v, Symbol name);

} // namespace quorvane::eval
