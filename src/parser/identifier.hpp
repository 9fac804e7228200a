// Unicode identifiers: which code points may start or continue one, and the NFKC form under
// which Python interns them (`ｅｖａｌ` is the name `eval`).
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace quorvane::parser {

bool is_xid_start(char32_t cp);
bool is_xid_continue(char32_t cp);

// Appends the NFKC normalisation of `text` (valid UTF-8) to `out`.
void nfkc_normalize(std::string_view text, std::string& out);

// Decodes the UTF-8 sequence at `text[i]`; returns its length, or 0 when it is malformed.
int decode_utf8(std::string_view text, std::size_t i, char32_t& cp);

// Appends `cp` in UTF-8; surrogates get their 3-byte generalized form.
void append_utf8(std::string& out, char32_t cp);

} // namespace quorvane::parser
