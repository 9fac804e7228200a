// The source front end's parse: the parser, CPython's compile-time rules with the symbol
// table, then private-name rewriting. Every tree the evaluator runs comes from here.
#pragma once

#include <expected>
#include <memory>
#include <string_view>

#include "parser/parser.hpp"
#include "parser/symtable.hpp"

namespace quorvane::parser {

// A module as the evaluator's scope layout takes it: the rewritten tree and its symbol table.
struct ParsedModule {
    std::shared_ptr<ast::Tree> tree;
    ScopeTable scopes;
};

// Parses `source` as the module "<interpreter>" and rewrites class-private names.
std::expected<ParsedModule, error::InterpreterError> parse_module(std::string_view source,
                                                                  SymbolTable& symbols);

// The tree of parse_module alone.
ParseResult parse(std::string_view source, SymbolTable& symbols);

} // namespace quorvane::parser
