// with and async with: the managers entered and exited as the tree-walker does, their
// expressions and the block compiled; a return, break or continue in the block leaves through
// the exits as the walked flow.
#include "eval/with.hpp"
#include "eval/compiled/nodes.hpp"
#include "eval/compiled/tool_names.hpp"
#include "eval/names.hpp"

namespace quorvane::eval::compiled {

using namespace ast;

namespace {

struct WithBlock {
    const SNode* n;
    Value* ret;
};

Result<void> run_with_block(Frame& f, const void* context) {
    const WithBlock& w = *static_cast<const WithBlock*>(context);
    return as_walked(run_block(f, w.n->body, *w.ret), *w.ret);
}

Result<Value> with_manager(Frame& f, std::uint32_t index, const void* context) {
    const WithBlock& w = *static_cast<const WithBlock*>(context);
    return run(f, w.n->kids[index]);
}

// A local name (no protected one, no tool of the run) takes the value into its slot; any other
// target is stored as an assignment's.
Result<void> with_bind(Frame& f, std::uint32_t index, Value entered, const void* context) {
    const WithBlock& w = *static_cast<const WithBlock*>(context);
    const Expr* target = w.n->stmt->as<With>()->items[index]->optional_vars;
    if (target->kind == ExprKind::Name && !stores_generally(*f.state, target->as<Name>()->id)) {
        const NameRef ref = NameRef::decode(target->as<Name>()->slot);
        if (ref.kind == NameKind::Local && !is_protected_name(target->as<Name>()->id)) {
            f.locals[ref.index] = std::move(entered);
            return {};
        }
    }
    return store_target(f, *w.n, target, std::move(entered));
}

constexpr WithItems ITEMS = {with_manager, with_bind};

template <bool Async>
Step with_stmt(Frame& f, const SNode& n, Value& ret) {
    return compound(f, n.stmt, [&]() -> Step {
        const WithBlock block{&n, &ret};
        return from_walked(run_with(f, n.stmt->as<With>(), Async, run_with_block, &block, &ITEMS),
                           ret);
    });
}

} // namespace

const SNode* compile_with(Compiler& c, const With* w, bool async) {
    std::vector<Expr*> managers;
    for (const WithItem* item : w->items) managers.push_back(item->context_expr);
    const ENode* const* kids =
        c.list(Span<Expr*>{managers.data(), static_cast<std::uint32_t>(managers.size())});
    const Block body = c.block(w->body);
    SNode& n = c.stmt_node(async ? with_stmt<true> : with_stmt<false>, w);
    n.body = body;
    n.kids = kids;
    n.count = static_cast<std::uint32_t>(managers.size());
    return &n;
}

} // namespace quorvane::eval::compiled
