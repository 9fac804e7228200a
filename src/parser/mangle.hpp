// Private-name rewriting: inside a class statement, identifiers written `__name` (not ending
// in `__`) become `_Class__name`, as CPython's compiler rewrites them.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "parser/ast.hpp"
#include "parser/deeper.hpp"

namespace quorvane::mangle {

struct PrivateNameMangler {
    SymbolTable& symbols;
    // The enclosing class names, innermost last, each without its leading underscores.
    std::vector<std::string> class_stack;
    parser::StackRefusal refusal;
};

// Rewrites every statement of a module in place; false when a stack segment the walk needed
// was refused, noted in `refusal` (the tree is then only partly rewritten).
bool mangle_private_names(ast::Span<ast::Stmt*> body, SymbolTable& symbols,
                          parser::StackRefusal& refusal);

void mangle_ident(PrivateNameMangler& m, Symbol& ident);

// The part of a class name private names are rewritten with: the name without its leading
// underscores (empty for a name of underscores only, which rewrites nothing).
std::string_view private_prefix(std::string_view class_name);
// `text` as written inside a class whose private prefix is `class_name`: `_A__x` for `__x`.
std::string mangled_name(std::string_view class_name, std::string_view text);
// The symbol of `s` as written inside a class whose private prefix is `class_name`.
Symbol mangled_symbol(SymbolTable& symbols, std::string_view class_name, Symbol s);
ast::Stmt* fold_stmt_inner(PrivateNameMangler& m, ast::Stmt* s);
ast::Expr* fold_expr(PrivateNameMangler& m, ast::Expr* e);

} // namespace quorvane::mangle
