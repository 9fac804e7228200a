// The text by which a typing union or Literal compares: its members sorted and without
// repeats, since `Union[int, str] == Union[str, int]` and `Literal[1, 2] == Literal[2, 1, 1]`.
#pragma once

#include <string>
#include <string_view>

namespace quorvane::value {

// For "typing.Union[...]" and "typing.Literal[...]", the same with its members sorted and
// unique; any other text as it is.
std::string union_key(std::string_view text);

} // namespace quorvane::value
