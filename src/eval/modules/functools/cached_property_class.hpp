// functools.cached_property as the class that user classes derive from.
#pragma once

#include "objects/error.hpp"

namespace quorvane::eval::modules::functools {

// The class "functools.cached_property" a class statement takes as the base in place of the
// builtin descriptor maker: its __init__, __set_name__ and __get__ are Python methods as in
// CPython's functools, so a subclass overrides and extends them.
Result<Value> cached_property_class();
// Whether `v` is functools.cached_property as the module offers it.
bool is_cached_property_maker(const Value& v);

} // namespace quorvane::eval::modules::functools
