// The items of array.array: every stored item is checked against its array's type code first,
// with CPython's texts, whichever way it is stored (a method, an index or a slice).
#pragma once

#include "objects/error.hpp"

namespace quorvane::types {

// The item as an array of type code `code` stores it (an int or bool as a float for 'f' and
// 'd'), or the TypeError or OverflowError CPython gives for it.
Result<Value> array_item(char code, const Value& v);

// A 'u' array holds any 32-bit code unit, as CPython's does (byteswap and frombytes make units
// that are no character): such a unit is kept as an int. Read out of the array (an index,
// iteration, tolist, pop) it fails as chr() of it would.
Result<Value> array_read(char code, const Value& item);
// ValueError "character U+{} is not in range [U+0000; U+10ffff]": the text of a 'u' array with
// a unit that is no character.
EvalError not_a_character(std::uint64_t unit);

} // namespace quorvane::types
