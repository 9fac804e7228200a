/*
 * Turns the syntax tree of a function, lambda or loop into nodes, each pairing a run function with
 * its source, and runs them. Expressions and statements are dispatched by kind to a compile
 * function, and kinds without one become nodes for the tree-walker. Nodes live in a Store held by
 * the tree, so a pointer cached on a definition, lambda, loop or function object is good only as
 * long as that store. When a compile runs out of stack room, a node that fails at run time takes
 * the place of the part not reached, and the result is not cached. The entry points at the end let
 * the tree-walker run a compiled body or move into a compiled loop part-way.
 */
#include <algorithm>
#include <vector>

#include "eval/compiled/body.hpp"
#include "eval/compiled/function_body.hpp"
#include "eval/compiled/unpack.hpp"
#include "eval/eval.hpp"
#include "eval/modules/library/module_copy.hpp"
#include "eval/names.hpp"

namespace quorvane::eval {

namespace compiled {

using namespace ast;

// Expression nodes are built by placement new in the arena, so their destructors have to be called
// by hand. This body runs before the members are destroyed, while the arena still holds the nodes.
// For trees, only the steps are destroyed, `count` of them.
Store::~Store() {
    for (ENode* n : exprs) n->~ENode();
    for (const ArithTree* t : trees) std::destroy_n(t->steps, t->count);
}

// Every ENode must be made here: being listed in `exprs` is what gets its destructor run by
// ~Store.
ENode& Compiler::expr_node(ExprFn fn, const Expr* e) {
    ENode& n = *::new (store_.arena.allocate(sizeof(ENode), alignof(ENode))) ENode();
    store_.exprs.push_back(&n);
    n.run = fn;
    n.expr = e;
    return n;
}

// Unlike an ENode, a statement node is not recorded, and ~Store runs no destructor for it, so a
// field that owns memory would leak.
SNode& Compiler::stmt_node(StmtFn fn, const Stmt* s) {
    SNode& n = store_.array<SNode>(1)[0];
    n.run = fn;
    n.stmt = s;
    return n;
}

// The size reported is what the heap has accounted for now plus the one segment that was wanted;
// with no current heap the first part counts as 0.
EvalError compile_refusal() {
    const value::Heap* heap = value::current_heap();
    return segment_refusal((heap ? heap->accounted() : 0) + STACK_SEGMENT_SIZE);
}

namespace {

// A part of a body the compiler could not reach: the fresh stack segment it needed would have
// passed the memory limit. Running it fails with that limit's error, as the call that needed
// the segment would have; the compile itself returns in the ordinary way, however deep the
// recursion that first called the function.
Result<Value> refused_expr(Frame&, const ENode&) {
    // The error is built when the node runs, so its figure reflects the heap at that moment and
    // not at compile time.
    return fail(compile_refusal());
}
Step refused_stmt(Frame&, const SNode&, Value&) {
    return fail(compile_refusal());
}

} // namespace

// Never returns null. A refusal deep in an expression replaces just that operand: the parent node
// is still built around it, and running fails once the operand is reached.
const ENode* Compiler::expr(const Expr* e) {
    // Expressions nest without bound (a long chain of `+`): the compiler recurses on fresh
    // stack segments as the evaluator does.
    Result<const ENode*> made = grow_stack([&]() -> Result<const ENode*> {
        switch (e->kind) {
        case ExprKind::Name: return compile_name(*this, e->as<Name>());
        case ExprKind::Constant: return compile_constant(*this, e->as<Constant>());
        case ExprKind::BinOp: return compile_binop(*this, e->as<BinOp>());
        case ExprKind::UnaryOp: return compile_unary(*this, e->as<UnaryOp>());
        case ExprKind::Compare: return compile_compare(*this, e->as<Compare>());
        case ExprKind::BoolOp: return compile_boolop(*this, e->as<BoolOp>());
        case ExprKind::Attribute: return compile_attribute(*this, e->as<Attribute>());
        case ExprKind::Subscript: return compile_subscript(*this, e->as<Subscript>());
        case ExprKind::Call: return compile_call(*this, e->as<Call>());
        case ExprKind::IfExp: return compile_if_expression(*this, e->as<IfExp>());
        case ExprKind::Tuple:
        case ExprKind::List: return compile_display(*this, e);
        case ExprKind::Dict: return compile_dict(*this, e->as<Dict>());
        case ExprKind::Set: return compile_set(*this, e->as<Set>());
        case ExprKind::Slice: return compile_slice(*this, e->as<Slice>());
        case ExprKind::ListComp:
        case ExprKind::SetComp:
        case ExprKind::DictComp: return compile_comprehension(*this, e);
        case ExprKind::GeneratorExp:
            return compile_generator_expression(*this, e->as<GeneratorExp>());
        case ExprKind::Lambda: return compile_lambda(*this, e->as<Lambda>());
        case ExprKind::NamedExpr: return compile_named(*this, e->as<NamedExpr>());
        case ExprKind::JoinedStr: return compile_joined_str(*this, e->as<JoinedStr>());
        case ExprKind::Yield:
        case ExprKind::YieldFrom:
        case ExprKind::Await: return compile_yield(*this, e);
        default: return walked_expr(*this, e);
        }
    });
    if (made) [[likely]]
        return *made;
    // The flag outlives this call, so whoever started the compile learns of a refusal at any depth
    // and leaves the result uncached.
    refused_ = true;
    return &expr_node(refused_expr, e);
}

const SNode* Compiler::stmt(const Stmt* s) {
    Result<const SNode*> made = grow_stack([&]() -> Result<const SNode*> {
        switch (s->kind) {
        case StmtKind::Assign: return compile_assign(*this, s->as<Assign>());
        case StmtKind::AugAssign: return compile_aug_assign(*this, s->as<AugAssign>());
        case StmtKind::Expr: return compile_expr_stmt(*this, s->as<ExprStmt>());
        case StmtKind::Return: return compile_return(*this, s->as<Return>());
        case StmtKind::Pass:
        case StmtKind::Global:
        case StmtKind::Nonlocal:
        case StmtKind::Break:
        case StmtKind::Continue: return compile_jump(*this, s);
        case StmtKind::If: return compile_if(*this, s->as<If>());
        case StmtKind::While: return compile_while(*this, s->as<While>());
        case StmtKind::For: return compile_for(*this, s->as<For>());
        case StmtKind::Try: return compile_try(*this, s->as<Try>());
        case StmtKind::Raise: return compile_raise(*this, s->as<Raise>());
        case StmtKind::Assert: return compile_assert(*this, s->as<Assert>());
        case StmtKind::Delete: return compile_delete(*this, s->as<Delete>());
        case StmtKind::FunctionDef:
        case StmtKind::AsyncFunctionDef: return compile_function_def(*this, s->as<FunctionDef>());
        case StmtKind::ClassDef: return compile_class_def(*this, s->as<ClassDef>());
        // Both forms of `with` share one syntax type, so the flag is what tells compile_with which
        // it has.
        case StmtKind::With: return compile_with(*this, s->as<With>(), false);
        case StmtKind::AsyncWith: return compile_with(*this, s->as<With>(), true);
        case StmtKind::Match: return compile_match(*this, s->as<Match>());
        case StmtKind::Import:
        case StmtKind::ImportFrom: return compile_import(*this, s);
        default: return walked_stmt(*this, s);
        }
    });
    if (made) [[likely]]
        return *made;
    refused_ = true;
    return &stmt_node(refused_stmt, s);
}

// The pointer array is taken before the statements are compiled into the same store, so the arena
// must never move what it has handed out.
Block Compiler::block(Span<Stmt*> body) {
    if (body.empty()) return {};
    const SNode** stmts = store_.array<const SNode*>(body.size);
    for (std::uint32_t i = 0; i < body.size; ++i) stmts[i] = stmt(body[i]);
    return Block{stmts, body.size};
}

// A null expression stays a null entry, which keeps positions matched with the source. The length
// is not returned; callers have to keep it.
const ENode* const* Compiler::list(Span<Expr*> exprs) {
    const ENode** nodes = store_.array<const ENode*>(exprs.size);
    for (std::uint32_t i = 0; i < exprs.size; ++i) nodes[i] = exprs[i] ? expr(exprs[i]) : nullptr;
    return nodes;
}

// Picks the fastest form the target allows: local slots, then a nested pattern, then a list of
// global names. With `a, b` both global, `names` holds the two symbols and `slot_count` is 2. If
// none fits, all three pointers stay unset.
void Compiler::unpack_slots(const Expr* target, SNode& n) {
    unpack_slots_into(target, n);
    if (n.slots || n.nest || (target->kind != ExprKind::Tuple && target->kind != ExprKind::List))
        return;
    const Span<Expr*> elts =
        target->kind == ExprKind::Tuple ? target->as<Tuple>()->elts : target->as<List>()->elts;
    for (const Expr* e : elts) {
        // One element that is not an unprotected global name rules out the form for the whole
        // target; nothing has been written to the node yet.
        if (e->kind != ExprKind::Name || is_protected_name(e->as<Name>()->id) ||
            NameRef::decode(e->as<Name>()->slot).kind != NameKind::Global)
            return;
    }
    Symbol* names = store_.array<Symbol>(elts.size);
    for (std::uint32_t i = 0; i < elts.size; ++i) names[i] = elts[i]->as<Name>()->id;
    n.names = names;
    n.slot_count = elts.size;
}

namespace {

bool plain_local(const Expr* e) {
    return e->kind == ExprKind::Name && !is_protected_name(e->as<Name>()->id) &&
           NameRef::decode(e->as<Name>()->slot).kind == NameKind::Local;
}

// The target must be a tuple or a list: any kind but Tuple is read as a List.
Span<Expr*> target_elements(const Expr* target) {
    return target->kind == ExprKind::Tuple ? target->as<Tuple>()->elts : target->as<List>()->elts;
}

// The pattern of a tuple or list target of plain local names and nests of them into `out`:
// false for any other element, or past NEST_MOST words.
bool nest_pattern(const Expr* target, std::vector<std::uint32_t>& out) {
    // Writes depth first, a marked count and then the elements. For `(a, (b, c))` with slots 0, 1
    // and 2 the words are NEST|2, 0, NEST|2, 1, 2. After a false return `out` holds a partial
    // pattern and must be dropped.
    const Span<Expr*> elts = target_elements(target);
    // Keeps the count below the marker, so that or-ing the two together loses neither.
    if (elts.size >= NEST) return false;
    out.push_back(NEST | elts.size);
    for (const Expr* e : elts) {
        if (e->kind == ExprKind::Tuple || e->kind == ExprKind::List) {
            if (!nest_pattern(e, out)) return false;
        } else if (plain_local(e)) {
            out.push_back(NameRef::decode(e->as<Name>()->slot).index);
        } else {
            return false;
        }
        // `out` is shared by all levels, so the limit is on the whole pattern; exactly NEST_MOST
        // words still pass.
        if (out.size() > NEST_MOST) return false;
    }
    return true;
}

} // namespace

// Serves statement nodes and comprehension clauses alike. It sets `slots` if all elements are
// plain locals, `nest` if some are nests of them, and otherwise neither.
template <typename Node>
void Compiler::unpack_slots_into(const Expr* target, Node& n) {
    if (target->kind != ExprKind::Tuple && target->kind != ExprKind::List) return;
    const Span<Expr*> elts = target_elements(target);
    for (const Expr* e : elts) {
        // The first element that is not a plain local settles it: `(a, (b, c))` can become a
        // pattern, while `(a, x.y)` leaves the node untouched. `slot_count` is not set for a
        // pattern.
        if (!plain_local(e)) {
            if (std::vector<std::uint32_t> pattern; nest_pattern(target, pattern)) {
                std::uint32_t* words = store_.array<std::uint32_t>(pattern.size());
                // The vector dies with this block, so the node needs a copy in the store.
                std::copy(pattern.begin(), pattern.end(), words);
                n.nest = words;
            }
            return;
        }
    }
    std::uint32_t* slots = store_.array<std::uint32_t>(elts.size);
    for (std::uint32_t i = 0; i < elts.size; ++i)
        slots[i] = NameRef::decode(elts[i]->as<Name>()->slot).index;
    n.slots = slots;
    n.slot_count = elts.size;
    n.slots_in_run = true;
    // Slots 3, 4, 5 are a run; 3, 5 are not, since 5 differs from 3 + 1. A single slot counts as a
    // run.
    for (std::uint32_t i = 1; i < elts.size; ++i)
        n.slots_in_run = n.slots_in_run && slots[i] == slots[0] + i;
}

const Clause* Compiler::clauses(Span<Comprehension*> generators) {
    Clause* out = store_.array<Clause>(generators.size);
    for (std::uint32_t i = 0; i < generators.size; ++i) {
        const Comprehension* g = generators[i];
        Clause& c = out[i];
        c.g = g;
        // The first clause gets no `iter`: its iterable belongs to the enclosing frame, so
        // compile_comprehension compiles it separately into the node's `left`.
        if (i > 0) c.iter = expr(g->iter);
        c.ifs = list(g->ifs);
        if (g->target->kind == ExprKind::Name) {
            const NameRef ref = NameRef::decode(g->target->as<Name>()->slot);
            // `slot` is filled for any kind of name, so it means a local only together with
            // `local_target`.
            c.local_target = ref.kind == NameKind::Local;
            c.slot = ref.index;
        }
        unpack_slots_into(g->target, c);
    }
    return out;
}

const Handler* Compiler::handlers(Span<ExceptHandler*> handlers) {
    Handler* out = store_.array<Handler>(handlers.size);
    for (std::uint32_t i = 0; i < handlers.size; ++i) {
        const ExceptHandler* h = handlers[i];
        out[i].h = h;
        // A bare `except:` has no type expression, and its `type` is left as the array made it.
        if (h->type) out[i].type = expr(h->type);
        out[i].body = block(h->body);
    }
    return out;
}

namespace {

// The nodes of a tree's bodies live in its store.
Store& store_of(const Tree& tree) {
    // Created on first use and then shared by all bodies, lambdas and loops of the tree. The cast
    // relies on nothing but a Store ever being put in `compiled`.
    if (!tree.compiled) tree.compiled = std::make_shared<Store>();
    return *static_cast<Store*>(tree.compiled.get());
}

// Charges what the store of a charged tree grew by since its last compile of a function's body,
// which the function keeps past the run. The nodes are made by then, so the growth is charged
// past the limit, which the next check point reports. A loop the tree-walker compiles is
// compiled once, its nodes bounded by the source.
void charge_compiled(const Tree& tree) {
    if (!tree.compiled_charge || !tree.compiled) return;
    const std::uint64_t now = static_cast<const Store*>(tree.compiled.get())->arena.bytes_used();
    // A running mark of bytes already charged: with 4096 charged and 6144 in use, 2048 are added
    // and the mark moves to 6144.
    std::uint64_t& charged = *tree.compiled_charge;
    if (now <= charged) return;
    if (value::Heap* h = value::current_heap()) h->charge_unchecked(now - charged);
    charged = now;
}

} // namespace

// The block returned is always runnable, if only to fail with the memory error. It is allocated in
// the store because `def->compiled` will point to it.
const Block& compile_body(const Frame& f, const FunctionDef* def) {
    Store& store = store_of(**f.tree);
    Compiler compiler(store);
    Block& body = *store.array<Block>(1);
    if (!quorvane::eval::modules::library::own_body(**f.tree, def)) {
        // This call fails with the memory error; a later one copies the body and compiles it.
        const SNode** stmts = store.array<const SNode*>(1);
        stmts[0] = &compiler.stmt_node(refused_stmt, def->body[0]);
        body = Block{stmts, 1};
        return body;
    }
    body = compiler.block(def->body);
    // The program is built from the finished block, and with the same compiler, so this has to
    // come after the body and before the refusal check.
    if (!f.generator && f.code && !f.code->is_generator)
        body.program = compile_program(compiler, def, body);
    if (!compiler.refused()) def->compiled = &body;
    // Runs after a refusal too, since the nodes made up to then stay in the arena.
    charge_compiled(**f.tree);
    return body;
}

// A library function's calls walked before one compiles it: a body called this few times costs
// less walked than compiled, and a loop in it that goes on is compiled on its own
// (eval_while, eval_for).
constexpr std::uint8_t WALKED_CALLS = 4;

// Counts as it answers, so ask once per call: calls one to four find 0 to 3 and may be walked, the
// fifth finds 4 and compiles. If own_body fails, the caller goes on to the compile path, where
// compile_body makes the same check and reports the error.
bool walks_early_call(const Frame& f, const FunctionDef* def) {
    if (def->walked_calls >= WALKED_CALLS || f.generator || !(*f.tree)->body_copier) return false;
    ++def->walked_calls;
    return quorvane::eval::modules::library::own_body(**f.tree, def);
}

// `compiled_body` gets an expression node for a lambda and a Block for a definition, so a reader
// must know which sort of function it has before casting.
Result<Value> run_first(Frame& frame, value::FunctionObject& fn) {
    if (fn.lambda) {
        const Lambda* lambda = fn.lambda->as<Lambda>();
        const ENode& body = lambda_body(frame, lambda);
        if (lambda->compiled) fn.compiled_body = &body;
        return body.run(frame, body);
    }
    const auto* def = fn.def->as<FunctionDef>();
    if (walks_early_call(frame, def)) return walk_body(frame, def);
    // A body refused its compile fails this call alone: it is kept in neither the definition
    // nor the function, so a later call, with room again, compiles it.
    const Block& body = body_of(frame, def);
    if (def->compiled) fn.compiled_body = &body;
    return run_statements(frame, body);
}

// In the walker a `return` travels as an error of flow kind Return with the value inside. It is
// unwrapped here; falling off the end gives an empty Value, and real errors pass through.
Result<Value> walk_body(Frame& f, const FunctionDef* def) {
    Result<void> ran = eval_body(f, def->body);
    if (ran) return Value();
    if (ran.error().is_flow(error::FlowKind::Return)) return std::move(ran.error().value());
    return fail(std::move(ran).error());
}

const ENode& lambda_body(const Frame& f, const Lambda* lambda) {
    if (lambda->compiled) [[likely]]
        return *static_cast<const ENode*>(lambda->compiled);
    Compiler compiler(store_of(**f.tree));
    const ENode* body = compiler.expr(lambda->body);
    // Cached on the syntax node, so function objects made from the same lambda expression share
    // one compile.
    if (!compiler.refused()) lambda->compiled = body;
    charge_compiled(**f.tree);
    return *body;
}

namespace {

template <typename Loop>
const SNode& loop_of(const Frame& f, const Loop* loop) {
    if (loop->compiled) [[likely]]
        return *static_cast<const SNode*>(loop->compiled);
    Compiler compiler(store_of(**f.tree));
    const SNode* node = compiler.stmt(loop);
    // After a refusal the loop stays uncached, and the next time it is reached it is compiled
    // again.
    if (!compiler.refused()) loop->compiled = node;
    return *node;
}

} // namespace

} // namespace compiled

Result<Value> run_compiled_body(Frame& f, const ast::FunctionDef* def) {
    // Testing `compiled` first keeps calls of an already compiled body from being counted or
    // walked.
    if (!def->compiled && compiled::walks_early_call(f, def)) [[unlikely]]
        return compiled::walk_body(f, def);
    return compiled::run_statements(f, compiled::body_of(f, def));
}

Result<Value> run_compiled_function(state::InterpreterState& s, value::FunctionObject& fn,
                                    Value* locals) {
    return compiled::run_function(s, fn, locals);
}

Result<void> run_compiled_loop(Frame& f, const ast::Stmt* loop) {
    // The loop must be a `for` or a `while`; anything but For is read as a While.
    const compiled::SNode& n = loop->kind == ast::StmtKind::For
                                   ? compiled::loop_of(f, loop->as<ast::For>())
                                   : compiled::loop_of(f, loop->as<ast::While>());
    // Receives the value of a `return` inside the loop, which as_walked combines with the step
    // into the result form the walker uses.
    Value ret;
    return compiled::as_walked(n.run(f, n, ret), ret);
}

namespace {

// A loop node refused its compile fails as it runs; any other goes on from where the walk is.
template <typename Loop, typename Rest>
Result<void> run_rest(Frame& f, const Loop* loop, Rest&& rest) {
    const compiled::SNode& n = compiled::loop_of(f, loop);
    Value ret;
    // A refused node was never filled in as a loop, so `rest` must not read it. Only the loop's
    // own node is tested: a refused statement inside it fails when the loop gets there.
    return compiled::as_walked(n.run == compiled::refused_stmt ? n.run(f, n, ret) : rest(n, ret),
                               ret);
}

} // namespace

Result<void> run_compiled_while_from(Frame& f, const ast::While* loop, std::uint64_t count) {
    return run_rest(f, loop, [&](const compiled::SNode& n, Value& ret) {
        return compiled::while_from(f, n, count, ret);
    });
}

// The caller's Walk is passed on by reference, so the compiled loop takes over that same iteration
// instead of evaluating the iterable again.
Result<void> run_compiled_for_from(Frame& f, const ast::For* loop, Walk& walk) {
    return run_rest(f, loop, [&](const compiled::SNode& n, Value& ret) {
        return compiled::for_walk(f, n, walk, ret);
    });
}

Result<Value> run_compiled_lambda(Frame& f, const ast::Lambda* lambda) {
    const compiled::ENode& body = compiled::lambda_body(f, lambda);
    return body.run(f, body);
}

} // namespace quorvane::eval
