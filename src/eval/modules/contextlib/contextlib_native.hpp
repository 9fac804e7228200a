// The methods of contextlib's library classes that every with statement over them calls, in
// C++: _GeneratorContextManager's __init__, __enter__ and __exit__ (what @contextmanager
// makes) and suppress's __exit__.
#pragma once

#include <string_view>

#include "objects/value.hpp"

namespace quorvane::eval::modules::contextlib {

// Gives the library class `cls`, named `name`, its methods in C++ when it has some.
void install_contextlib_methods(std::string_view name, const Value& cls);

} // namespace quorvane::eval::modules::contextlib
