// Arithmetic trees: `(a.x - b.x) ** 2 + (a.y - b.y) ** 2`, an expression of binary and unary
// operators whose operands are names (locals, module variables, cells), attributes of names and
// number literals. Reading those runs no code, so the whole tree can be tried unboxed in one
// pass over its steps: every operand an int or a float, every operation one that needs no value
// made and cannot fail, its levels under the nesting limit and its operations short of the
// operation limit. When any of that does not hold, nothing has been charged or changed and the
// tree's node evaluates it in full, node by node.
#include "eval/compiled/decide.hpp"
#include "eval/names.hpp"
#include "eval/numbers.hpp"
#include "objects/array_body.hpp"
#include "objects/function_object.hpp"
#include "objects/list_body.hpp"
#include "objects/tuple.hpp"

namespace quorvane::eval::compiled {

using namespace ast;

namespace {

// The most steps of a tree and the most operands on its stack at once.
constexpr std::size_t MAX_STEPS = 32;
constexpr int MAX_HEIGHT = 8;
// Once its operands were this many times more often not numbers it computes than numbers, a
// tree is left to the full evaluation for good.
constexpr std::uint32_t MAX_MISSES = 8;

// A bound name of kind `W` read in place; null when unbound.
template <TreeStep::What W>
[[gnu::always_inline]] inline const Value* named(Frame& f, std::uint32_t slot) {
    if constexpr (W == TreeStep::Local) return &f.locals[slot];
    if constexpr (W == TreeStep::Global) return globals_of(f).find(Symbol{slot});
    if constexpr (W == TreeStep::Cell || W == TreeStep::Free) {
        const value::CellObject& c =
            W == TreeStep::Cell ? *f.cells[slot] : *f.function->closure[slot];
        return c.bound ? &c.value : nullptr;
    }
}

[[gnu::always_inline]] inline const Value* attribute_object(Frame& f, const TreeStep& p) {
    switch (p.object) {
    case TreeStep::Global: return named<TreeStep::Global>(f, p.slot);
    case TreeStep::Cell: return named<TreeStep::Cell>(f, p.slot);
    case TreeStep::Free: return named<TreeStep::Free>(f, p.slot);
    default: return &f.locals[p.slot];
    }
}

// The operand a step of kind (or fused operand kind) `W` reads, as a number.
template <TreeStep::What W>
[[gnu::always_inline]] inline bool operand(Frame& f, const TreeStep& p, Number& out) {
    if constexpr (W == TreeStep::Number) {
        return number_of(p.k, out);
    } else if constexpr (W == TreeStep::Attribute) {
        const Value* object =
            p.object == TreeStep::Local ? &f.locals[p.slot] : attribute_object(f, p);
        if (!object) return false;
        const Value* v = classes::site_quick_attribute(*object, p.site);
        if (!v) [[unlikely]]
            v = classes::site_cached_attribute(*object, p.site);
        return v && number_of(*v, out);
    } else {
        const Value* v = named<W>(f, p.slot);
        return v && number_of(*v, out);
    }
}

// The operand of kind `what` (a step's own or the one its binary step reads) read as the step
// loop reads it.
[[gnu::always_inline]] inline bool any_operand(Frame& f, TreeStep::What what, const TreeStep& p,
                                               Number& out) {
    switch (what) {
    case TreeStep::Local: return operand<TreeStep::Local>(f, p, out);
    case TreeStep::Global: return operand<TreeStep::Global>(f, p, out);
    case TreeStep::Cell: return operand<TreeStep::Cell>(f, p, out);
    case TreeStep::Free: return operand<TreeStep::Free>(f, p, out);
    case TreeStep::Attribute: return operand<TreeStep::Attribute>(f, p, out);
    default: return operand<TreeStep::Number>(f, p, out);
    }
}

// The container of an Item step: a name's value, or its attribute as an attribute operand
// reads it; null when not bound or not cached.
[[gnu::always_inline]] inline const Value* item_container(Frame& f, const TreeStep& p) {
    const Value* object = p.object == TreeStep::Local ? &f.locals[p.slot] : attribute_object(f, p);
    if (!p.site || !object) return object;
    if (object->is(Kind::Instance)) [[likely]] {
        if (const Value* v =
                classes::site_own_attribute(*object->as<value::InstanceObject>(), p.site))
            return v;
    }
    return classes::site_cached_attribute(*object, p.site);
}

// The item of the array at `key` as a number, read from its machine form; false for indexes
// out of range, the units of a 'u' array (whose read checks them) and the unsigned 64-bit
// items past the int64 range.
[[gnu::always_inline]] inline bool array_number_at(const Value& array, const Number& key,
                                                   Number& out) {
    using value::array_load;
    if (key.is_float) return false;
    const value::ArrayBody& a = *value::array_body(array);
    const auto size = static_cast<std::int64_t>(a.size());
    const std::int64_t at = key.i < 0 ? key.i + size : key.i;
    if (at < 0 || at >= size) return false;
    const auto i = static_cast<std::size_t>(at);
    switch (a.code) {
    case 'b': out.i = array_load<std::int8_t>(a, i); break;
    case 'B': out.i = array_load<std::uint8_t>(a, i); break;
    case 'h': out.i = array_load<std::int16_t>(a, i); break;
    case 'H': out.i = array_load<std::uint16_t>(a, i); break;
    case 'i': out.i = array_load<std::int32_t>(a, i); break;
    case 'I': out.i = array_load<std::uint32_t>(a, i); break;
    case 'l':
    case 'q': out.i = array_load<std::int64_t>(a, i); break;
    case 'L':
    case 'Q': {
        const auto bits = array_load<std::uint64_t>(a, i);
        if (bits > static_cast<std::uint64_t>(INT64_MAX)) return false;
        out.i = static_cast<std::int64_t>(bits);
        break;
    }
    case 'f':
        out.d = array_load<float>(a, i);
        out.is_float = true;
        return true;
    case 'd':
        out.d = array_load<double>(a, i);
        out.is_float = true;
        return true;
    default: return false;
    }
    out.is_float = false;
    return true;
}

// The item of a list or tuple at `key`; null for other containers and indexes out of range.
[[gnu::always_inline]] inline const Value* item_at(const Value& container, const Number& key) {
    if (key.is_float) return nullptr;
    std::span<const Value> items;
    if (container.is(Kind::List))
        items = value::list_body(container)->items;
    else if (container.is(Kind::Tuple))
        items = value::tuple_items(container);
    else
        return nullptr;
    const std::int64_t size = static_cast<std::int64_t>(items.size());
    const std::int64_t i = key.i < 0 ? key.i + size : key.i;
    if (i < 0 || i >= size) return nullptr;
    return &items[static_cast<std::size_t>(i)];
}

// The kind of operand a name of kind `kind` is; false for names of other kinds.
bool name_operand(NameKind kind, TreeStep::What& out) {
    switch (kind) {
    case NameKind::Local: out = TreeStep::Local; return true;
    case NameKind::Global: out = TreeStep::Global; return true;
    case NameKind::Cell: out = TreeStep::Cell; return true;
    case NameKind::Free: out = TreeStep::Free; return true;
    default: return false;
    }
}

// The slot of a name of an operand: a module variable's by its symbol.
std::uint32_t name_slot(const Name* n) {
    const NameRef ref = NameRef::decode(n->slot);
    return ref.kind == NameKind::Global ? n->id.id : ref.index;
}

// The steps of a tree as the compiler gathers them.
struct Gathered {
    TreeStep steps[MAX_STEPS];
    std::size_t count = 0;
    std::uint32_t ops = 0;
    int height = 0, max_height = 0;
    std::size_t depth = 0; // of the expression being gathered
    bool reads = false;    // some operand is not a literal
};

bool push(Gathered& g, const TreeStep& step, int height_change) {
    if (g.count == MAX_STEPS) return false;
    g.steps[g.count++] = step;
    g.height += height_change;
    g.max_height = std::max(g.max_height, g.height);
    return g.max_height <= MAX_HEIGHT;
}

bool gather(Gathered& g, const Expr* e, std::uint32_t& levels);

// gather's step for the node `e` itself.
bool gather_node(Gathered& g, const Expr* e, std::uint32_t& levels) {
    switch (e->kind) {
    case ExprKind::Name: {
        TreeStep step{};
        if (!name_operand(NameRef::decode(e->as<Name>()->slot).kind, step.what)) return false;
        step.slot = name_slot(e->as<Name>());
        g.ops += 1;
        g.reads = true;
        levels = 0;
        return push(g, step, 1);
    }
    case ExprKind::Constant: {
        TreeStep step{};
        step.what = TreeStep::Number;
        Number n;
        if (!inline_constant(e->as<Constant>(), step.k) || !number_of(step.k, n)) return false;
        g.ops += 1;
        levels = 0;
        return push(g, step, 1);
    }
    case ExprKind::Attribute: {
        // Read as the attribute node reads it: two operations (its own and its object's), one
        // level.
        const Attribute* a = e->as<Attribute>();
        TreeStep step{};
        if (a->ctx != ExprContext::Load || a->value->kind != ExprKind::Name ||
            !name_operand(NameRef::decode(a->value->as<Name>()->slot).kind, step.object))
            return false;
        step.what = TreeStep::Attribute;
        step.slot = name_slot(a->value->as<Name>());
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
    case ExprKind::Subscript: {
        // Read as the subscript node reads it: its operation, its container's, its key's.
        const Subscript* sub = e->as<Subscript>();
        const Expr* container = sub->value;
        TreeStep step{};
        step.what = TreeStep::Item;
        std::uint32_t key = 0, container_levels = 0;
        // An item of an item: both keys on the stack, the inner one first.
        std::uint32_t outer_key = 0;
        const Expr* outer = nullptr;
        if (sub->ctx != ExprContext::Load) return false;
        if (container->kind == ExprKind::Subscript &&
            container->as<Subscript>()->ctx == ExprContext::Load) {
            step.what = TreeStep::Item2;
            outer = sub->slice;
            sub = container->as<Subscript>();
            container = sub->value;
        }
        if (container->kind == ExprKind::Attribute &&
            container->as<Attribute>()->ctx == ExprContext::Load) {
            step.site = container->as<Attribute>();
            container = step.site->value;
            g.ops += 1;
            container_levels = 1;
        }
        if (sub->ctx != ExprContext::Load || container->kind != ExprKind::Name ||
            !name_operand(NameRef::decode(container->as<Name>()->slot).kind, step.object) ||
            !gather(g, sub->slice, key))
            return false;
        step.slot = name_slot(container->as<Name>());
        g.ops += 2;
        g.reads = true;
        levels = 1 + std::max(key, container_levels);
        if (!outer) return push(g, step, 0);
        if (!gather(g, outer, outer_key)) return false;
        g.ops += 1;
        levels = 1 + std::max(levels, outer_key);
        return push(g, step, -1);
    }
    default: return false;
    }
}

// Adds the steps of `e` and its nesting levels into `levels`; false when `e` is no part of a
// tree. An expression nested deeper than a tree has steps is refused before the walk goes
// down it: a long chain like `1 + 1 + ... + 1` is that deep, and the walk must not take the
// stack its depth would.
bool gather(Gathered& g, const Expr* e, std::uint32_t& levels) {
    if (g.depth == MAX_STEPS) return false;
    ++g.depth;
    const bool gathered = gather_node(g, e, levels);
    --g.depth;
    return gathered;
}

// `x op y` of two numbers as CPython orders them: an int and a float exactly; 1 or 0, or -1
// when the general comparison decides (a mixed pair beyond 2^53).
[[gnu::always_inline]] inline int compare_numbers(CmpOp op, const Number& x, const Number& y) {
    double a, b;
    if (x.is_float == y.is_float) {
        if (!x.is_float) {
            switch (op) {
            case CmpOp::Eq: return x.i == y.i;
            case CmpOp::NotEq: return x.i != y.i;
            case CmpOp::Lt: return x.i < y.i;
            case CmpOp::LtE: return x.i <= y.i;
            case CmpOp::Gt: return x.i > y.i;
            default: return x.i >= y.i;
            }
        }
        a = x.d;
        b = y.d;
    } else {
        constexpr std::int64_t EXACT = std::int64_t(1) << 53;
        const std::int64_t i = x.is_float ? y.i : x.i;
        if (i < -EXACT || i > EXACT) return -1;
        a = x.is_float ? x.d : double(x.i);
        b = y.is_float ? y.d : double(y.i);
    }
    switch (op) {
    case CmpOp::Eq: return a == b;
    case CmpOp::NotEq: return a != b;
    case CmpOp::Lt: return a < b;
    case CmpOp::LtE: return a <= b;
    case CmpOp::Gt: return a > b;
    default: return a >= b;
    }
}

bool is_order(CmpOp op) {
    switch (op) {
    case CmpOp::Eq:
    case CmpOp::NotEq:
    case CmpOp::Lt:
    case CmpOp::LtE:
    case CmpOp::Gt:
    case CmpOp::GtE: return true;
    default: return false;
    }
}

// A comparison of one operator over two trees; false for other expressions.
bool gather_compare(Gathered& g, const Expr* e, std::uint32_t& levels) {
    if (e->kind != ExprKind::Compare) return false;
    const Compare* c = e->as<Compare>();
    std::uint32_t left = 0, right = 0;
    if (c->ops.size != 1 || !is_order(c->ops[0]) || !gather(g, c->left, left) ||
        !gather(g, c->comparators[0], right))
        return false;
    TreeStep step{};
    step.what = TreeStep::Compare;
    step.cmp = c->ops[0];
    g.ops += 1;
    levels = 1 + std::max(left, right);
    return push(g, step, -1);
}

// A binary step reading its right operand itself.
bool is_fused(const TreeStep& p) {
    return p.what >= TreeStep::BinaryLocal && p.what <= TreeStep::BinaryNumber;
}

// The tree no longer tried once its operands keep being other values.
bool missed(const ArithTree& t) {
    ++t.misses;
    return false;
}

// The tree's value into `out`: a tree that computes earns back one of its misses.
[[gnu::always_inline]] inline bool computed(const ArithTree& t, const Value& v, Value& out) {
    out = v;
    if (t.misses) [[unlikely]]
        --t.misses;
    return true;
}

// A comparison of the tree tried in place: a miss counted when it was not decided (-1), else
// the decision, which earns back one of the tree's misses.
[[gnu::always_inline]] inline int settled(const ArithTree& t, int decided) {
    if (decided < 0) {
        missed(t);
        return -1;
    }
    if (t.misses) [[unlikely]]
        --t.misses;
    return decided;
}

// Whether the tree may be tried: it has not missed too often, its levels pass no limit and the
// operation limit falls beyond it (passing a check point is left to the caller's charge).
[[gnu::always_inline]] inline bool may_try(const state::InterpreterState& s, const ArithTree& t) {
    if (t.misses >= MAX_MISSES || s.nesting_depth + t.levels > s.limits.max_recursion_depth)
        return false;
    return s.ops + t.ops < s.ops_check_at ||
           (!s.ops_exhausted && s.ops + t.ops < s.limits.max_operations);
}

// How an operand of a tree of two compared operands is read, chosen when the tree is compiled:
// a local, an attribute of a local or of a module variable, a literal, or by its step's kind.
enum class Read : std::uint8_t { Local, AttributeOfLocal, AttributeOfGlobal, Number, Any };

Read read_of(const TreeStep& p) {
    switch (p.what) {
    case TreeStep::Local: return Read::Local;
    case TreeStep::Number: return Read::Number;
    case TreeStep::Attribute:
        return p.object == TreeStep::Local    ? Read::AttributeOfLocal
               : p.object == TreeStep::Global ? Read::AttributeOfGlobal
                                              : Read::Any;
    default: return Read::Any;
    }
}

// The operand of `p` as the step loop reads it, by the way R chosen for it.
template <Read R>
[[gnu::always_inline]] inline bool read_as(Frame& f, const TreeStep& p, Number& out) {
    if constexpr (R == Read::Local) return operand<TreeStep::Local>(f, p, out);
    if constexpr (R == Read::Number) return operand<TreeStep::Number>(f, p, out);
    if constexpr (R == Read::Any) return any_operand(f, p.what, p, out);
    if constexpr (R == Read::AttributeOfLocal || R == Read::AttributeOfGlobal) {
        const Value* object =
            R == Read::AttributeOfLocal ? &f.locals[p.slot] : globals_of(f).find(Symbol{p.slot});
        if (!object) return false;
        const Value* v = classes::site_quick_attribute(*object, p.site);
        if (!v) [[unlikely]]
            v = classes::site_cached_attribute(*object, p.site);
        return v && number_of(*v, out);
    }
}

// A tree of two operands compared, decided as arith_tree_value decides it: 1 or 0, or -1 for
// the general evaluation.
template <Read A, Read B>
[[gnu::always_inline]] inline int compare2(Frame& f, const ArithTree& t) {
    if (!may_try(*f.state, t)) return -1;
    Number x, y;
    const int decided = read_as<A>(f, t.steps[0], x) && read_as<B>(f, t.steps[1], y)
                            ? compare_numbers(t.steps[2].cmp, x, y)
                            : -1;
    return settled(t, decided);
}

// The steps of a tree of one item compared with another operand: the item's key and its Item
// step, the other operand, and the Compare step; the item is compared first (`a[i] > 0`), or
// second (`0 < a[i]`) when `Second`.
template <bool Second>
struct ItemCompared {
    static constexpr std::size_t KEY = Second ? 1 : 0, ITEM = KEY + 1, OTHER = Second ? 0 : 2;
};

// The number the Item step `at` reads at `key`: the item of a list or tuple, or of an array.
[[gnu::always_inline]] inline bool item_number(Frame& f, const TreeStep& at, const Number& key,
                                               Number& out) {
    const Value* container = item_container(f, at);
    if (container && container->is(Kind::Array)) return array_number_at(*container, key, out);
    const Value* item = container ? item_at(*container, key) : nullptr;
    return item && number_of(*item, out);
}

// A tree of one item compared: the key read by the way K, the other operand by the way B;
// decided as arith_tree_value decides it.
template <Read K, Read B, bool Second>
[[gnu::always_inline]] inline int item_compare(Frame& f, const ArithTree& t) {
    using S = ItemCompared<Second>;
    if (!may_try(*f.state, t)) return -1;
    Number key, item, other;
    const int decided = read_as<K>(f, t.steps[S::KEY], key) &&
                                item_number(f, t.steps[S::ITEM], key, item) &&
                                read_as<B>(f, t.steps[S::OTHER], other)
                            ? Second ? compare_numbers(t.steps[3].cmp, other, item)
                                     : compare_numbers(t.steps[3].cmp, item, other)
                            : -1;
    return settled(t, decided);
}

// The comparison node of a tree decided by `Decide`, its operations charged as the tree's;
// else the general comparison.
template <int (*Decide)(Frame&, const ArithTree&)>
Result<Value> decided_value(Frame& f, const ENode& n) {
    if (const int decided = Decide(f, *n.tree); decided >= 0) [[likely]] {
        QV_TRY(f.state->charge_ops(n.tree->ops));
        return Value::from_bool(decided);
    }
    return compare_one_general(f, n);
}

template <int (*Decide)(Frame&, const ArithTree&)>
Truth decided_test(Frame& f, const ENode& n) {
    if (const int decided = Decide(f, *n.tree); decided >= 0) [[likely]] {
        if (auto charged = f.state->charge_ops(n.tree->ops); !charged) [[unlikely]]
            return fail(std::move(charged).error());
        return decided != 0;
    }
    return test_compare_one(f, n);
}

template <int (*Decide)(Frame&, const ArithTree&)>
constexpr std::pair<ExprFn, TestFn> DECIDED{decided_value<Decide>, decided_test<Decide>};

template <Read A>
std::pair<ExprFn, TestFn> compare2_of(Read b) {
    switch (b) {
    case Read::Local: return DECIDED<compare2<A, Read::Local>>;
    case Read::AttributeOfLocal: return DECIDED<compare2<A, Read::AttributeOfLocal>>;
    case Read::AttributeOfGlobal: return DECIDED<compare2<A, Read::AttributeOfGlobal>>;
    case Read::Number: return DECIDED<compare2<A, Read::Number>>;
    default: return DECIDED<compare2<A, Read::Any>>;
    }
}

template <Read K, bool Second>
std::pair<ExprFn, TestFn> item_compare_of(Read b) {
    switch (b) {
    case Read::Local: return DECIDED<item_compare<K, Read::Local, Second>>;
    case Read::Number: return DECIDED<item_compare<K, Read::Number, Second>>;
    default: return DECIDED<item_compare<K, Read::Any, Second>>;
    }
}

template <bool Second>
std::pair<ExprFn, TestFn> item_compare_handlers_of(const ArithTree& t) {
    using S = ItemCompared<Second>;
    const Read b = read_of(t.steps[S::OTHER]);
    switch (read_of(t.steps[S::KEY])) {
    case Read::Local: return item_compare_of<Read::Local, Second>(b);
    case Read::Number: return item_compare_of<Read::Number, Second>(b);
    default: return item_compare_of<Read::Any, Second>(b);
    }
}

} // namespace

const ArithTree* Compiler::arith_tree(const Expr* e) {
    Gathered g;
    std::uint32_t levels = 0;
    // A tree of literals alone is folded as CPython folds it.
    if (!(e->kind == ExprKind::Compare ? gather_compare(g, e, levels) : gather(g, e, levels)) ||
        !g.reads)
        return nullptr;
    // The steps follow their tree in the arena.
    auto* t = static_cast<ArithTree*>(store_.arena.allocate(sizeof(ArithTree), alignof(ArithTree)));
    auto* steps = static_cast<TreeStep*>(
        store_.arena.allocate(sizeof(TreeStep) * g.count, alignof(TreeStep)));
    std::uninitialized_copy_n(g.steps, g.count, steps);
    ::new (t) ArithTree{steps, static_cast<std::uint32_t>(g.count), g.ops, levels,
                        e->kind == ExprKind::Subscript};
    store_.trees.push_back(t);
    return t;
}

TreeShape tree_shape(const ArithTree& t) {
    const auto is_operand = [](const TreeStep& p) { return p.what <= TreeStep::Number; };
    if (t.count == 3 && is_operand(t.steps[0]) && is_operand(t.steps[1]) &&
        t.steps[2].what == TreeStep::Compare)
        return TreeShape::Compare2;
    if (t.count == 2 && is_operand(t.steps[0]) && is_fused(t.steps[1])) return TreeShape::Binary2;
    if (t.count == 4 && is_operand(t.steps[0]) && t.steps[3].what == TreeStep::Compare) {
        if (t.steps[1].what == TreeStep::Item && is_operand(t.steps[2]))
            return TreeShape::ItemCompare;
        if (is_operand(t.steps[1]) && t.steps[2].what == TreeStep::Item)
            return TreeShape::ComparedItem;
    }
    if (!is_operand(t.steps[0])) return TreeShape::General;
    std::uint32_t i = 1;
    while (i < t.count && is_fused(t.steps[i])) ++i;
    if (i > 1 && (i == t.count || (i + 2 == t.count && is_operand(t.steps[i]) &&
                                   t.steps[i + 1].what == TreeStep::Compare)))
        return TreeShape::Chain;
    return TreeShape::General;
}

std::pair<ExprFn, TestFn> compare2_handlers(const ArithTree& t) {
    const Read b = read_of(t.steps[1]);
    switch (read_of(t.steps[0])) {
    case Read::Local: return compare2_of<Read::Local>(b);
    case Read::AttributeOfLocal: return compare2_of<Read::AttributeOfLocal>(b);
    case Read::AttributeOfGlobal: return compare2_of<Read::AttributeOfGlobal>(b);
    default: return compare2_of<Read::Any>(b);
    }
}

std::pair<ExprFn, TestFn> item_compare_handlers(const ArithTree& t) {
    return tree_shape(t) == TreeShape::ComparedItem ? item_compare_handlers_of<true>(t)
                                                    : item_compare_handlers_of<false>(t);
}

bool arith_binary2(Frame& f, const ArithTree& t, Value& out) {
    state::InterpreterState& s = *f.state;
    if (!may_try(s, t)) return false;
    Number x, y;
    const TreeStep& p = t.steps[1];
    if (!any_operand(f, t.steps[0].what, t.steps[0], x) ||
        !any_operand(f, static_cast<TreeStep::What>(p.what - TreeStep::BinaryLocal), p, y) ||
        !number_binary(p.op, s.heap.max_int_bits, x, y))
        return missed(t);
    return computed(t, value_of(x), out);
}

bool arith_chain(Frame& f, const ArithTree& t, Value& out) {
    state::InterpreterState& s = *f.state;
    if (!may_try(s, t)) return false;
    const std::uint64_t bits = s.heap.max_int_bits;
    const TreeStep* p = t.steps;
    const TreeStep* const end = p + t.count;
    Number x, y;
    const bool first = p->what == TreeStep::Local ? operand<TreeStep::Local>(f, *p, x)
                                                  : any_operand(f, p->what, *p, x);
    if (!first) return missed(t);
    for (++p; p != end && is_fused(*p); ++p) {
        const auto what = static_cast<TreeStep::What>(p->what - TreeStep::BinaryLocal);
        const bool read = what == TreeStep::Number ? operand<TreeStep::Number>(f, *p, y)
                                                   : any_operand(f, what, *p, y);
        if (!read || !number_binary(p->op, bits, x, y)) return missed(t);
    }
    if (p == end) return computed(t, value_of(x), out);
    const bool read = p->what == TreeStep::Number ? operand<TreeStep::Number>(f, *p, y)
                                                  : any_operand(f, p->what, *p, y);
    const int decided = read ? compare_numbers(p[1].cmp, x, y) : -1;
    if (decided < 0) return missed(t);
    return computed(t, Value::from_bool(decided), out);
}

bool arith_tree_value(Frame& f, const ArithTree& t, Value& out) {
    state::InterpreterState& s = *f.state;
    if (!may_try(s, t)) return false;
    const std::uint64_t bits = s.heap.max_int_bits;
    Number stack[MAX_HEIGHT];
    std::size_t top = 0; // the stack's height
    Number y{};
    for (const TreeStep *p = t.steps, *end = p + t.count; p != end; ++p) {
        switch (p->what) {
#define QV_TREE_OPERAND(W)                                                                         \
    case TreeStep::W:                                                                              \
        if (!operand<TreeStep::W>(f, *p, stack[top++])) return missed(t);                          \
        break;                                                                                     \
    case TreeStep::Binary##W:                                                                      \
        if (!operand<TreeStep::W>(f, *p, y) || !number_binary(p->op, bits, stack[top - 1], y))     \
            return missed(t);                                                                      \
        break;
            QV_TREE_OPERAND(Local)
            QV_TREE_OPERAND(Global)
            QV_TREE_OPERAND(Cell)
            QV_TREE_OPERAND(Free)
            QV_TREE_OPERAND(Attribute)
            QV_TREE_OPERAND(Number)
#undef QV_TREE_OPERAND
        case TreeStep::Binary:
            --top;
            if (!number_binary(p->op, bits, stack[top - 1], stack[top])) return missed(t);
            break;
        case TreeStep::Unary:
            if (!number_unary(p->unary, stack[top - 1])) return missed(t);
            break;
        case TreeStep::Item: {
            const Value* container = item_container(f, *p);
            if (container && container->is(Kind::Array)) {
                if (!array_number_at(*container, stack[top - 1], stack[top - 1])) return missed(t);
                if (p + 1 == end && t.item_root) return computed(t, value_of(stack[top - 1]), out);
                break;
            }
            const Value* item = container ? item_at(*container, stack[top - 1]) : nullptr;
            if (!item) return missed(t);
            if (p + 1 == end && t.item_root) return computed(t, *item, out);
            if (!number_of(*item, stack[top - 1])) return missed(t);
            break;
        }
        case TreeStep::Item2: {
            const Value* container = item_container(f, *p);
            const Value* row = container ? item_at(*container, stack[top - 2]) : nullptr;
            if (row && row->is(Kind::Array)) {
                if (!array_number_at(*row, stack[top - 1], stack[top - 2])) return missed(t);
                --top;
                if (p + 1 == end && t.item_root) return computed(t, value_of(stack[top - 1]), out);
                break;
            }
            const Value* item = row ? item_at(*row, stack[top - 1]) : nullptr;
            if (!item) return missed(t);
            --top;
            if (p + 1 == end && t.item_root) return computed(t, *item, out);
            if (!number_of(*item, stack[top - 1])) return missed(t);
            break;
        }
        case TreeStep::Compare: {
            const int decided = compare_numbers(p->cmp, stack[top - 2], stack[top - 1]);
            if (decided < 0) return missed(t);
            return computed(t, Value::from_bool(decided), out);
        }
        }
    }
    return computed(t, value_of(stack[0]), out);
}

} // namespace quorvane::eval::compiled
