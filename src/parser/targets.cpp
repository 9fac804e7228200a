// Assignment and deletion targets: an expression parsed in Load context becomes a target by
// changing its context, after checking that it can be one (CPython's texts for what cannot).
#include "parser/parser_impl.hpp"
#include "runtime/stack.hpp"
#include "runtime/symbol_names.hpp"
#include "text/fill.hpp"

namespace quorvane::parser {

using namespace ast;

// Gives the wording the error messages use for an expression, so assigning to `f()` reads "cannot
// assign to function call". The switch has no default; a kind without a case falls through to the
// "expression" at the end.
const char* expression_name(const Expr* e) {
    switch (e->kind) {
    case ExprKind::Attribute: return "attribute";
    case ExprKind::Subscript: return "subscript";
    case ExprKind::Starred: return "starred";
    case ExprKind::Name: return "name";
    case ExprKind::List: return "list";
    case ExprKind::Tuple: return "tuple";
    case ExprKind::Lambda: return "lambda";
    case ExprKind::Call: return "function call";
    case ExprKind::BoolOp:
    case ExprKind::BinOp:
    case ExprKind::UnaryOp: return "expression";
    case ExprKind::GeneratorExp: return "generator expression";
    case ExprKind::Yield:
    case ExprKind::YieldFrom: return "yield expression";
    case ExprKind::Await: return "await expression";
    case ExprKind::ListComp: return "list comprehension";
    case ExprKind::SetComp: return "set comprehension";
    case ExprKind::DictComp: return "dict comprehension";
    case ExprKind::Dict: return "dict literal";
    case ExprKind::Set: return "set display";
    case ExprKind::JoinedStr:
    case ExprKind::FormattedValue: return "f-string expression";
    case ExprKind::Constant:
        switch (e->as<Constant>()->value_kind) {
        case ConstantKind::None: return "None";
        case ConstantKind::True: return "True";
        case ConstantKind::False: return "False";
        case ConstantKind::Ellipsis: return "ellipsis";
        default: return "literal";
        }
    case ExprKind::Compare: return "comparison";
    case ExprKind::IfExp: return "conditional expression";
    case ExprKind::NamedExpr: return "named expression";
    case ExprKind::Slice: return "slice";
    }
    return "expression";
}

namespace {

// Stops at the first element that cannot be a target; the elements before it keep their new
// context.
bool set_elements(Parser& p, Span<Expr*> elts, ExprContext ctx) {
    for (Expr* e : elts) {
        if (!p.set_context(e, ctx)) return false;
    }
    return true;
}

} // namespace

// Changes the context of a target and, through set_elements and the Starred case, of the targets
// nested in it. A container's own context is set before its elements are checked, so after a false
// return the tree may be partly changed.
bool Parser::set_context(Expr* e, ExprContext ctx) {
    const char* verb = ctx == ExprContext::Del ? "cannot delete {}" : "cannot assign to {}";
    switch (e->kind) {
    case ExprKind::Name: {
        auto* n = e->as<Name>();
        if (n->id == SYM___debug__) return fail_at(fill(verb, "__debug__"), e->pos);
        n->ctx = ctx;
        return true;
    }
    case ExprKind::Attribute: {
        auto* a = e->as<Attribute>();
        // Deleting an attribute named __debug__ is let through while storing to one is refused;
        // the plain name __debug__ is refused for both.
        if (ctx != ExprContext::Del && a->attr == SYM___debug__)
            return fail_at(fill(verb, "__debug__"), e->pos);
        a->ctx = ctx;
        return true;
    }
    case ExprKind::Subscript: e->as<Subscript>()->ctx = ctx; return true;
    case ExprKind::Starred: {
        // Also reached for a starred element of a tuple or list, since set_elements comes back
        // through this method.
        if (ctx == ExprContext::Del) return fail_at(fill(verb, "starred"), e->pos);
        auto* s = e->as<Starred>();
        s->ctx = ctx;
        // The nesting in the source decides how deep this recursion goes, so each level is entered
        // through deeper, which is given refusal_.
        return deeper(refusal_, [&] { return set_context(s->value, ctx); });
    }
    case ExprKind::Tuple: {
        auto* t = e->as<Tuple>();
        t->ctx = ctx;
        return deeper(refusal_, [&] { return set_elements(*this, t->elts, ctx); });
    }
    case ExprKind::List: {
        auto* l = e->as<List>();
        l->ctx = ctx;
        return deeper(refusal_, [&] { return set_elements(*this, l->elts, ctx); });
    }
    default: return fail_at(fill(verb, expression_name(e)), e->pos);
    }
}

// Narrower than set_context: `a, b += 1` is refused as 'tuple' although a tuple can be assigned
// to. The three kinds let through still go to set_context, which sets the context and turns down
// __debug__.
bool Parser::check_aug_target(Expr* e) {
    switch (e->kind) {
    case ExprKind::Name:
    case ExprKind::Attribute:
    case ExprKind::Subscript: return set_context(e, ExprContext::Store);
    default:
        return fail_at(
            fill("'{}' is an illegal expression for augmented assignment", expression_name(e)),
            e->pos);
    }
}

} // namespace quorvane::parser
