// isinstance and issubclass of user classes against the abstract base classes.
#pragma once

#include <optional>
#include <string_view>
#include <vector>

#include "objects/value.hpp"

namespace quorvane::eval {

// issubclass(cls, abc) for a user class; none when `abc` names no abstract base class.
std::optional<bool> class_is_abc_subclass(const Value& cls, std::string_view abc);
// isinstance(v, abc) for an instance, enum member or exception; none for builtin values
// (their kinds decide) and for names of no abstract base class.
std::optional<bool> value_is_abc_instance(const Value& v, std::string_view abc);

// The classes ABCMeta.register recorded for the class `abc`, or null when it has none.
const std::vector<Value>* abc_registry(const Value& abc);

} // namespace quorvane::eval
