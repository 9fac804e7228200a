// Calls of the common shape: a bare name, `receiver.name` or `super().name` called with at most
// six positional arguments, none starred, and at most four `name=value` keywords (the parser
// refuses repeated names). The callee and the arguments are compiled nodes; the
// arguments are built in place. Other calls, and every call of a run with tools (whose names a
// call reaches first), go through the tree-walker's call.
#include <vector>

#include "eval/attribute_cache.hpp"
#include "eval/compiled/nodes.hpp"
#include "eval/functions/call.hpp"
#include "eval/functions/method_dispatch.hpp"
#include "eval/internal.hpp"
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

bool leaf_arguments(const ENode& n) {
    for (std::uint32_t i = 0; i < n.count; ++i)
        if (n.kids[i]->leaf == Leaf::Other) return false;
    return true;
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
    return nested(
        f, QV_NODE_BODY {
            Value callee = QV_TRY(run(f, n.left));
            Arguments arguments;
            QV_TRY(push_arguments(f, n, arguments));
            return invoke(s, callee, arguments.args());
        });
}

// `receiver.name(...)`: a builtin value's method from its table; a method of an instance's
// class with the instance as first argument, as the bound method would pass it; the method of
// the builtin value an instance extends; else the attribute, called. The attribute is charged as
// its node, entering no nesting level.
Result<Value> call_method(Frame& f, const ENode& n) {
    state::InterpreterState& s = *f.state;
    if (has_tools(s)) [[unlikely]]
        return eval_expr(f, n.expr);
    return nested(
        f, QV_NODE_BODY {
            const Attribute* a = n.expr->as<Call>()->func->as<Attribute>();
            QV_TRY(s.increment_ops());
            // Arguments that are no leaves may rebind the receiver's name (:=): it is held then.
            Value held;
            const Value* read = QV_TRY(read_operand(f, n.left, held, leaf_arguments(n)));
            Arguments arguments;
            if (functions::has_kind_methods(*read)) {
                if (functions::MethodFn method = functions::find_method(read->kind(), a->attr)) {
                    QV_TRY(push_arguments(f, n, arguments));
                    return method(*read, arguments.args());
                }
            }
            Value receiver = read == &held ? std::move(held) : *read;
            Value callee;
            if (const Value* fn = site_plain_method(receiver, a)) {
                callee = *fn;
                arguments.push(std::move(receiver));
            } else if (site_body_method(receiver, a)) {
                // The method of the builtin value the instance extends, as its bound method runs.
                QV_TRY(push_arguments(f, n, arguments));
                return functions::call_method(receiver, a->attr, arguments.args());
            } else {
                callee = QV_TRY(site_get_attribute(receiver, a));
            }
            QV_TRY(push_arguments(f, n, arguments));
            return invoke(s, callee, arguments.args());
        });
}

// `super().name(...)` in a method: the function found after the defining class runs with the
// method's first argument prepended, with no super object made; else the super object's
// attribute, called. The attribute and the super() call are charged as their nodes. A module
// variable named super, or the nesting limit reached, leaves the call to the tree-walker, which
// then calls what the name holds or fails as the super() call nests.
Result<Value> call_super(Frame& f, const ENode& n) {
    state::InterpreterState& s = *f.state;
    if (has_tools(s)) [[unlikely]]
        return eval_expr(f, n.expr);
    return nested(
        f, QV_NODE_BODY {
            const Call* c = n.expr->as<Call>();
            if (globals_of(f).find(SYM_super) || s.nesting_depth >= s.limits.max_recursion_depth)
                [[unlikely]]
                return eval_call(f, c);
            const Attribute* a = c->func->as<Attribute>();
            QV_TRY(s.increment_ops());
            QV_TRY(s.increment_ops());
            Arguments arguments;
            Value receiver;
            Value callee;
            if (const Value* fn = super_plain_method(f, a->attr, receiver)) {
                callee = *fn;
                arguments.push(std::move(receiver));
            } else {
                receiver = QV_TRY(eval_super(f));
                callee = QV_TRY(site_get_attribute(receiver, a));
            }
            QV_TRY(push_arguments(f, n, arguments));
            return invoke(s, callee, arguments.args());
        });
}

// `super()` with no arguments, the name not rebound in the function.
bool is_zero_argument_super(const Expr* e) {
    if (e->kind != ExprKind::Call) return false;
    const Call* c = e->as<Call>();
    if (c->func->kind != ExprKind::Name || !c->args.empty() || !c->keywords.empty()) return false;
    const Name* name = c->func->as<Name>();
    return name->id == SYM_super && NameRef::decode(name->slot).kind == NameKind::Global;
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
        if (is_zero_argument_super(receiver)) {
            handler = call_super;
        } else if (receiver->kind != ExprKind::Name ||
                   NameRef::decode(receiver->as<Name>()->slot).kind != NameKind::Blocked) {
            // A refused name before the dot may name an imported module: the tree-walker
            // decides.
            handler = call_method;
            callee = receiver;
        }
    }
    if (!handler) return walked_expr(c, call);
    const ENode* target = callee ? c.expr(callee) : nullptr;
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
