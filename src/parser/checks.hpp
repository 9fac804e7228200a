// The rules CPython's compiler enforces on trees that parse: control flow outside its
// construct, misplaced starred expressions, repeated names in one definition or call.
#pragma once

#include <string>

#include "parser/ast.hpp"

namespace quorvane::parser {

// The SyntaxError text of the first rule `tree` breaks, or empty when it breaks none.
std::string check_compile_rules(const ast::Tree& tree, const SymbolTable& symbols);

} // namespace quorvane::parser
