// Reads annotation and alias texts such as "list[C]", "typing.Optional[__main__.C]" or
// "int | None" by walking their expression tree: only the node shapes type expressions use are
// evaluated, so no text can call anything or bind a name. A type variable written ~T, +T or -T
// is the script's variable T when that is the same type variable, else a new one.
#include "eval/typing/generic_alias_text.hpp"

#include "eval/classes/class_lookup.hpp"
#include "eval/eval.hpp"
#include "eval/exceptions/exception_syntax_error.hpp"
#include "eval/functions/builtins.hpp"
#include "eval/functions/call.hpp"
#include "eval/internal.hpp"
#include "eval/modules/module.hpp"
#include "eval/operators.hpp"
#include "objects/class_object.hpp"
#include "objects/cycle.hpp"
#include "objects/dict_body.hpp"
#include "objects/exception_value.hpp"
#include "objects/list_body.hpp"
#include "objects/str_object.hpp"
#include "objects/tuple.hpp"
#include "parser/bracket_depth.hpp"
#include "parser/parser.hpp"
#include "runtime/interpreter.hpp"
#include "runtime/stack.hpp"
#include "runtime/state.hpp"
#include "security/validator.hpp"
#include "text/fill.hpp"
#include "text/value_text.hpp"

namespace quorvane::eval::typing {

namespace {

// Walks `namespaces` in order and the first hit wins: a None entry means the script's own
// variables, a class its own dict, a dict its string keys, and other kinds are passed over.
// Builtins come last, so any namespace can shadow them; a name found nowhere is a NameError.
Result<Value> lookup(Symbol name, std::span<const Value> namespaces) {
    state::InterpreterState& s = state::current();
    const std::string_view text = s.symbols.text(name);
    // Tested before any search, so a refused name gives the same SecurityError whether or not it
    // is defined.
    if (!security::is_name_allowed(text))
        return fail(EvalError::error(error::ErrorKind::SecurityError,
                                     security::name_refusal(security::NameContext::Access, text)));
    for (const Value& ns : namespaces) {
        if (ns.is_none()) {
            if (const Value* v = s.variables.find(name)) return *v;
            continue;
        }
        if (ns.is(Kind::Class)) {
            if (const Value* v = ns.as<value::ClassObject>()->dict.find(name)) return *v;
            continue;
        }
        if (!ns.is(Kind::Dict)) continue;
        // Script dicts are keyed by values, not symbols, so the name has to become a str before
        // the search.
        const Value key = QV_TRY(value::make_str(text));
        if (const value::DictEntry* e = QV_TRY(value::dict_find(*value::dict_body(ns), key)))
            return e->value;
    }
    const Value builtin = functions::builtin_value(text);
    // builtin_value answers None for an unknown name, so the name `None` itself must be let
    // through here or it would end as a NameError.
    if (!builtin.is_none() || text == "None") return builtin;
    return value::raise_error(Exc::NameError, fill("name '{}' is not defined", text));
}

// The type variable `name` of the variance its text's sign gives.
Result<Value> type_variable(ast::UnaryOpKind sign, Symbol name) {
    state::InterpreterState& s = state::current();
    const char mark = sign == ast::UnaryOpKind::Invert ? '~'
                      : sign == ast::UnaryOpKind::UAdd ? '+'
                                                       : '-';
    // The signed form is compared with a TypeVar's repr: name T with UAdd gives "+T". The caller
    // keeps `not` out, which would otherwise fall into the '-' branch.
    const std::string text = fill("{}{}", mark, s.symbols.text(name));
    const Value type_var = QV_TRY(
        modules::module_member(modules::module_value(*modules::find_module("typing")), "TypeVar"));
    if (const Value* v = s.variables.find(name)) {
        // The class checks come before repr, so an unrelated script object that happens to be
        // named T never has its repr run. A covariant T has the repr "+T", so the text "~T" does
        // not match it and gets a new type variable.
        if (v->is(Kind::Instance) && type_var.is(Kind::Class) &&
            classes::is_subclass_of(v->as<value::InstanceObject>()->cls, type_var) &&
            QV_TRY(value::repr(*v)) == text)
            return *v;
    }
    const Value label = QV_TRY(value::make_str(s.symbols.text(name)));
    // Stays empty for '~', which makes an invariant type variable.
    std::vector<Kwarg> variance;
    if (mark == '+') variance.push_back({s.symbols.intern("covariant"), Value::from_bool(true)});
    if (mark == '-')
        variance.push_back({s.symbols.intern("contravariant"), Value::from_bool(true)});
    return functions::call_value(type_var, Args{std::span<const Value>(&label, 1), variance});
}

Result<std::vector<Value>> evaluate_all(ast::Span<ast::Expr*> elts,
                                        std::span<const Value> namespaces);
Result<Value> evaluate_node(const ast::Expr* e, std::span<const Value> namespaces);

// Children of a node come back through here rather than straight to evaluate_node, so every
// nesting level is counted and gets its stack check. The guard must live until the node is done; a
// tree too deep ends as a RecursionError.
Result<Value> evaluate(const ast::Expr* e, std::span<const Value> namespaces) {
    cycle::DepthGuard depth;
    if (!depth.ok())
        return value::raise_error(Exc::RecursionError, "maximum recursion depth exceeded");
    return grow_stack([&] { return evaluate_node(e, namespaces); });
}

// A `break` inside a case leads to the refusal at the end, the same one that calls, lambdas and
// other unlisted nodes get.
Result<Value> evaluate_node(const ast::Expr* e, std::span<const Value> namespaces) {
    switch (e->kind) {
    case ast::ExprKind::Constant: return constant_value(e->as<ast::Constant>());
    case ast::ExprKind::Name: return lookup(e->as<ast::Name>()->id, namespaces);
    case ast::ExprKind::Attribute: {
        const auto* a = e->as<ast::Attribute>();
        // The script's own classes are written __main__.C in alias texts.
        if (a->value->kind == ast::ExprKind::Name &&
            state::current().symbols.text(a->value->as<ast::Name>()->id) == "__main__") {
            // The single None entry limits the search to script variables and then builtins, so a
            // C in the caller's namespaces cannot stand in for __main__.C.
            const Value script[] = {Value()};
            return lookup(a->attr, script);
        }
        return get_attribute(QV_TRY(evaluate(a->value, namespaces)), a->attr);
    }
    case ast::ExprKind::Subscript: {
        const auto* sub = e->as<ast::Subscript>();
        const Value container = QV_TRY(evaluate(sub->value, namespaces));
        // In "dict[str, int]" the slice is a Tuple node, so get_item receives the tuple (str,
        // int); in "list[int]" it receives int itself.
        return get_item(container, QV_TRY(evaluate(sub->slice, namespaces)));
    }
    case ast::ExprKind::Tuple:
        return value::make_tuple(QV_TRY(evaluate_all(e->as<ast::Tuple>()->elts, namespaces)));
    // Needed for parameter lists, as in "Callable[[int], str]".
    case ast::ExprKind::List:
        return value::make_list(QV_TRY(evaluate_all(e->as<ast::List>()->elts, namespaces)));
    case ast::ExprKind::UnaryOp: {
        const auto* u = e->as<ast::UnaryOp>();
        // A sign counts only directly before a name: "~T" passes, while "-1" has a Constant
        // operand and is refused.
        if (u->op == ast::UnaryOpKind::Not || u->operand->kind != ast::ExprKind::Name) break;
        return type_variable(u->op, u->operand->as<ast::Name>()->id);
    }
    case ast::ExprKind::BinOp: {
        const auto* b = e->as<ast::BinOp>();
        if (b->op != ast::Operator::BitOr) break;
        // Held in a local so that the left side is evaluated, and fails, first. "int | None | str"
        // arrives as (int | None) | str.
        const Value left = QV_TRY(evaluate(b->left, namespaces));
        return binary_op(b->op, left, QV_TRY(evaluate(b->right, namespaces)));
    }
    default: break;
    }
    return fail(not_supported("a type expression other than names, attributes, subscripts, "
                              "literals and '|'"));
}

Result<std::vector<Value>> evaluate_all(ast::Span<ast::Expr*> elts,
                                        std::span<const Value> namespaces) {
    std::vector<Value> out;
    out.reserve(elts.size);
    // The first element that fails ends the loop with its error, and the values gathered so far
    // are dropped.
    for (const ast::Expr* elt : elts) out.push_back(QV_TRY(evaluate(elt, namespaces)));
    return out;
}

} // namespace

namespace {

// `text` parsed as one expression, with the checks the front end makes of any source first;
// else the SyntaxError of a forward reference that is no expression.
Result<std::shared_ptr<ast::Tree>> parse_type_text(std::string_view text) {
    state::InterpreterState& s = state::current();
    if (text.size() > interpreter::MAX_SOURCE_BYTES)
        return fail(error::ErrorKind::SyntaxError,
                    fill("source exceeds the {}-byte limit", interpreter::MAX_SOURCE_BYTES));
    // Counted on the raw text, because the parser itself recurses on nested brackets and must not
    // be started on text that is too deep.
    if (interpreter::bracket_depth_exceeds(text, s.limits.max_recursion_depth))
        return fail(error::ErrorKind::SyntaxError, "expression nesting is too deep");
    // Parsing into the interpreter's own symbol table lets lookup use the tree's symbols directly
    // as keys for variables and class dicts.
    auto parsed = grow_stack([&] { return parser::parse_syntax(text, s.symbols); });
    // A stack segment the parse was refused is the memory limit's error, not the text's.
    if (!parsed && parsed.error().kind == error::ErrorKind::LimitExceeded)
        return fail(EvalError::error(std::move(parsed).error()));
    // Null for a failed parse, for empty text and for several statements such as "int; str". A
    // lone statement that is no expression, such as "x = 1", is caught by the kind test below, so
    // all of them share one error.
    const ast::Stmt* only = parsed && (*parsed)->body.size == 1 ? (*parsed)->body[0] : nullptr;
    if (!only || only->kind != ast::StmtKind::Expr) {
        // Made as SyntaxError(message) is, so that its msg, which its str shows, is set.
        const Value message =
            QV_TRY(value::make_str(fill("Forward reference must be an expression -- got {}",
                                        QV_TRY(value::repr(QV_TRY(value::make_str(text)))))));
        return fail(EvalError::raise(QV_TRY(
            exceptions::construct_syntax_error(exc_type_value(Exc::SyntaxError), {&message, 1}))));
    }
    return *std::move(parsed);
}

} // namespace

// Checks form only: "Missing[int]" passes even if Missing is defined nowhere, since no name is
// looked up.
Result<void> check_type_text(std::string_view text) {
    QV_TRY(parse_type_text(text));
    return {};
}

Result<Value> evaluate_type_text(std::string_view text, std::span<const Value> namespaces) {
    // Keeps the tree alive while evaluate walks raw pointers into it.
    const std::shared_ptr<ast::Tree> tree = QV_TRY(parse_type_text(text));
    // The index and the cast hold because parse_type_text succeeds only for a body of exactly one
    // expression statement.
    return evaluate(static_cast<const ast::ExprStmt*>(tree->body[0])->value, namespaces);
}

} // namespace quorvane::eval::typing
