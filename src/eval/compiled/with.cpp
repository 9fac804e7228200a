// with and async with: the managers entered and exited as the tree-walker does, the block
// compiled; a return, break or continue in it leaves through the exits as the walked flow.
#include "eval/with.hpp"
#include "eval/compiled/nodes.hpp"

namespace quorvane::eval::compiled {

using namespace ast;

namespace {

struct WithBlock {
    const Block* body;
    Value* ret;
};

Result<void> run_with_block(Frame& f, const void* context) {
    const WithBlock& w = *static_cast<const WithBlock*>(context);
    return as_walked(run_block(f, *w.body, *w.ret), *w.ret);
}

template <bool Async>
Step with_stmt(Frame& f, const SNode& n, Value& ret) {
    return compound(f, n.stmt, [&]() -> Step {
        const WithBlock block{&n.body, &ret};
        return from_walked(run_with(f, n.stmt->as<With>(), Async, run_with_block, &block), ret);
    });
}

} // namespace

const SNode* compile_with(Compiler& c, const With* w, bool async) {
    const Block body = c.block(w->body);
    SNode& n = c.stmt_node(async ? with_stmt<true> : with_stmt<false>, w);
    n.body = body;
    return &n;
}

} // namespace quorvane::eval::compiled
