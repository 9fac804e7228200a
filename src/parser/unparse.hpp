// The default-expression printer: the source text of a parameter default, for the state
// snapshot. The text parses back to the same expression, so importing a snapshot evaluates the
// same default the definition did.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "objects/error.hpp"
#include "parser/arena.hpp"

namespace quorvane {
class SymbolTable;
namespace ast {
struct Expr;
struct Comprehension;
} // namespace ast
namespace value {
struct FunctionObject;
} // namespace value
} // namespace quorvane

namespace quorvane::eval::functions {

// The text of `e`. Walrus, await, yield and yield from, which a snapshot could not evaluate
// again outside their function, are refused with a TypeError.
Result<std::string> unparse_expr(const ast::Expr* e, const SymbolTable& symbols);
// The text CPython keeps for an annotation under `from __future__ import annotations`: no
// parentheses but those precedence needs.
Result<std::string> unparse_annotation(const ast::Expr* e, const SymbolTable& symbols);
// The clauses of a comprehension: "for T in I if C ...", "async for" where written so.
Result<std::string> unparse_comprehensions(ast::Span<ast::Comprehension*> clauses,
                                           const SymbolTable& symbols);

// The texts of a function's defaults: one per positional default, for the last positional
// parameters, and one per keyword-only parameter (nothing where it has no default).
struct DefaultTexts {
    std::vector<std::string> positional;
    std::vector<std::optional<std::string>> keyword_only;
};
Result<DefaultTexts> default_texts(const value::FunctionObject& fn, const SymbolTable& symbols);

} // namespace quorvane::eval::functions
