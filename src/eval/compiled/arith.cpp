// Binary and unary operators. `a op b` on two leaves (local slots, inline constants) of ints
// or floats is computed in place when its three operations reach no check point.
#include "eval/compiled/nodes.hpp"
#include "eval/constant_fold.hpp"
#include "eval/operators.hpp"

namespace quorvane::eval::compiled {

using namespace ast;

namespace {

Result<Value> binop(Frame& f, const ENode& n) {
    return nested(f, [&]() -> Result<Value> {
        const BinOp* b = n.expr->as<BinOp>();
        if (const Value* kept = folded_value(*f.state, b->fold)) return *kept;
        Value operands[2];
        operands[0] = QV_TRY(run(f, n.left));
        operands[1] = QV_TRY(run(f, n.right));
        Value v = QV_TRY(binary_op(b->op, operands[0], operands[1]));
        if (b->fold.state == FoldCache::Untried) [[unlikely]]
            keep_fold(f, b, b->fold, v, operands);
        return v;
    });
}

// `x op y` on ints that stays within 64 bits, or on floats, into `out`; false for anything
// binary_op must decide.
bool arith_in_place(Operator op, const Value& x, const Value& y, Value& out) {
    if (x.is(Kind::Int) && y.is(Kind::Int)) {
        std::int64_t r;
        switch (op) {
        case Operator::Add:
            if (__builtin_add_overflow(x.int_value(), y.int_value(), &r)) return false;
            break;
        case Operator::Sub:
            if (__builtin_sub_overflow(x.int_value(), y.int_value(), &r)) return false;
            break;
        case Operator::Mult:
            if (__builtin_mul_overflow(x.int_value(), y.int_value(), &r)) return false;
            break;
        default: return false;
        }
        out = Value::from_int(r);
        return true;
    }
    if (x.is(Kind::Float) && y.is(Kind::Float)) {
        const double a = x.float_value(), b = y.float_value();
        switch (op) {
        case Operator::Add: out = Value::from_float(a + b); return true;
        case Operator::Sub: out = Value::from_float(a - b); return true;
        case Operator::Mult: out = Value::from_float(a * b); return true;
        case Operator::Div:
            if (b == 0) return false;
            out = Value::from_float(a / b);
            return true;
        default: return false;
        }
    }
    return false;
}

template <Leaf L, Leaf R>
Result<Value> binop_leaves(Frame& f, const ENode& n) {
    const BinOp* b = n.expr->as<BinOp>();
    state::InterpreterState& s = *f.state;
    const Value& x = L == Leaf::Local ? f.locals[n.slot] : n.k;
    const Value& y = R == Leaf::Local ? f.locals[n.slot2] : n.k;
    // Once the node is known not to fold, its value is the operation's.
    if (b->fold.state == FoldCache::Never && fits_in_one_step(s, 2)) {
        Value out;
        if (arith_in_place(b->op, x, y, out)) {
            s.ops += 3;
            return out;
        }
    }
    return binop(f, n);
}

Result<Value> unary(Frame& f, const ENode& n) {
    return nested(f, [&]() -> Result<Value> {
        const UnaryOp* u = n.expr->as<UnaryOp>();
        if (const Value* kept = folded_value(*f.state, u->fold)) return *kept;
        Value operand = QV_TRY(run(f, n.left));
        Value v = QV_TRY(unary_op(u->op, operand));
        if (u->fold.state == FoldCache::Untried) [[unlikely]]
            keep_fold(f, u, u->fold, v);
        return v;
    });
}

} // namespace

const ENode* compile_binop(Compiler& c, const BinOp* b) {
    const ENode* left = c.expr(b->left);
    const ENode* right = c.expr(b->right);
    const Leaf l = leaf_of(b->left), r = leaf_of(b->right);
    ExprFn fn = binop;
    if (l == Leaf::Local && r == Leaf::Local)
        fn = binop_leaves<Leaf::Local, Leaf::Local>;
    else if (l == Leaf::Local && r == Leaf::Const)
        fn = binop_leaves<Leaf::Local, Leaf::Const>;
    else if (l == Leaf::Const && r == Leaf::Local)
        fn = binop_leaves<Leaf::Const, Leaf::Local>;
    ENode& n = c.expr_node(fn, b);
    n.left = left;
    n.right = right;
    if (fn != binop) {
        set_leaf(n, b->left, false);
        set_leaf(n, b->right, true);
    }
    return &n;
}

const ENode* compile_unary(Compiler& c, const UnaryOp* u) {
    const ENode* operand = c.expr(u->operand);
    ENode& n = c.expr_node(unary, u);
    n.left = operand;
    return &n;
}

} // namespace quorvane::eval::compiled
