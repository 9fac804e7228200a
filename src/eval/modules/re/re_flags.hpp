// The re module's flag constants: members of `re.RegexFlag`, an IntFlag written in the
// sandboxed language, so they compare, combine and index as ints and print as re.NAME.
#pragma once

#include <optional>
#include <string_view>

#include "objects/error.hpp"

namespace quorvane::eval::modules::re {

// `re.RegexFlag` for "RegexFlag", the member for a flag name ("I", "IGNORECASE", "NOFLAG"),
// or nothing for any other name.
Result<std::optional<Value>> re_flag(std::string_view name);

} // namespace quorvane::eval::modules::re
