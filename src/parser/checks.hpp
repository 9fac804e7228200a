// The rules CPython's compiler enforces on trees that parse: control flow outside its
// construct, misplaced starred expressions, repeated names in one definition or call.
#pragma once

#include <optional>

#include "parser/ast.hpp"
#include "runtime/interpreter_error.hpp"

namespace quorvane::parser {

struct ScopeTable;

// The SyntaxError of the first rule `tree` breaks (or the memory-limit error of a stack
// segment the walk needed and was refused), or none when it breaks none. The
// declaration rules the symbol table applies come first, as CPython builds its symbol table
// before it compiles; the table is left in `scopes`. The future features the module imports
// are recorded in the tree. `source` is the tree's text, for the error's character column.
std::optional<error::InterpreterError> check_compile_rules(ast::Tree& tree, SymbolTable& symbols,
                                                           ScopeTable& scopes,
                                                           std::string_view source);

} // namespace quorvane::parser
