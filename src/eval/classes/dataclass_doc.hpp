// The docstring of a dataclass that has none of its own: its name and the signature of the
// __init__ the decorator writes, as CPython's dataclass takes it from inspect.signature.
#pragma once

#include <span>

#include "objects/error.hpp"

namespace quorvane::value {
struct DataclassField;
} // namespace quorvane::value

namespace quorvane::eval::classes {

// "Name(a: int, b: str = 'x', c: list = <factory>, *, d: float = 1.5)" for the init fields of
// `cls`; each annotation is found in the __annotations__ of the class or of a class of its MRO.
Result<Value> dataclass_doc(const Value& cls, std::span<const value::DataclassField> fields);

} // namespace quorvane::eval::classes
