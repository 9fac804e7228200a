// parser/: source to syntax tree: tokenizer, parser, the symbol table, the compile-time
// checks, private-name mangling, the bracket scan and the tree printer. It may include text/,
// runtime/ (symbols) and objects/ headers, never eval/.
//
// The Python parser: source text to a syntax tree, without private-name rewriting (the host's
// own tree is never rewritten; `parse` of front_end.hpp adds the rewriting).
#pragma once

#include <expected>
#include <memory>
#include <string_view>

#include "parser/ast.hpp"
#include "runtime/interpreter_error.hpp"

namespace quorvane::parser {

struct ScopeTable;

using ParseResult = std::expected<std::shared_ptr<ast::Tree>, error::InterpreterError>;

// Parses `source` (UTF-8, an optional byte-order mark) as a module, accepting what Python's
// `ast.parse` accepts. Identifiers are interned in `symbols`. Failures are `SyntaxError`s
// whose text carries no position.
ParseResult parse_syntax(std::string_view source, SymbolTable& symbols);

// The SyntaxError `message` placed at the start of the node at `pos` in `source`.
error::InterpreterError syntax_error_at(std::string message, std::string_view source,
                                        const ast::Pos& pos);

// parse_syntax, then the rules CPython's compiler enforces on a tree that parses ('return'
// outside function, 'break' outside loop, ...), so no such tree reaches the evaluator. The
// symbol table of the tree is left in `scopes`.
ParseResult parse_without_mangling(std::string_view source, SymbolTable& symbols,
                                   ScopeTable& scopes);

} // namespace quorvane::parser
