// security/: the names and attributes sandboxed code may not use. It includes only text/.
//
// The fixed lists of names and attributes that sandboxed code may never reach.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace quorvane::security {

// How a checked name is being used; it selects the refusal text.
enum class NameContext : std::uint8_t { Access = 0, FunctionName = 1, Assignment = 2 };

// False for the 13 blocked variable names ("eval", "open", "os", ...).
bool is_name_allowed(std::string_view name);

// False for the 11 blocked attribute names ("__class__", "__dict__", ...).
bool is_attribute_allowed(std::string_view name);

// The SecurityError text for a blocked name used in `context`.
std::string name_refusal(NameContext context, std::string_view name);

// The SecurityError text for a blocked attribute.
std::string attribute_refusal(std::string_view name);

} // namespace quorvane::security
