// `import` and `from ... import` statements: the modules and members are found and bound as
// the tree-walker's import statements do.
#include "eval/imports.hpp"
#include "eval/compiled/nodes.hpp"

namespace quorvane::eval::compiled {

using namespace ast;

namespace {

template <auto Import, typename Node>
Step import_statement(Frame& f, const SNode& n, Value&) {
    QV_TRY(enter_stmt(*f.state));
    if (auto r = Import(f, n.stmt->as<Node>()); !r) [[unlikely]]
        return fail(stamped(f, std::move(r).error(), n.stmt));
    return Flow::Next;
}

} // namespace

const SNode* compile_import(Compiler& c, const Stmt* s) {
    if (s->kind == StmtKind::Import) return &c.stmt_node(import_statement<eval_import, Import>, s);
    return &c.stmt_node(import_statement<eval_import_from, ImportFrom>, s);
}

} // namespace quorvane::eval::compiled
