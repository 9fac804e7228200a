// The rules CPython's compiler enforces on trees that parse: control flow outside its
// construct, misplaced starred expressions, repeated names in one definition or call.
#pragma once

#include <string>

#include "parser/ast.hpp"

namespace quorvane::parser {

struct ScopeTable;

// The SyntaxError text of the first rule `tree` breaks, or empty when it breaks none. The
// declaration rules the symbol table applies come first, as CPython builds its symbol table
// before it compiles; the table is left in `scopes`. The future features the module imports
// are recorded in the tree.
std::string check_compile_rules(ast::Tree& tree, SymbolTable& symbols, ScopeTable& scopes);

} // namespace quorvane::parser
