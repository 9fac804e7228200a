// functools.cached_property: a non-data descriptor whose getter's result is kept in the
// instance's own attributes under the name the class statement gave it.
#pragma once

#include <optional>
#include <string_view>

#include "objects/args.hpp"
#include "objects/error.hpp"
#include "runtime/symbol.hpp"

namespace quorvane::value {
struct PropertyObject;
}

namespace quorvane::eval::classes {

// __set_name__(owner, name): the first name it is bound under stays; another is a TypeError.
Result<void> cached_property_set_name(value::PropertyObject& p, Symbol name);
// The methods a cached_property has of its own (__get__ and __set_name__), and a call of one.
bool is_cached_property_method(Symbol name);
Result<Value> call_cached_property_method(const Value& prop, std::string_view method,
                                          const Args& args);
// Its attributes: func, attrname, __doc__, __module__ and its methods bound to it; nothing for
// any other name.
Result<std::optional<Value>> cached_property_attribute(const Value& prop, Symbol name);

} // namespace quorvane::eval::classes
