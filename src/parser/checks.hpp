// The rules CPython's compiler enforces on trees that parse: control flow outside its
// construct, misplaced starred expressions, repeated names in one definition or call.
#pragma once

#include <string>

#include "parser/ast.hpp"

namespace quorvane::parser {

// The SyntaxError text of the first rule `tree` breaks, or empty when it breaks none. The
// declaration rules of check_scope_rules come first, as CPython builds its symbol table
// before it compiles. The future features the module imports are recorded in the tree.
std::string check_compile_rules(ast::Tree& tree, const SymbolTable& symbols);

// `global` and `nonlocal` declarations: misplaced, on parameters or annotated names, or
// (`nonlocal`) without a binding in an enclosing function.
std::string check_scope_rules(const ast::Tree& tree, const SymbolTable& symbols);

} // namespace quorvane::parser
