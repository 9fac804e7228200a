// match statements: the subject and the patterns run as the tree-walker runs them; the case
// bodies are compiled blocks.
#include "eval/match.hpp"
#include "eval/compiled/nodes.hpp"

namespace quorvane::eval::compiled {

using namespace ast;

namespace {

Step match_stmt(Frame& f, const SNode& n, Value& ret) {
    return compound(f, n.stmt, [&]() -> Step {
        const std::int32_t chosen = QV_TRY(matching_case(f, n.stmt->as<Match>()));
        if (chosen < 0) return Flow::Next;
        return run_block(f, n.blocks[chosen], ret);
    });
}

} // namespace

const SNode* compile_match(Compiler& c, const Match* m) {
    const Block* cases =
        c.blocks(m->cases.size, [&](std::uint32_t i) { return m->cases[i]->body; });
    SNode& n = c.stmt_node(match_stmt, m);
    n.blocks = cases;
    return &n;
}

} // namespace quorvane::eval::compiled
