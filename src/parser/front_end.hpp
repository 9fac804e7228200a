// The source front end's parse: the parser, CPython's compile-time rules with the symbol
// table, then private-name rewriting. Every tree the evaluator runs comes from here.
#pragma once

#include <expected>
#include <memory>
#include <span>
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

// parse_module of `source` placed, as its tree and without a change to its text, in the body
// of a function whose parameters are `cells`, so that its definitions read those names as
// closure cells; inside a class statement named `class_name` within that function when it is
// not empty, so that its private names are rewritten as they were there. The module's body is
// then that one function.
std::expected<ParsedModule, error::InterpreterError>
parse_module_enclosed(std::string_view source, SymbolTable& symbols, std::span<const Symbol> cells,
                      std::string_view class_name);

// The tree of parse_module alone.
ParseResult parse(std::string_view source, SymbolTable& symbols);

} // namespace quorvane::parser
