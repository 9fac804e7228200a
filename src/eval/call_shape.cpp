/*
 * Builds the flag byte of a call node from the decoded slot of its callee name and from its
 * positional arguments.
 */
#include "eval/call_shape.hpp"

#include "eval/code.hpp"
#include "parser/ast.hpp"
#include "runtime/symbol_names.hpp"

namespace quorvane::eval {

std::uint8_t call_shape_of(const ast::Call* c, const SymbolTable& symbols) {
    // Set in every result, so a computed shape is never 0, even when no other flag applies.
    std::uint8_t shape = SHAPE_KNOWN;
    if (c->func->kind == ast::ExprKind::Name) {
        shape |= SHAPE_NAMED;
        const auto* n = c->func->as<ast::Name>();
        const NameKind kind = NameRef::decode(n->slot).kind;
        if (c->args.empty() && c->keywords.empty() && n->id == SYM_super &&
            kind == NameKind::Global)
            shape |= SHAPE_SUPER;
        // The bare name `__import__` reaches the builtin although the name itself is blocked.
        if (kind == NameKind::Blocked && symbols.text(n->id) == "__import__") shape |= SHAPE_IMPORT;
    }
    // Keywords do not count against SHAPE_SMALL: f(a, b, k=1) is small, while f(*a) is not.
    bool small = c->args.size <= 6;
    for (const ast::Expr* e : c->args) small = small && e->kind != ast::ExprKind::Starred;
    if (small) shape |= SHAPE_SMALL;
    return shape;
}

} // namespace quorvane::eval
