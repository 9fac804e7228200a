// Binary and unary operators. `a op b` on two leaves (local slots, inline constants) of ints
// or floats is computed in place when its three operations reach no check point; larger
// arithmetic trees over such operands are tried unboxed in one pass (arith_tree.cpp).
#include "eval/compiled/nodes.hpp"
#include "eval/compiled/tool_names.hpp"
#include "eval/constant_fold.hpp"
#include "eval/numbers.hpp"
#include "eval/operators.hpp"
#include "eval/protocol/protocol.hpp"
#include "eval/str_append.hpp"

namespace quorvane::eval::compiled {

using namespace ast;

namespace {

// The operator on two numbers (ints, floats, one of each) in place where it needs no value
// made, else the operator itself.
[[gnu::always_inline]] inline Result<Value>
numbers_fast(const state::InterpreterState& s, Operator op, const Value& x, const Value& y) {
    if (Number a, b; number_of(x, a) && number_of(y, b)) {
        if (number_binary(op, s.heap.max_int_bits, a, b)) return value_of(a);
    } else if ((x.is(Kind::Instance) && !y.is(Kind::LazyProxy)) ||
               (y.is(Kind::Instance) && !x.is(Kind::LazyProxy))) {
        return protocol::user_binary_op(op, x, y, false);
    }
    return binary_op(op, x, y);
}

Result<Value> binop(Frame& f, const ENode& n) {
    if (const Value* kept = folded_at_once(*f.state, n.expr->as<BinOp>()->fold)) return *kept;
    return nested(
        f, QV_NODE_BODY {
            const BinOp* b = n.expr->as<BinOp>();
            if (const Value* kept = folded_value(*f.state, b->fold)) return *kept;
            if (b->fold.state == FoldCache::Untried) [[unlikely]] {
                Value operands[2];
                operands[0] = QV_TRY(run(f, n.left));
                operands[1] = QV_TRY(run(f, n.right));
                Value v = QV_TRY(numbers_fast(*f.state, b->op, operands[0], operands[1]));
                keep_fold(f, b, b->fold, v, operands);
                return v;
            }
            // Local operands are read in place where nothing evaluated after them can rebind
            // their slots.
            Value held_left, held_right;
            const Value* x =
                QV_TRY(operand_as_run(f, n.left, held_left, n.right->leaf != Leaf::Other));
            const Value* y = QV_TRY(operand_as_run(f, n.right, held_right, true));
            return numbers_fast(*f.state, b->op, *x, *y);
        });
}

// binop for `a op b` whose value is never folded (an operand is a call, a name, an item, ...:
// no constant), its operator known when the body is compiled.
template <Operator Op>
Result<Value> binop_unfolded(Frame& f, const ENode& n) {
    return nested(
        f, QV_NODE_BODY {
            Value held_left, held_right;
            const Value* x =
                QV_TRY(operand_as_run(f, n.left, held_left, n.right->leaf != Leaf::Other));
            const Value* y = QV_TRY(operand_as_run(f, n.right, held_right, true));
            return numbers_fast(*f.state, Op, *x, *y);
        });
}

// Whether an operand makes its binary operation never fold, as keep_fold folds only operations
// on constants and on operations it folded.
bool never_folds(const Expr* e) {
    switch (e->kind) {
    case ExprKind::Constant:
    case ExprKind::BinOp:
    case ExprKind::UnaryOp:
    case ExprKind::Tuple: return false;
    default: return true;
    }
}

// The handler of an operation binop_unfolded runs; null for other operations.
ExprFn unfolded_handler(const BinOp* b) {
    if (!never_folds(b->left) && !never_folds(b->right)) return nullptr;
    switch (b->op) {
    case Operator::Add: return binop_unfolded<Operator::Add>;
    case Operator::Sub: return binop_unfolded<Operator::Sub>;
    case Operator::Mult: return binop_unfolded<Operator::Mult>;
    default: return nullptr;
    }
}

// `a op b` on two leaves; what the numbers do not decide goes to `Other` (binop, or the append
// of `name = name + x`).
template <Leaf L, Leaf R, ExprFn Other = binop>
Result<Value> binop_leaves(Frame& f, const ENode& n) {
    const BinOp* b = n.expr->as<BinOp>();
    state::InterpreterState& s = *f.state;
    const Value* px = leaf_operand<L>(f, n, false);
    const Value* py = leaf_operand<R>(f, n, true);
    // Once the node is known not to fold, its value is the operation's.
    if (leaf_operands_found<L, R>(px, py) && b->fold.state == FoldCache::Never &&
        leaves_fit<L, R>(s)) {
        if (Number x, y; number_of(*px, x) && number_of(*py, y) &&
                         number_binary(b->op, s.heap.max_int_bits, x, y)) {
            s.ops += LEAVES_OPS<L, R>;
            return value_of(x);
        }
    }
    return Other(f, n);
}

// `x op y` of Add, Sub or Mult into `r`: true when it leaves 64 bits.
template <Operator Op>
[[gnu::always_inline]] inline bool int_overflows(std::int64_t x, std::int64_t y, std::int64_t& r) {
    if constexpr (Op == Operator::Add) return __builtin_add_overflow(x, y, &r);
    if constexpr (Op == Operator::Sub) return __builtin_sub_overflow(x, y, &r);
    return __builtin_mul_overflow(x, y, &r);
}

// binop_leaves for `leaf + k`, `leaf - k` and `leaf * k` of an int literal `k`, the operator known
// when the body is compiled: an int on the left is computed at once, anything else as binop_leaves
// computes it.
template <Leaf L, Operator Op>
Result<Value> binop_int_constant(Frame& f, const ENode& n) {
    state::InterpreterState& s = *f.state;
    const Value* px = leaf_operand<L>(f, n, false);
    std::int64_t r;
    if (leaf_operands_found<L, Leaf::Const>(px, &n.k) && px->is(Kind::Int) &&
        !int_overflows<Op>(px->int_value(), n.k.int_value(), r) &&
        n.expr->as<BinOp>()->fold.state == FoldCache::Never && leaves_fit<L, Leaf::Const>(s))
        [[likely]] {
        s.ops += LEAVES_OPS<L, Leaf::Const>;
        return Value::from_int(r);
    }
    return binop_leaves<L, Leaf::Const>(f, n);
}

template <Leaf L>
ExprFn int_constant_handler_of(Operator op) {
    switch (op) {
    case Operator::Add: return binop_int_constant<L, Operator::Add>;
    case Operator::Sub: return binop_int_constant<L, Operator::Sub>;
    case Operator::Mult: return binop_int_constant<L, Operator::Mult>;
    default: return nullptr;
    }
}

// The handler of `leaf + k`, `leaf - k` or `leaf * k` of an int literal `k`; null for other
// operations.
ExprFn int_constant_handler(const BinOp* b) {
    if (b->right->kind != ExprKind::Constant ||
        b->right->as<Constant>()->value_kind != ConstantKind::Int)
        return nullptr;
    switch (operand_leaf(b->left)) {
    case Leaf::Local: return int_constant_handler_of<Leaf::Local>(b->op);
    case Leaf::Global: return int_constant_handler_of<Leaf::Global>(b->op);
    case Leaf::Attribute: return int_constant_handler_of<Leaf::Attribute>(b->op);
    default: return nullptr;
    }
}

// `a op b` whose operands form an arithmetic tree with it.
Result<Value> binop_tree(Frame& f, const ENode& n) {
    if (Value v; arith_tree_value(f, *n.tree, v)) [[likely]] {
        QV_TRY(f.state->charge_ops(n.tree->ops));
        return v;
    }
    return binop(f, n);
}

// binop_tree for `a op b` of two operands no leaf handler reads.
Result<Value> binop_tree2(Frame& f, const ENode& n) {
    if (Value v; arith_binary2(f, *n.tree, v)) [[likely]] {
        QV_TRY(f.state->charge_ops(n.tree->ops));
        return v;
    }
    return binop(f, n);
}

// binop_tree for a Chain tree.
Result<Value> binop_chain(Frame& f, const ENode& n) {
    if (Value v; arith_chain(f, *n.tree, v)) [[likely]] {
        QV_TRY(f.state->charge_ops(n.tree->ops));
        return v;
    }
    return binop(f, n);
}

template <Leaf L>
ExprFn leaves_handler_of(Leaf r) {
    switch (r) {
    case Leaf::Local: return binop_leaves<L, Leaf::Local>;
    case Leaf::Global: return binop_leaves<L, Leaf::Global>;
    case Leaf::Attribute: return binop_leaves<L, Leaf::Attribute>;
    // Two constants fold.
    case Leaf::Const: return L == Leaf::Const ? nullptr : binop_leaves<L, Leaf::Const>;
    default: return nullptr;
    }
}

// The handler of `l op r` on two leaves, null for other operands.
ExprFn leaves_handler(Leaf l, Leaf r) {
    switch (l) {
    case Leaf::Local: return leaves_handler_of<Leaf::Local>(r);
    case Leaf::Global: return leaves_handler_of<Leaf::Global>(r);
    case Leaf::Attribute: return leaves_handler_of<Leaf::Attribute>(r);
    case Leaf::Const: return leaves_handler_of<Leaf::Const>(r);
    default: return nullptr;
    }
}

// compile_append_binop's node, for a left operand of leaf kind L (the target), where numbers
// did not decide it: a str in the target that only it holds is appended to; anything else, or
// a node whose fold is yet to be decided, is binop's, whose operations and failures these are.
// The target may be no tool of the run, whose store checks the name after the value is made.
template <Leaf L>
Result<Value> binop_append(Frame& f, const ENode& n) {
    const Value* held =
        L == Leaf::Local ? &f.locals[n.left->slot] : globals_of(f).find(Symbol{n.left->slot});
    const bool tool = L == Leaf::Local ? slot_names_tool(f, n.left->slot)
                                       : stores_generally(*f.state, Symbol{n.left->slot});
    if (!held || !held->is(Kind::String) || tool ||
        n.expr->as<BinOp>()->fold.state != FoldCache::Never)
        return binop(f, n);
    return nested(
        f, QV_NODE_BODY {
            Value current = QV_TRY(run(f, n.left));
            Value rhs = QV_TRY(run(f, n.right));
            Value* place = L == Leaf::Local ? &f.locals[n.left->slot]
                                            : globals_of(f).find(Symbol{n.left->slot});
            if (QV_TRY(append_in_place(place, current, rhs))) return *place;
            return numbers_fast(*f.state, Operator::Add, current, rhs);
        });
}

// Two numbers are added in place first, as binop_leaves adds them.
template <Leaf L>
ExprFn append_handler_of(Leaf r) {
    switch (r) {
    case Leaf::Local: return binop_leaves<L, Leaf::Local, binop_append<L>>;
    case Leaf::Global: return binop_leaves<L, Leaf::Global, binop_append<L>>;
    case Leaf::Attribute: return binop_leaves<L, Leaf::Attribute, binop_append<L>>;
    case Leaf::Other: return binop_append<L>;
    // An inline constant is a number, never text.
    default: return nullptr;
    }
}

Result<Value> unary(Frame& f, const ENode& n) {
    if (const Value* kept = folded_at_once(*f.state, n.expr->as<UnaryOp>()->fold)) return *kept;
    return nested(
        f, QV_NODE_BODY {
            const UnaryOp* u = n.expr->as<UnaryOp>();
            if (const Value* kept = folded_value(*f.state, u->fold)) return *kept;
            Value operand = QV_TRY(run(f, n.left));
            Value v = QV_TRY(unary_op(u->op, operand));
            if (u->fold.state == FoldCache::Untried) [[unlikely]]
                keep_fold(f, u, u->fold, v);
            return v;
        });
}

Result<Value> unary_tree(Frame& f, const ENode& n) {
    if (Value v; arith_tree_value(f, *n.tree, v)) [[likely]] {
        QV_TRY(f.state->charge_ops(n.tree->ops));
        return v;
    }
    return unary(f, n);
}

// `not operand` as a test: the truth of its operand negated, the operand's value not made
// where its node decides its truth in place; the node's operation and level as unary()
// charges and enters them. Until the node is known not to fold it runs as unary(), unless its
// operand is an `and`/`or` (through more `not`s), whose parts' truth is asked once each as
// CPython's jumps ask it.
Truth test_not(Frame& f, const ENode& n) {
    const UnaryOp* u = n.expr->as<UnaryOp>();
    auto v = u->fold.state == FoldCache::Never || tests_by_parts(u)
                 ? nested(
                       f,
                       QV_NODE_BODY {
                           const bool t = QV_TRY(run_test(f, n.left));
                           return Value::from_bool(!t);
                       })
                 : unary(f, n);
    if (!v) [[unlikely]]
        return fail(std::move(v).error());
    return v->bool_value();
}

} // namespace

Result<Value> binary_of(const state::InterpreterState& s, Operator op, const Value& x,
                        const Value& y) {
    return numbers_fast(s, op, x, y);
}

const ENode* compile_binop(Compiler& c, const BinOp* b) {
    const ENode* left = c.expr(b->left);
    const ENode* right = c.expr(b->right);
    ExprFn leaves = leaves_handler(operand_leaf(b->left), operand_leaf(b->right));
    if (const ExprFn with_int = leaves ? int_constant_handler(b) : nullptr) leaves = with_int;
    const ArithTree* tree = leaves ? nullptr : c.arith_tree(b);
    const TreeShape shape = tree ? tree_shape(*tree) : TreeShape::General;
    const ExprFn tree_fn = shape == TreeShape::Binary2 ? binop_tree2
                           : shape == TreeShape::Chain ? binop_chain
                                                       : binop_tree;
    const ExprFn general = leaves || tree ? nullptr : unfolded_handler(b);
    ENode& n = c.expr_node(leaves ? leaves : tree ? tree_fn : general ? general : binop, b);
    n.left = left;
    n.right = right;
    n.tree = tree;
    if (leaves) {
        set_leaf(n, b->left, false);
        set_leaf(n, b->right, true);
    }
    return &n;
}

const ENode* compile_append_binop(Compiler& c, const BinOp* b) {
    const Leaf l = operand_leaf(b->left), r = operand_leaf(b->right);
    const ExprFn append = l == Leaf::Local    ? append_handler_of<Leaf::Local>(r)
                          : l == Leaf::Global ? append_handler_of<Leaf::Global>(r)
                                              : nullptr;
    // Arithmetic trees keep their unboxed pass.
    if (!append || (r == Leaf::Other && c.arith_tree(b))) return compile_binop(c, b);
    const ENode* left = c.expr(b->left);
    const ENode* right = c.expr(b->right);
    ENode& n = c.expr_node(append, b);
    n.left = left;
    n.right = right;
    if (r != Leaf::Other) {
        set_leaf(n, b->left, false);
        set_leaf(n, b->right, true);
    }
    return &n;
}

const ENode* compile_unary(Compiler& c, const UnaryOp* u) {
    const ENode* operand = c.expr(u->operand);
    const ArithTree* tree = c.arith_tree(u);
    ENode& n = c.expr_node(tree ? unary_tree : unary, u);
    n.left = operand;
    n.tree = tree;
    if (u->op == UnaryOpKind::Not) n.test = test_not;
    return &n;
}

} // namespace quorvane::eval::compiled
