// Compiling a function body's program: its statements and the nodes that lead to calls of
// names written out as steps, every other part compiled as the body's block compiles it.
#include "eval/compiled/program.hpp"

#include <algorithm>
#include <vector>

#include "eval/names.hpp"

namespace quorvane::eval::compiled {

using namespace ast;

namespace {

// Registers and steps past these leave a body to its block alone.
constexpr std::uint32_t MAX_REGISTERS = 256;
constexpr std::size_t MAX_STEPS = 1u << 16;
// Nodes and statements nested deeper than this below a statement of the body run as compiled,
// so that writing out the steps recurses no deeper than this, however deep the source nests.
constexpr std::uint32_t MAX_NESTING = 64;

bool leads_to_call(const Expr* e, std::uint32_t depth);

// `name(a, b, ...)` or `local.name(a, b, ...)` with positional arguments alone: the call a step
// makes. A name that reaches a builtin when the body is compiled calls no body, so its call is
// a step only when an argument leads to a call (`max(depth(l), depth(r))`); else its node,
// which knows each builtin, runs it.
bool call_of_name(const Expr* e, std::uint32_t depth) {
    if (e->kind != ExprKind::Call) return false;
    const Call* c = e->as<Call>();
    if (!c->keywords.empty() || std::any_of(c->args.begin(), c->args.end(), [](const Expr* a) {
            return a->kind == ExprKind::Starred;
        }))
        return false;
    if (c->func->kind == ExprKind::Attribute) {
        const Expr* object = c->func->as<Attribute>()->value;
        return object->kind == ExprKind::Name &&
               NameRef::decode(object->as<Name>()->slot).kind == NameKind::Local;
    }
    if (c->func->kind != ExprKind::Name) return false;
    const Name* callee = c->func->as<Name>();
    if (NameRef::decode(callee->slot).kind == NameKind::Global && names_builtin(callee->id))
        return std::any_of(c->args.begin(), c->args.end(),
                           [&](const Expr* a) { return leads_to_call(a, depth + 1); });
    return true;
}

// Whether `e`, `depth` levels below its statement, reaches a call through nodes that are steps
// of their own.
bool leads_to_call(const Expr* e, std::uint32_t depth) {
    if (depth >= MAX_NESTING) return false;
    switch (e->kind) {
    case ExprKind::Call: return call_of_name(e, depth);
    case ExprKind::BinOp:
        return leads_to_call(e->as<BinOp>()->left, depth + 1) ||
               leads_to_call(e->as<BinOp>()->right, depth + 1);
    case ExprKind::IfExp:
        return leads_to_call(e->as<IfExp>()->body, depth + 1) ||
               leads_to_call(e->as<IfExp>()->orelse, depth + 1);
    default: return false;
    }
}

// `name = value` into a local slot, stored as assign_local stores it.
bool local_store(const Assign* a) {
    if (a->targets.size != 1 || a->targets[0]->kind != ExprKind::Name) return false;
    const Name* n = a->targets[0]->as<Name>();
    return NameRef::decode(n->slot).kind == NameKind::Local && !is_protected_name(n->id);
}

bool has_steps(Span<Stmt*> block, std::uint32_t depth);

// Whether statement `s`, `depth` levels below the body, is written out as steps rather than
// run as one.
bool has_steps(const Stmt* s, std::uint32_t depth) {
    if (depth >= MAX_NESTING) return false;
    switch (s->kind) {
    case StmtKind::Return: {
        const Expr* v = s->as<Return>()->value;
        return v && leads_to_call(v, depth);
    }
    case StmtKind::Expr: return leads_to_call(s->as<ExprStmt>()->value, depth);
    case StmtKind::Assign:
        return local_store(s->as<Assign>()) && leads_to_call(s->as<Assign>()->value, depth);
    case StmtKind::If:
        return has_steps(s->as<If>()->body, depth + 1) || has_steps(s->as<If>()->orelse, depth + 1);
    default: return false;
    }
}

bool has_steps(Span<Stmt*> block, std::uint32_t depth) {
    return std::any_of(block.begin(), block.end(),
                       [&](const Stmt* s) { return has_steps(s, depth); });
}

// The steps that end an expression: its last, or the last of each branch of a conditional.
using Exits = std::vector<std::uint32_t>;

class ProgramCompiler {
public:
    explicit ProgramCompiler(Compiler& c) : c_(c) {}

    // The steps of `body`, the statements of which `compiled` are the block's nodes.
    void body(Span<Stmt*> body, const Block& compiled) {
        for (std::uint32_t i = 0; i < body.size; ++i) stmt(body[i], compiled.stmts[i], 0);
        emit({.code = Op::End});
    }

    const Program* program() {
        if (c_.refused() || too_deep_ || registers_ > MAX_REGISTERS || ops_.size() > MAX_STEPS)
            return nullptr;
        Op* ops = c_.array<Op>(ops_.size());
        std::copy(ops_.begin(), ops_.end(), ops);
        Program* p = c_.array<Program>(1);
        *p = Program{ops, static_cast<std::uint32_t>(ops_.size()), registers_};
        return p;
    }

private:
    std::uint32_t emit(Op op) {
        ops_.push_back(op);
        return static_cast<std::uint32_t>(ops_.size() - 1);
    }
    std::uint32_t here() const { return static_cast<std::uint32_t>(ops_.size()); }
    void use(std::uint32_t reg) { registers_ = std::max(registers_, reg + 1); }

    // Entered by a step of `enter`, then `body` or `orelse` as `test` holds or not, each
    // writing out its branch, joined after them.
    template <typename Body, typename Orelse>
    void branches(Op::Code enter, const Expr* test, const Stmt* s, Body&& body, Orelse&& orelse) {
        emit({.code = enter, .stmt = s});
        const std::uint32_t unless = emit({.code = Op::JumpUnless, .e = c_.expr(test), .stmt = s});
        body();
        const std::uint32_t skip = emit({.code = Op::Jump, .stmt = s});
        ops_[unless].target = here();
        orelse();
        ops_[skip].target = here();
    }

    void block(Span<Stmt*> body, std::uint32_t depth) {
        for (const Stmt* b : body) stmt(b, nullptr, depth);
    }

    // Statement `s`, `depth` levels below the body; `compiled` is its node when the block made
    // one, else null.
    void stmt(const Stmt* s, const SNode* compiled, std::uint32_t depth) {
        if (!has_steps(s, depth)) {
            emit({.code = Op::Exec, .s = compiled ? compiled : c_.stmt(s), .stmt = s});
            return;
        }
        Exits exits;
        switch (s->kind) {
        case StmtKind::Return:
            emit({.code = Op::Statement, .stmt = s});
            expr(s->as<Return>()->value, 0, s, exits, depth);
            emit({.code = Op::Return, .dst = 0, .stmt = s});
            return;
        case StmtKind::Expr:
            emit({.code = Op::Statement, .stmt = s});
            expr(s->as<ExprStmt>()->value, 0, s, exits, depth);
            emit({.code = Op::Drop, .dst = 0, .stmt = s});
            return;
        case StmtKind::Assign: {
            const Assign* a = s->as<Assign>();
            emit({.code = Op::Statement, .stmt = s});
            expr(a->value, 0, s, exits, depth);
            const std::uint32_t slot = NameRef::decode(a->targets[0]->as<Name>()->slot).index;
            emit({.code = Op::Store, .dst = 0, .target = slot, .stmt = s});
            return;
        }
        case StmtKind::If: {
            const If* i = s->as<If>();
            branches(
                Op::Compound, i->test, s, [&] { block(i->body, depth + 1); },
                [&] { block(i->orelse, depth + 1); });
            emit({.code = Op::Leave, .stmt = s});
            return;
        }
        default: return;
        }
    }

    // The value of `e` into register `dst`, the registers above it its temporaries: the steps
    // that end it (one for each way through it) into `exits`.
    void expr(const Expr* e, std::uint32_t dst, const Stmt* s, Exits& exits, std::uint32_t depth) {
        use(dst);
        const auto reg = static_cast<std::uint16_t>(dst);
        if (!leads_to_call(e, depth)) {
            exits.push_back(emit({.code = Op::Eval, .dst = reg, .e = c_.expr(e), .stmt = s}));
            return;
        }
        switch (e->kind) {
        case ExprKind::Call: {
            const Call* call = e->as<Call>();
            if (std::none_of(call->args.begin(), call->args.end(),
                             [&](const Expr* a) { return leads_to_call(a, depth + 1); })) {
                // Arguments that are nodes alone: one step enters, reads and calls.
                use(dst + call->args.size);
                exits.push_back(emit({.code = Op::CallNodes,
                                      .leaves = 1,
                                      .dst = reg,
                                      .target = call->args.size,
                                      .e = c_.expr(call->func),
                                      .args = c_.list(call->args),
                                      .call = call,
                                      .stmt = s}));
                return;
            }
            const std::uint32_t enter = emit({.code = Op::CallEnter,
                                              .dst = reg,
                                              .e = c_.expr(call->func),
                                              .call = call,
                                              .stmt = s});
            for (std::uint32_t i = 0; i < call->args.size; ++i) {
                Exits ignored;
                expr(call->args[i], dst + 1 + i, s, ignored, depth + 1);
            }
            const std::uint32_t at = emit(
                {.code = Op::Call, .leaves = 1, .dst = reg, .target = call->args.size, .stmt = s});
            ops_[enter].target = at;
            exits.push_back(at);
            return;
        }
        case ExprKind::BinOp: {
            const BinOp* b = e->as<BinOp>();
            emit({.code = Op::Enter, .stmt = s});
            Exits ignored;
            expr(b->left, dst, s, ignored, depth + 1);
            expr(b->right, dst + 1, s, ignored, depth + 1);
            exits.push_back(
                emit({.code = Op::Binary, .op = b->op, .leaves = 1, .dst = reg, .stmt = s}));
            return;
        }
        case ExprKind::IfExp: {
            const IfExp* i = e->as<IfExp>();
            Exits ends;
            branches(
                Op::Enter, i->test, s, [&] { expr(i->body, dst, s, ends, depth + 1); },
                [&] { expr(i->orelse, dst, s, ends, depth + 1); });
            // The level is left by the last step of either branch.
            for (const std::uint32_t at : ends) leave_after(at);
            exits.insert(exits.end(), ends.begin(), ends.end());
            return;
        }
        default: return;
        }
    }

    void leave_after(std::uint32_t at) {
        if (ops_[at].leaves == UINT8_MAX)
            too_deep_ = true;
        else
            ++ops_[at].leaves;
    }

    Compiler& c_;
    std::vector<Op> ops_;
    std::uint32_t registers_ = 0;
    bool too_deep_ = false;
};

} // namespace

const Program* compile_program(Compiler& c, const FunctionDef* def, const Block& body) {
    if (def->kind != StmtKind::FunctionDef || !has_steps(def->body, 0)) return nullptr;
    ProgramCompiler pc(c);
    pc.body(def->body, body);
    return pc.program();
}

} // namespace quorvane::eval::compiled
