// Calls of the common shape: a bare name or `receiver.name` called with at most six positional
// arguments, none starred, and at most four `name=value` keywords (the parser refuses repeated
// names). The callee and the arguments are compiled nodes; the
// arguments are built in place. Other calls, and every call of a run with tools (whose names a
// call reaches first), go through the tree-walker's call.
#include <vector>

#include "eval/attribute_cache.hpp"
#include "eval/compiled/nodes.hpp"
#include "eval/functions/call.hpp"
#include "eval/functions/method_dispatch.hpp"
#include "runtime/symbol_names.hpp"
#include "tools/registry.hpp"
#include "tools/resolver.hpp"

namespace quorvane::eval::compiled {

using namespace ast;

namespace {

constexpr std::uint32_t MAX_ARGUMENTS = 6;
constexpr std::uint32_t MAX_KEYWORDS = 4;

// The receiver of a method, the positional arguments and the keywords, in place; only the
// slots filled are made and destroyed.
class Arguments {
public:
    Arguments() = default;
    Arguments(const Arguments&) = delete;
    Arguments& operator=(const Arguments&) = delete;
    ~Arguments() {
        std::destroy_n(data(), count_);
        std::destroy_n(keywords(), keyword_count_);
    }
    void push(Value v) { new (data() + count_++) Value(std::move(v)); }
    void push_keyword(Symbol name, Value v) {
        new (keywords() + keyword_count_++) Kwarg{name, std::move(v)};
    }
    Args args() const { return Args{{data(), count_}, {keywords(), keyword_count_}}; }

private:
    Value* data() { return reinterpret_cast<Value*>(raw_); }
    const Value* data() const { return reinterpret_cast<const Value*>(raw_); }
    Kwarg* keywords() { return reinterpret_cast<Kwarg*>(raw_keywords_); }
    const Kwarg* keywords() const { return reinterpret_cast<const Kwarg*>(raw_keywords_); }

    alignas(Value) unsigned char raw_[(MAX_ARGUMENTS + 1) * sizeof(Value)];
    alignas(Kwarg) unsigned char raw_keywords_[MAX_KEYWORDS * sizeof(Kwarg)];
    std::size_t count_ = 0;
    std::size_t keyword_count_ = 0;
};

bool has_tools(const state::InterpreterState& s) {
    return s.run_tools && !s.run_tools->empty();
}

// The positional arguments, then the keywords, in the order written; `kids` holds the nodes of
// both, the keywords' last.
Result<void> push_arguments(Frame& f, const ENode& n, Arguments& out) {
    const Call* c = n.expr->as<Call>();
    for (std::uint32_t i = 0; i < c->args.size; ++i) out.push(QV_TRY(run(f, n.kids[i])));
    for (std::uint32_t i = c->args.size; i < n.count; ++i)
        out.push_keyword(c->keywords[i - c->args.size]->arg, QV_TRY(run(f, n.kids[i])));
    return {};
}

// A user function needs no stack check of its own: its body checks at its first nested
// evaluation, as the call resets the nesting count.
Result<Value> invoke(state::InterpreterState& s, const Value& callee, const Args& args) {
    if (callee.is(Kind::Function) || callee.is(Kind::Lambda))
        return functions::call_function(s, *callee.as<value::FunctionObject>(), args);
    return functions::call_value(callee, args);
}

Result<Value> call_named(Frame& f, const ENode& n) {
    state::InterpreterState& s = *f.state;
    if (has_tools(s)) [[unlikely]]
        return eval_expr(f, n.expr);
    return nested(f, [&]() -> Result<Value> {
        Value callee = QV_TRY(run(f, n.left));
        Arguments arguments;
        QV_TRY(push_arguments(f, n, arguments));
        return invoke(s, callee, arguments.args());
    });
}

// `receiver.name(...)`: a builtin value's method from its table; a method of an instance's
// class with the instance as first argument, as the bound method would pass it; else the
// attribute, called. The attribute is charged as its node, entering no nesting level.
Result<Value> call_method(Frame& f, const ENode& n) {
    state::InterpreterState& s = *f.state;
    if (has_tools(s)) [[unlikely]]
        return eval_expr(f, n.expr);
    return nested(f, [&]() -> Result<Value> {
        const Attribute* a = n.expr->as<Call>()->func->as<Attribute>();
        QV_TRY(s.increment_ops());
        Value receiver = QV_TRY(tools::resolve(QV_TRY(run(f, n.left))));
        Arguments arguments;
        if (functions::has_kind_methods(receiver)) {
            if (functions::MethodFn method = functions::find_method(receiver.kind(), a->attr)) {
                QV_TRY(push_arguments(f, n, arguments));
                return method(receiver, arguments.args());
            }
        }
        Value callee;
        if (const Value* fn = site_plain_method(receiver, a)) {
            callee = *fn;
            arguments.push(std::move(receiver));
        } else {
            callee = QV_TRY(site_get_attribute(receiver, a));
        }
        QV_TRY(push_arguments(f, n, arguments));
        return invoke(s, callee, arguments.args());
    });
}

bool plain_arguments(const Call* c) {
    if (c->keywords.size > MAX_KEYWORDS || c->args.size > MAX_ARGUMENTS) return false;
    for (const Expr* e : c->args)
        if (e->kind == ExprKind::Starred) return false;
    for (const Keyword* k : c->keywords)
        if (!k->has_arg) return false;
    return true;
}

} // namespace

const ENode* compile_call(Compiler& c, const Call* call) {
    if (!plain_arguments(call)) return walked_expr(c, call);
    const Expr* fn = call->func;
    ExprFn handler = nullptr;
    const Expr* callee = nullptr;
    if (fn->kind == ExprKind::Name) {
        const Name* name = fn->as<Name>();
        const NameKind kind = NameRef::decode(name->slot).kind;
        // super() needs the calling frame: the tree-walker's call makes it.
        if ((kind == NameKind::Local || kind == NameKind::Global) &&
            !(name->id == SYM_super && call->args.empty())) {
            handler = call_named;
            callee = fn;
        }
    } else if (fn->kind == ExprKind::Attribute) {
        const Expr* receiver = fn->as<Attribute>()->value;
        // A refused name before the dot may name an imported module: the tree-walker decides.
        if (receiver->kind != ExprKind::Name ||
            NameRef::decode(receiver->as<Name>()->slot).kind != NameKind::Blocked) {
            handler = call_method;
            callee = receiver;
        }
    }
    if (!handler) return walked_expr(c, call);
    const ENode* target = c.expr(callee);
    std::vector<Expr*> operands(call->args.begin(), call->args.end());
    for (const Keyword* k : call->keywords) operands.push_back(k->value);
    const ENode* const* args =
        c.list(Span<Expr*>{operands.data(), static_cast<std::uint32_t>(operands.size())});
    ENode& n = c.expr_node(handler, call);
    n.left = target;
    n.kids = args;
    n.count = static_cast<std::uint32_t>(operands.size());
    return &n;
}

} // namespace quorvane::eval::compiled
