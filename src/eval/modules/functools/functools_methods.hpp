// functools.partialmethod and functools.singledispatchmethod (descriptors), recursive_repr,
// get_cache_token, and the decorators whose CPython values are Python functions (wraps,
// update_wrapper, lru_cache): written in the sandboxed language.
#pragma once

#include <optional>
#include <string_view>

#include "objects/error.hpp"

namespace quorvane::eval::modules::functools {

// The class or function of that name, or nothing for another name. `apply_wrapper(wrapper,
// wrapped)` does update_wrapper's work; `make_cache(function, maxsize, typed, decorated=False)`
// makes a cache wrapper.
Result<std::optional<Value>>
functools_method_class(std::string_view name, const Value& apply_wrapper, const Value& make_cache);

} // namespace quorvane::eval::modules::functools
