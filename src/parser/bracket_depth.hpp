// A cheap scan that refuses absurd bracket nesting before the parser sees the text.
#pragma once

#include <string_view>

namespace quorvane::interpreter {

// True when the nesting of (, [ and { outside strings and comments exceeds `limit`.
// Quotes open and close strings one character at a time (no prefixes, no triple quotes) and
// closing brackets are counted without pairing; the scan only has to be cheap and safe.
bool bracket_depth_exceeds(std::string_view text, unsigned limit);

} // namespace quorvane::interpreter
