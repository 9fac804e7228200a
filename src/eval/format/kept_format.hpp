// A replacement field's constant format text, parsed once for the kind of value it formats:
// an f-string field in a loop formats each value without reading that text again.
#pragma once

#include <string>
#include <string_view>

#include "eval/format/mini_language.hpp"
#include "objects/value.hpp"

namespace quorvane::eval::format {

struct KeptFormat {
    std::string_view text;  // never empty
    Kind kind = Kind::None; // the kind of value `parsed` was made for; None before the first
    FormatSpec parsed;
};

// Appends `v` formatted as format_value(v, kept.text) formats it: an int, float or str by the
// format parsed for its kind (parsed anew when the kind changes), other values by format_value
// itself.
Result<void> append_kept(std::string& out, const Value& v, KeptFormat& kept);

} // namespace quorvane::eval::format
