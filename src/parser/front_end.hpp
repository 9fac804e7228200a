// The source front end's parse: the parser, CPython's compile-time rules, then private-name
// rewriting. Every tree the evaluator runs comes from here.
#pragma once

#include <string_view>

#include "parser/parser.hpp"

namespace quorvane::parser {

// Parses `source` as the module "<interpreter>" and rewrites class-private names.
ParseResult parse(std::string_view source, SymbolTable& symbols);

} // namespace quorvane::parser
