// The tokenizer: turns the whole source text into tokens, with NEWLINE, INDENT and DEDENT
// computed as CPython's tokenizer does (tab stops of 8, implicit joining inside brackets).
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "parser/token.hpp"

namespace quorvane::parser {

struct TokenizeError {
    std::string message;
    std::uint32_t offset = 0; // the byte where tokenizing stopped
    // Where the error is reported: a 1-based line and character column (0 when the column is
    // unknown), as CPython's SyntaxError gives them.
    std::uint32_t line = 0;
    std::uint32_t column = 0;
    // The text ended inside brackets: the parser's own error stands when it is found on the
    // line the innermost bracket opened on, or before it.
    bool unclosed = false;
};

// Tokenizes `source` from byte `start` (past a byte-order mark) to its end. On failure returns
// false and fills `error`; `out` then holds the tokens before the failure.
bool tokenize(std::string_view source, std::size_t start, SymbolTable& symbols,
              std::vector<Token>& out, TokenizeError& error);

// Tokenizes the expression of an f-string replacement field: bytes [begin, end) of `source`,
// which start on line `line` whose first byte is at `line_start`. Line ends are ignored as
// inside brackets, and no NEWLINE, INDENT or DEDENT is produced.
bool tokenize_fragment(std::string_view source, std::size_t begin, std::size_t end,
                       std::uint32_t line, std::size_t line_start, SymbolTable& symbols,
                       std::vector<Token>& out, TokenizeError& error);

// Interns in `symbols` the names a tokenize of `source` interns, without making tokens: a lean
// scan for a source known to tokenize, which skips comments, strings and numbers and leaves out
// keywords. Only ASCII names are read; a non-ASCII one is left to the parse that meets it.
void intern_names(std::string_view source, SymbolTable& symbols);

} // namespace quorvane::parser
