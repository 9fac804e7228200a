// Results that are instances of the interpreter's predefined named-tuple classes
// ("DecimalTuple", "time.struct_time", "CacheInfo"), made by the
// named-tuple builder on first use; the values are given in the order of the class's fields.
#pragma once

#include <initializer_list>
#include <string_view>
#include <utility>

#include "objects/error.hpp"
#include "objects/value.hpp"

namespace quorvane::eval::functions::methods {

// The class of that name, made by the named-tuple builder on first use; None for a name it
// does not know.
Result<Value> predefined_class(std::string_view class_name);

Result<Value> make_predefined(std::string_view class_name,
                              std::initializer_list<std::pair<std::string_view, Value>> fields);

} // namespace quorvane::eval::functions::methods
