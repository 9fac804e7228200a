// Arithmetic trees: `(a.x - b.x) ** 2 + (a.y - b.y) ** 2`, an expression of binary and unary
// operators whose operands are local slots, module variables, attributes of locals and number
// literals. Reading those runs no code, so the whole tree can be tried unboxed in one pass over
// its steps: every operand an int or a float, every operation one that needs no value made and
// cannot fail, all its operations charged at once below the next check point and its levels
// under the nesting limit. When any of that does not hold, nothing has been charged or changed
// and the tree's node evaluates it in full, node by node.
#include "eval/arith_fast.hpp"
#include "eval/compiled/nodes.hpp"
#include "eval/names.hpp"
#include "numeric/float_divmod.hpp"

namespace quorvane::eval::compiled {

using namespace ast;

namespace {

// The most steps of a tree and the most operands on its stack at once.
constexpr std::size_t MAX_STEPS = 32;
constexpr int MAX_HEIGHT = 8;
// Once its operands were this many times more often not numbers it computes than numbers, a
// tree is left to the full evaluation for good.
constexpr std::uint32_t MAX_MISSES = 8;

struct Number {
    union {
        std::int64_t i;
        double d;
    };
    bool is_float;
};

[[gnu::always_inline]] inline bool read_number(const Value& v, Number& out) {
    if (v.is(Kind::Int)) {
        out.i = v.int_value();
        out.is_float = false;
        return true;
    }
    if (v.is(Kind::Float)) {
        out.d = v.float_value();
        out.is_float = true;
        return true;
    }
    return false;
}

// `a op b` on two floats (an int operand converted as CPython converts it) into `r`.
[[gnu::always_inline]] inline bool float_binary(Operator op, double a, double b, double& r) {
    if (float_fast(op, a, b, r)) return true;
    if ((op != Operator::Mod && op != Operator::FloorDiv) || b == 0) return false;
    r = op == Operator::Mod ? numeric::float_mod(a, b) : numeric::float_floor_div(a, b);
    return true;
}

// `x op y` into `x`, for the cases that need no value made and raise nothing.
[[gnu::always_inline]] inline bool apply_binary(const state::InterpreterState& s, Operator op,
                                                Number& x, const Number& y) {
    if (x.is_float && y.is_float) return float_binary(op, x.d, y.d, x.d);
    if (x.is_float || y.is_float) {
        const double a = x.is_float ? x.d : double(x.i);
        const double b = y.is_float ? y.d : double(y.i);
        x.is_float = true;
        return float_binary(op, a, b, x.d);
    }
    std::int64_t r;
    if (int_fast(op, x.i, y.i, r)) {
        x.i = r;
        return true;
    }
    switch (op) {
    case Operator::Div: {
        double q;
        if (!int_divide_fast(x.i, y.i, q)) return false;
        x.d = q;
        x.is_float = true;
        return true;
    }
    case Operator::Pow:
        if (s.heap.max_int_bits < 64 || !int_power_fits(x.i, y.i, r)) return false;
        break;
    case Operator::LShift:
        if (s.heap.max_int_bits < 64 || !int_shift_fits(true, x.i, y.i, r)) return false;
        break;
    case Operator::RShift:
        if (!int_shift_fits(false, x.i, y.i, r)) return false;
        break;
    default: return false;
    }
    x.i = r;
    return true;
}

// The operand a step of kind (or fused operand kind) `W` reads.
template <TreeStep::What W>
[[gnu::always_inline]] inline bool operand(Frame& f, const TreeStep& p, Number& out) {
    if constexpr (W == TreeStep::Local) return read_number(f.locals[p.slot], out);
    if constexpr (W == TreeStep::Global) {
        const Value* v = globals_of(f).find(Symbol{p.slot});
        return v && read_number(*v, out);
    }
    if constexpr (W == TreeStep::Attribute) {
        const Value& object = f.locals[p.slot];
        const Value* v = nullptr;
        if (object.is(Kind::Instance)) [[likely]]
            v = site_own_attribute(*object.as<value::InstanceObject>(), p.site);
        if (!v) v = site_cached_attribute(object, p.site);
        return v && read_number(*v, out);
    }
    if constexpr (W == TreeStep::Number) return read_number(p.k, out);
}

[[gnu::always_inline]] inline bool apply_unary(UnaryOpKind op, Number& x) {
    switch (op) {
    case UnaryOpKind::UAdd: return true;
    case UnaryOpKind::USub:
        if (x.is_float) {
            x.d = -x.d;
            return true;
        }
        if (x.i == INT64_MIN) return false;
        x.i = -x.i;
        return true;
    case UnaryOpKind::Invert:
        if (x.is_float) return false;
        x.i = ~x.i;
        return true;
    default: return false;
    }
}

// The steps of a tree as the compiler gathers them.
struct Gathered {
    TreeStep steps[MAX_STEPS];
    std::size_t count = 0;
    std::uint32_t ops = 0;
    int height = 0, max_height = 0;
    bool reads = false; // some operand is not a literal
};

bool push(Gathered& g, const TreeStep& step, int height_change) {
    if (g.count == MAX_STEPS) return false;
    g.steps[g.count++] = step;
    g.height += height_change;
    g.max_height = std::max(g.max_height, g.height);
    return g.max_height <= MAX_HEIGHT;
}

// Adds the steps of `e` and its nesting levels into `levels`; false when `e` is no part of a
// tree.
bool gather(Gathered& g, const Expr* e, std::uint32_t& levels) {
    switch (e->kind) {
    case ExprKind::Name: {
        const NameRef ref = NameRef::decode(e->as<Name>()->slot);
        TreeStep step{};
        if (ref.kind == NameKind::Local) {
            step.what = TreeStep::Local;
            step.slot = ref.index;
        } else if (ref.kind == NameKind::Global) {
            step.what = TreeStep::Global;
            step.slot = e->as<Name>()->id.id;
        } else {
            return false;
        }
        g.ops += 1;
        g.reads = true;
        levels = 0;
        return push(g, step, 1);
    }
    case ExprKind::Constant: {
        TreeStep step{};
        step.what = TreeStep::Number;
        if (!inline_constant(e->as<Constant>(), step.k) ||
            !(step.k.is(Kind::Int) || step.k.is(Kind::Float)))
            return false;
        g.ops += 1;
        levels = 0;
        return push(g, step, 1);
    }
    case ExprKind::Attribute: {
        // As compile_attribute compiles it into local_attribute: two operations, one level.
        const Attribute* a = e->as<Attribute>();
        if (operand_leaf(a) != Leaf::Attribute) return false;
        TreeStep step{};
        step.what = TreeStep::Attribute;
        step.slot = NameRef::decode(a->value->as<Name>()->slot).index;
        step.site = a;
        g.ops += 2;
        g.reads = true;
        levels = 1;
        return push(g, step, 1);
    }
    case ExprKind::BinOp: {
        const BinOp* b = e->as<BinOp>();
        std::uint32_t left = 0, right = 0;
        if (b->op == Operator::MatMult || !gather(g, b->left, left)) return false;
        const std::size_t right_start = g.count;
        if (!gather(g, b->right, right)) return false;
        g.ops += 1;
        levels = 1 + std::max(left, right);
        // A right operand of one step is read by the operator's step.
        TreeStep& last = g.steps[g.count - 1];
        if (g.count == right_start + 1 && last.what <= TreeStep::Number) {
            last.what = static_cast<TreeStep::What>(TreeStep::BinaryLocal + last.what);
            last.op = b->op;
            --g.height;
            return true;
        }
        TreeStep step{};
        step.what = TreeStep::Binary;
        step.op = b->op;
        return push(g, step, -1);
    }
    case ExprKind::UnaryOp: {
        const UnaryOp* u = e->as<UnaryOp>();
        std::uint32_t operand = 0;
        if (u->op == UnaryOpKind::Not || !gather(g, u->operand, operand)) return false;
        g.ops += 1;
        levels = 1 + operand;
        // The sign of a literal is the literal's.
        TreeStep& last = g.steps[g.count - 1];
        if (last.what == TreeStep::Number && u->op != UnaryOpKind::Invert) {
            if (u->op == UnaryOpKind::USub)
                last.k = last.k.is(Kind::Int) ? Value::from_int(-last.k.int_value())
                                              : Value::from_float(-last.k.float_value());
            return true;
        }
        TreeStep step{};
        step.what = TreeStep::Unary;
        step.unary = u->op;
        return push(g, step, 0);
    }
    default: return false;
    }
}

// The tree no longer tried once its operands keep being other values.
bool missed(const ArithTree& t) {
    ++t.misses;
    return false;
}

} // namespace

const ArithTree* Compiler::arith_tree(const Expr* e) {
    Gathered g;
    std::uint32_t levels = 0;
    // A tree of literals alone is folded as CPython folds it.
    if (!gather(g, e, levels) || !g.reads) return nullptr;
    auto steps = std::make_unique<TreeStep[]>(g.count);
    std::copy(g.steps, g.steps + g.count, steps.get());
    ArithTree& t = store_.trees.emplace_back(
        ArithTree{steps.get(), static_cast<std::uint32_t>(g.count), g.ops, levels});
    store_.tree_steps.push_back(std::move(steps));
    return &t;
}

bool arith_tree_value(Frame& f, const ArithTree& t, Value& out) {
    state::InterpreterState& s = *f.state;
    if (t.misses >= MAX_MISSES || s.nesting_depth + t.levels > s.limits.max_recursion_depth)
        return false;
    // Passing a check point is left to the caller's charge, unless the operation limit falls
    // within the tree.
    if (s.ops + t.ops >= s.ops_check_at &&
        (s.ops_exhausted || s.ops + t.ops >= s.limits.max_operations)) [[unlikely]]
        return false;
    Number stack[MAX_HEIGHT];
    Number* top = stack;
    Number y{};
    for (const TreeStep *p = t.steps, *end = p + t.count; p != end; ++p) {
        switch (p->what) {
        case TreeStep::Local:
            if (!operand<TreeStep::Local>(f, *p, *top++)) return missed(t);
            break;
        case TreeStep::Global:
            if (!operand<TreeStep::Global>(f, *p, *top++)) return missed(t);
            break;
        case TreeStep::Attribute:
            if (!operand<TreeStep::Attribute>(f, *p, *top++)) return missed(t);
            break;
        case TreeStep::Number: operand<TreeStep::Number>(f, *p, *top++); break;
        case TreeStep::Binary:
            --top;
            if (!apply_binary(s, p->op, top[-1], *top)) return missed(t);
            break;
        case TreeStep::BinaryLocal:
            if (!operand<TreeStep::Local>(f, *p, y) || !apply_binary(s, p->op, top[-1], y))
                return missed(t);
            break;
        case TreeStep::BinaryGlobal:
            if (!operand<TreeStep::Global>(f, *p, y) || !apply_binary(s, p->op, top[-1], y))
                return missed(t);
            break;
        case TreeStep::BinaryAttribute:
            if (!operand<TreeStep::Attribute>(f, *p, y) || !apply_binary(s, p->op, top[-1], y))
                return missed(t);
            break;
        case TreeStep::BinaryNumber:
            operand<TreeStep::Number>(f, *p, y);
            if (!apply_binary(s, p->op, top[-1], y)) return missed(t);
            break;
        case TreeStep::Unary:
            if (!apply_unary(p->unary, top[-1])) return missed(t);
            break;
        }
    }
    if (t.misses) [[unlikely]]
        --t.misses;
    out = stack[0].is_float ? Value::from_float(stack[0].d) : Value::from_int(stack[0].i);
    return true;
}

} // namespace quorvane::eval::compiled
