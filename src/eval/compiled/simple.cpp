// Simple statements: assignments, expression statements, return, pass, break, continue, and
// the statements the tree-walker runs.
#include <algorithm>
#include <vector>

#include "eval/arith_fast.hpp"
#include "eval/classes/attribute_store.hpp"
#include "eval/compiled/unpack.hpp"
#include "eval/in_place.hpp"
#include "eval/internal.hpp"
#include "eval/names.hpp"
#include "eval/operators.hpp"
#include "eval/str_append.hpp"
#include "objects/dict_body.hpp"
#include "objects/exception_value.hpp"
#include "objects/value_key.hpp"

namespace quorvane::eval::compiled {

using namespace ast;

namespace {

// The most attributes assign_attributes stores at once, and items assign_items stores.
constexpr std::uint32_t ATTRIBUTE_TUPLE_MOST = 8;
constexpr std::uint32_t ITEM_TUPLE_MOST = 4;
// The most elements unpack_display moves into local slots.
constexpr std::uint32_t DISPLAY_UNPACK_MOST = 8;

// `current op= rhs`: two ints or two floats take the in-place arithmetic the operator itself
// would, anything else the operator.
[[gnu::always_inline]] inline Result<Value> inplace_numbers(Operator op, const Value& current,
                                                            const Value& rhs) {
    if (current.is(Kind::Int) && rhs.is(Kind::Int)) {
        if (std::int64_t v; int_fast(op, current.int_value(), rhs.int_value(), v))
            return Value::from_int(v);
    } else if (current.is(Kind::Float) && rhs.is(Kind::Float)) {
        if (double v; float_fast(op, current.float_value(), rhs.float_value(), v))
            return Value::from_float(v);
    }
    return inplace_op(op, current, rhs);
}

// A statement of the tree-walker.
Step walked(Frame& f, const SNode& n, Value& ret) {
    return from_walked(eval_stmt(f, n.stmt), ret);
}

// A simple statement's failure, stamped with its line.
template <typename T>
[[gnu::cold]] Step failed_stmt(const Frame& f, Result<T>& r, const Stmt* s) {
    return fail(stamped(f, std::move(r).error(), s));
}

// assign_local into a slot named as a tool of the run: the store checks the name.
[[gnu::noinline]] Step assign_local_checked(Frame& f, const SNode& n) {
    auto v = run(f, n.e);
    if (!v) [[unlikely]]
        return failed_stmt(f, v, n.stmt);
    if (auto r = assign_target(f, n.stmt->as<Assign>()->targets[0], std::move(*v)); !r)
        return failed_stmt(f, r, n.stmt);
    return Flow::Next;
}

// `name = value` into a local slot, for a value of leaf kind L: the store checks nothing while
// no tool is in the run. A bound local is copied from its slot in place; a value that is no
// leaf is its node's handler called at once.
template <Leaf L>
Step assign_local(Frame& f, const SNode& n, Value&) {
    state::InterpreterState& s = *f.state;
    if (const Step entered = enter_step(s); !entered) [[unlikely]]
        return entered;
    if (slot_names_tool(f, n.slot)) [[unlikely]]
        return assign_local_checked(f, n);
    if constexpr (L == Leaf::Local) {
        const Value& v = f.locals[n.e->slot];
        if (!is_unbound(v) && s.ops + 1 < s.ops_check_at) [[likely]] {
            ++s.ops;
            f.locals[n.slot] = v;
            return Flow::Next;
        }
    }
    auto v = L == Leaf::Other ? n.e->run(f, *n.e) : run(f, n.e);
    if (!v) [[unlikely]]
        return failed_stmt(f, v, n.stmt);
    f.locals[n.slot] = std::move(*v);
    return Flow::Next;
}

// `target op= rhs` (a local slot or a module variable, and a leaf) on two ints or two floats
// whose result needs no value made, with the statement's operation and the leaf's charged at
// once where they reach no check point (and no generator waits to be closed, as enter_stmt
// would close it); false for the general path.
[[gnu::always_inline]] inline bool aug_assign_numbers(Frame& f, const SNode& n, Value& target,
                                                      const Value& rhs) {
    state::InterpreterState& s = *f.state;
    if (s.ops + 2 >= s.ops_check_at || !s.unreachable_generators.empty()) return false;
    const Operator op = n.stmt->as<AugAssign>()->op;
    if (target.is(Kind::Int) && rhs.is(Kind::Int)) {
        std::int64_t r;
        if (!int_fast(op, target.int_value(), rhs.int_value(), r)) return false;
        target = Value::from_int(r);
    } else if (target.is(Kind::Float) && rhs.is(Kind::Float)) {
        double r;
        if (!float_fast(op, target.float_value(), rhs.float_value(), r)) return false;
        target = Value::from_float(r);
    } else {
        return false;
    }
    s.ops += 2;
    return true;
}

// Rebinds a module variable as set_variable binds it: the inline sizes of the new value charged
// and of the old one credited, the memory limit checked. A name already bound is rebound in
// its entry, with no account change when both values are scalars of one size.
Result<void> set_global(state::InterpreterState& s, state::Variables& globals, Symbol name,
                        Value v) {
    Value* entry = globals.find(name);
    if (!entry) [[unlikely]]
        return s.set_variable(globals, name, std::move(v));
    const std::uint64_t cost = value::inline_size(v);
    Value old = std::move(*entry);
    *entry = std::move(v);
    if (const std::uint64_t freed = value::inline_size(old); freed != cost) {
        s.heap.credit(freed);
        s.heap.charge_unchecked(cost);
    }
    if (s.heap.accounted() > s.heap.limit()) [[unlikely]]
        return s.heap.check();
    return {};
}

// `name = value` into a module variable: with tools in the run the store checks the name.
Step assign_global(Frame& f, const SNode& n, Value&) {
    state::InterpreterState& s = *f.state;
    QV_TRY(enter_stmt(s));
    auto v = run(f, n.e);
    if (!v) [[unlikely]]
        return fail(stamped(f, std::move(v).error(), n.stmt));
    auto r = stores_generally(s, Symbol{n.slot})
                 ? assign_target(f, n.stmt->as<Assign>()->targets[0], std::move(*v))
                 : set_global(s, globals_of(f), Symbol{n.slot}, std::move(*v));
    if (!r) [[unlikely]]
        return fail(stamped(f, std::move(r).error(), n.stmt));
    return Flow::Next;
}

// The value of a leaf read with no code run and no error: an inline constant, a bound local or
// a bound module variable; null otherwise.
template <Leaf L>
[[gnu::always_inline]] inline const Value* bound_leaf(Frame& f, state::Variables& globals,
                                                      const ENode& n) {
    if constexpr (L == Leaf::Const) return &n.k;
    if constexpr (L == Leaf::Global) return globals.find(Symbol{n.slot});
    const Value& v = f.locals[n.slot];
    return is_unbound(v) ? nullptr : &v;
}

// `name op= value` on a module variable: its value read (or the builtin of that name) before
// the right side runs, the result bound as any module variable (no name check, with tools or
// not, as for other names).
template <Leaf R>
Step aug_assign_global(Frame& f, const SNode& n, Value&) {
    state::InterpreterState& s = *f.state;
    // A scalar rebound to a scalar of its size changes no account: only the limit is checked.
    if constexpr (R != Leaf::Other) {
        state::Variables& globals = globals_of(f);
        Value* entry = globals.find(Symbol{n.slot});
        const Value* rhs = entry ? bound_leaf<R>(f, globals, *n.e) : nullptr;
        if (rhs && s.heap.accounted() <= s.heap.limit() && aug_assign_numbers(f, n, *entry, *rhs))
            [[likely]]
            return Flow::Next;
    }
    QV_TRY(enter_stmt(s));
    auto r = [&]() -> Result<void> {
        const AugAssign* a = n.stmt->as<AugAssign>();
        const Symbol name{n.slot};
        state::Variables& globals = globals_of(f);
        Value current;
        if (const Value* v = globals.find(name)) [[likely]]
            current = *v;
        else
            current = QV_TRY(load_global(s, globals, name));
        Value rhs = QV_TRY(run(f, n.e));
        if (a->op == Operator::Add && QV_TRY(append_in_place(globals.find(name), current, rhs)))
            return {};
        Value result = QV_TRY(inplace_numbers(a->op, current, rhs));
        return set_global(s, globals, name, std::move(result));
    }();
    if (!r) [[unlikely]]
        return fail(stamped(f, std::move(r).error(), n.stmt));
    return Flow::Next;
}

// assign past the statement's operation.
Step assign_entered(Frame& f, const SNode& n) {
    auto v = run(f, n.e);
    if (!v) [[unlikely]]
        return fail(stamped(f, std::move(v).error(), n.stmt));
    // The slots are the first target's (`a, b = s = value`).
    const Span<Expr*> targets = n.stmt->as<Assign>()->targets;
    for (std::uint32_t i = 0; i < targets.size; ++i)
        if (auto r = i == 0 ? store_target(f, n, targets[0], *v) : assign_target(f, targets[i], *v);
            !r) [[unlikely]]
            return fail(stamped(f, std::move(r).error(), n.stmt));
    return Flow::Next;
}

Step assign(Frame& f, const SNode& n, Value&) {
    QV_TRY(enter_stmt(*f.state));
    return assign_entered(f, n);
}

// `a, b = s = value` and `x = y = value`, every target after the first a plain local name: the
// value is stored into the first target as store_target stores it, then into the slots of the
// later ones, left to right. With a tool in the run the names are checked, as assign stores.
Step assign_chain_locals(Frame& f, const SNode& n, Value&) {
    state::InterpreterState& s = *f.state;
    if (const Step entered = enter_step(s); !entered) [[unlikely]]
        return entered;
    if (assign_names_tool(s, n.stmt->as<Assign>())) [[unlikely]]
        return assign_entered(f, n);
    Value v;
    if (Truth read = run_into(f, n.e, v); !read) [[unlikely]]
        return fail(stamped(f, std::move(read).error(), n.stmt));
    const Span<Expr*> targets = n.stmt->as<Assign>()->targets;
    if (!n.slots || !store_slots(f, n, v)) {
        if (auto r = store_target(f, n, targets[0], v); !r) [[unlikely]]
            return failed_stmt(f, r, n.stmt);
    }
    for (std::uint32_t i = 1; i < targets.size; ++i)
        f.locals[NameRef::decode(targets[i]->as<Name>()->slot).index] = v;
    return Flow::Next;
}

// unpack_locals past its common case: the value evaluated, then unpacked into the slots or by
// the general unpacking.
[[gnu::noinline]] Step unpack_value(Frame& f, const SNode& n) {
    Value v;
    if (Truth read = run_into(f, n.e, v); !read) [[unlikely]]
        return fail(stamped(f, std::move(read).error(), n.stmt));
    if (store_slots(f, n, v)) return Flow::Next;
    if (auto r = assign_target(f, n.stmt->as<Assign>()->targets[0], std::move(v)); !r)
        return failed_stmt(f, r, n.stmt);
    return Flow::Next;
}

// `a, b, ... = value` into local slots. A local value that is not among the targets is read in
// place (`keeps_locals`): the stores cannot free it.
Step unpack_locals(Frame& f, const SNode& n, Value&) {
    state::InterpreterState& s = *f.state;
    if (const Step entered = enter_step(s); !entered) [[unlikely]]
        return entered;
    if (n.keeps_locals && s.ops + 1 < s.ops_check_at) [[likely]] {
        if (store_slots(f, n, f.locals[n.e->slot])) [[likely]] {
            ++s.ops;
            return Flow::Next;
        }
    }
    return unpack_value(f, n);
}

// `a, b, ... = p, q, ...` into as many local slots, as `a, b = b, a + b` is written: the display
// is charged and entered as tuple_display enters it and its elements evaluated, then they are
// moved into the slots in order, with no tuple made. Until the display is known not to fold,
// and while a tool is in the run, it runs as unpack_locals.
Step unpack_display(Frame& f, const SNode& n, Value& ret) {
    state::InterpreterState& s = *f.state;
    if (n.e->expr->as<Tuple>()->fold.state != FoldCache::Never ||
        slots_name_tool(f, n.slots, n.slot_count)) [[unlikely]]
        return unpack_locals(f, n, ret);
    if (const Step entered = enter_step(s); !entered) [[unlikely]]
        return entered;
    InPlace<Value, DISPLAY_UNPACK_MOST> values;
    auto r = nested(
        f, [&]() __attribute__((always_inline))->Result<void> {
            for (std::uint32_t i = 0; i < n.slot_count; ++i)
                values.push(QV_TRY(run(f, n.e->kids[i])));
            return {};
        });
    if (!r) [[unlikely]]
        return fail(stamped(f, std::move(r).error(), n.stmt));
    const std::span<Value> items = values.moving();
    for (std::uint32_t i = 0; i < n.slot_count; ++i) f.locals[n.slots[i]] = std::move(items[i]);
    return Flow::Next;
}

// The same into as many module variables (a loop of module code), each bound as
// `name = value` binds it, in order.
Step unpack_display_globals(Frame& f, const SNode& n, Value& ret) {
    state::InterpreterState& s = *f.state;
    if (n.e->expr->as<Tuple>()->fold.state != FoldCache::Never ||
        symbols_name_tool(s, n.names, n.slot_count)) [[unlikely]]
        return assign(f, n, ret);
    QV_TRY(enter_stmt(s));
    InPlace<Value, DISPLAY_UNPACK_MOST> values;
    auto r = nested(
        f, [&]() __attribute__((always_inline))->Result<void> {
            for (std::uint32_t i = 0; i < n.slot_count; ++i)
                values.push(QV_TRY(run(f, n.e->kids[i])));
            return {};
        });
    const std::span<Value> items = values.moving();
    for (std::uint32_t i = 0; r && i < n.slot_count; ++i)
        r = set_global(s, globals_of(f), n.names[i], std::move(items[i]));
    if (!r) [[unlikely]]
        return fail(stamped(f, std::move(r).error(), n.stmt));
    return Flow::Next;
}

// `object.name = value` and `container[key] = value`: the value first, then the target's
// parts. A local receiver is read in place: nothing evaluated after it can rebind its slot
// (the store itself cannot).
Step assign_attribute(Frame& f, const SNode& n, Value&) {
    QV_TRY(enter_stmt(*f.state));
    auto r = [&]() -> Result<void> {
        Value v = QV_TRY(run(f, n.e));
        Value held;
        const Value* object = QV_TRY(read_operand(f, n.e2, held));
        const Attribute* a = n.stmt->as<Assign>()->targets[0]->as<Attribute>();
        return classes::site_store(*object, a, v, f.state->heap);
    }();
    if (!r) [[unlikely]]
        return fail(stamped(f, std::move(r).error(), n.stmt));
    return Flow::Next;
}

// `a.x, b.y, ... = p, q, ...`: names displayed in a tuple stored into as many attributes. The
// names are read as the display reads them (its operation and nesting level, then each name),
// then each target's object is evaluated and stored into in turn, with no tuple made.
Step assign_attributes(Frame& f, const SNode& n, Value&) {
    state::InterpreterState& s = *f.state;
    QV_TRY(enter_stmt(s));
    auto r = [&]() -> Result<void> {
        QV_TRY(s.increment_ops());
        if (s.nesting_depth >= s.limits.max_recursion_depth) [[unlikely]]
            return fail(s.recursion_error());
        InPlace<Value, ATTRIBUTE_TUPLE_MOST> values;
        for (std::uint32_t i = 0; i < n.count; ++i) values.push(QV_TRY(run(f, n.e->kids[i])));
        const Span<Expr*> targets = n.stmt->as<Assign>()->targets[0]->as<Tuple>()->elts;
        for (std::uint32_t i = 0; i < n.count; ++i) {
            const Value object = QV_TRY(run(f, n.kids[i]));
            QV_TRY(classes::site_store(object, targets[i]->as<Attribute>(), values.moving()[i],
                                       s.heap));
        }
        return {};
    }();
    if (!r) [[unlikely]]
        return fail(stamped(f, std::move(r).error(), n.stmt));
    return Flow::Next;
}

// The value of the leaf `n` of a store for assign_attribute_leaf: a bound local, an inline
// constant, or (L Attribute, a local's attribute as local_attribute reads it) an instance's
// attribute the site's cache answers at once; null otherwise.
template <Leaf L>
[[gnu::always_inline]] inline const Value* stored_leaf(Frame& f, const ENode& n) {
    if constexpr (L == Leaf::Const) return &n.k;
    const Value& v = f.locals[n.slot];
    if constexpr (L == Leaf::Local) return is_unbound(v) ? nullptr : &v;
    if (!v.is(Kind::Instance) || f.state->nesting_depth >= f.state->limits.max_recursion_depth)
        return nullptr;
    return classes::site_own_attribute(*v.as<value::InstanceObject>(), n.expr->as<Attribute>());
}

// `local.name = leaf` (a local, an inline constant or a local's attribute stored on a local):
// an instance's attribute rebound or added at once, with the statement's operation and its
// leaves' charged together where they reach no check point (and no generator waits to be
// closed, as enter_stmt would close it); any other case as assign_attribute.
template <Leaf L>
Step assign_attribute_leaf(Frame& f, const SNode& n, Value& ret) {
    constexpr std::uint64_t ops = 2 + LEAF_OPS<L>;
    state::InterpreterState& s = *f.state;
    const Value& object = f.locals[n.e2->slot];
    if (object.is(Kind::Instance) && s.ops + ops < s.ops_check_at &&
        s.unreachable_generators.empty()) [[likely]] {
        if (const Value* given = stored_leaf<L>(f, *n.e)) [[likely]] {
            auto& inst = *object.as<value::InstanceObject>();
            const Attribute* a = n.stmt->as<Assign>()->targets[0]->as<Attribute>();
            if (classes::site_store_at_once(inst, a, *given, s.heap)) [[likely]] {
                s.ops += ops;
                return Flow::Next;
            }
        }
    }
    return assign_attribute(f, n, ret);
}

// The handler of `local.name = value` for a leaf value; null for others.
StmtFn assign_attribute_leaf_of(Leaf value) {
    switch (value) {
    case Leaf::Local: return assign_attribute_leaf<Leaf::Local>;
    case Leaf::Const: return assign_attribute_leaf<Leaf::Const>;
    case Leaf::Attribute: return assign_attribute_leaf<Leaf::Attribute>;
    default: return nullptr;
    }
}

// The container and the key are read in place where nothing evaluated after them can rebind
// their slots (the store itself cannot).
Step assign_item(Frame& f, const SNode& n, Value&) {
    QV_TRY(enter_stmt(*f.state));
    auto r = [&]() -> Result<void> {
        Value v = QV_TRY(run(f, n.e));
        Value held_container, held_key;
        const Value* container = QV_TRY(read_operand(f, n.e2, held_container, n.keeps_locals));
        const Value* key = QV_TRY(read_operand(f, n.e3, held_key));
        if (store_number_over_number(list_place(*container, *key), v)) return {};
        return set_item(*container, *key, std::move(v));
    }();
    if (!r) [[unlikely]]
        return fail(stamped(f, std::move(r).error(), n.stmt));
    return Flow::Next;
}

Step assign_slice(Frame& f, const SNode& n, Value&) {
    QV_TRY(enter_stmt(*f.state));
    auto r = [&]() -> Result<void> {
        Value v = QV_TRY(run(f, n.e));
        Value container = QV_TRY(run(f, n.e2));
        Value bounds[3];
        QV_TRY(slice_bounds(f, *n.e3, bounds));
        return set_slice(container, bounds, std::move(v));
    }();
    if (!r) [[unlikely]]
        return fail(stamped(f, std::move(r).error(), n.stmt));
    return Flow::Next;
}

// `a[i], b[j], ... = p, q, ...`: a tuple display stored into as many item targets, as the
// swap of two items is written. The display is charged and entered as tuple_display enters it
// and its elements evaluated, then each target's container and key are evaluated and stored
// into in turn, with no tuple made. Until the display is known not to fold it runs as `assign`.
Step assign_items(Frame& f, const SNode& n, Value& ret) {
    if (n.e->expr->as<Tuple>()->fold.state != FoldCache::Never) [[unlikely]]
        return assign(f, n, ret);
    state::InterpreterState& s = *f.state;
    QV_TRY(enter_stmt(s));
    auto r = [&]() -> Result<void> {
        InPlace<Value, ITEM_TUPLE_MOST> values;
        QV_TRY(nested(
            f, [&]() __attribute__((always_inline))->Result<void> {
                for (std::uint32_t i = 0; i < n.count; ++i)
                    values.push(QV_TRY(run(f, n.e->kids[i])));
                return {};
            }));
        const std::span<Value> items = values.moving();
        for (std::uint32_t i = 0; i < n.count; ++i) {
            Value held_container, held_key;
            const Value* container =
                QV_TRY(read_operand(f, n.kids[2 * i], held_container, n.keeps_locals));
            const Value* key = QV_TRY(read_operand(f, n.kids[2 * i + 1], held_key));
            if (store_number_over_number(list_place(*container, *key), items[i])) continue;
            QV_TRY(set_item(*container, *key, std::move(items[i])));
        }
        return {};
    }();
    if (!r) [[unlikely]]
        return fail(stamped(f, std::move(r).error(), n.stmt));
    return Flow::Next;
}

// `object.name op= value` and `container[key] op= value`: the target's parts are evaluated
// once and the result stored into the same object.
Step aug_assign_attribute(Frame& f, const SNode& n, Value&) {
    QV_TRY(enter_stmt(*f.state));
    auto r = [&]() -> Result<void> {
        const AugAssign* a = n.stmt->as<AugAssign>();
        const Attribute* at = a->target->as<Attribute>();
        // A local receiver is read in place where the value cannot rebind its slot.
        Value held;
        const Value& object = *QV_TRY(read_operand(f, n.e2, held, n.keeps_locals));
        const Value* quick = classes::site_quick_attribute(object, at);
        Value current = quick ? *quick : QV_TRY(classes::site_get_attribute(object, at));
        Value rhs = QV_TRY(run(f, n.e));
        // The attribute's place is found after the right side ran, which may have changed it.
        if (a->op == Operator::Add && object.is(Kind::Instance) &&
            QV_TRY(append_in_place(classes::site_own_slot(*object.as<value::InstanceObject>(), at),
                                   current, rhs)))
            return {};
        Value result = QV_TRY(inplace_numbers(a->op, current, rhs));
        return classes::site_store(object, at, result, f.state->heap);
    }();
    if (!r) [[unlikely]]
        return fail(stamped(f, std::move(r).error(), n.stmt));
    return Flow::Next;
}

// `local.name op= leaf` (a leaf as assign_attribute_leaf reads it) on an int or float attribute
// of an instance and an operand of its kind, whose result needs no value made: rebound in place
// (a number of the same charge), the statement's operation and its leaves' charged at once
// where they reach no check point (and no generator waits to be closed, as enter_stmt would
// close it); any other case as aug_assign_attribute.
template <Leaf R>
Step aug_assign_attribute_leaf(Frame& f, const SNode& n, Value& ret) {
    constexpr std::uint64_t ops = 2 + LEAF_OPS<R>;
    state::InterpreterState& s = *f.state;
    const Value& object = f.locals[n.e2->slot];
    if (!object.is(Kind::Instance) || s.ops + ops >= s.ops_check_at ||
        !s.unreachable_generators.empty())
        return aug_assign_attribute(f, n, ret);
    const AugAssign* a = n.stmt->as<AugAssign>();
    Value* target =
        classes::site_own_slot(*object.as<value::InstanceObject>(), a->target->as<Attribute>());
    const Value* rhs = target ? stored_leaf<R>(f, *n.e) : nullptr;
    if (!rhs) return aug_assign_attribute(f, n, ret);
    if (target->is(Kind::Int) && rhs->is(Kind::Int)) {
        std::int64_t r;
        if (!int_fast(a->op, target->int_value(), rhs->int_value(), r))
            return aug_assign_attribute(f, n, ret);
        *target = Value::from_int(r);
    } else if (target->is(Kind::Float) && rhs->is(Kind::Float)) {
        double r;
        if (!float_fast(a->op, target->float_value(), rhs->float_value(), r))
            return aug_assign_attribute(f, n, ret);
        *target = Value::from_float(r);
    } else {
        return aug_assign_attribute(f, n, ret);
    }
    s.ops += ops;
    return Flow::Next;
}

// The handler of `local.name op= value` for a leaf value; null for others.
StmtFn aug_assign_attribute_leaf_of(Leaf value) {
    switch (value) {
    case Leaf::Local: return aug_assign_attribute_leaf<Leaf::Local>;
    case Leaf::Const: return aug_assign_attribute_leaf<Leaf::Const>;
    case Leaf::Attribute: return aug_assign_attribute_leaf<Leaf::Attribute>;
    default: return nullptr;
    }
}

// `d[key] op= value` on a dict and a key whose hash runs no code: the entry is found once for
// the read and, while the right side changes nothing in the dict, the result replaces its
// value there; else the result is stored as `d[key] = result` stores it.
Result<void> aug_assign_dict_item(Frame& f, const SNode& n, value::DictBody& d, const Value& key) {
    const std::int64_t hash = QV_TRY(value::hash_value(key));
    value::DictEntry* entry = QV_TRY(value::dict_find_hashed(d, key, hash));
    if (!entry) return fail(EvalError::raise(QV_TRY(value::key_error(key))));
    Value current = entry->value;
    const std::uint64_t mutations = d.mutations;
    Value rhs = QV_TRY(run(f, n.e));
    Value result = QV_TRY(inplace_numbers(n.stmt->as<AugAssign>()->op, current, rhs));
    if (d.mutations == mutations) return value::dict_replace_value(d, *entry, std::move(result));
    return value::dict_set_hashed(d, key, hash, std::move(result));
}

Step aug_assign_item(Frame& f, const SNode& n, Value&) {
    QV_TRY(enter_stmt(*f.state));
    auto r = [&]() -> Result<void> {
        Value held_container, held_key;
        const Value* container = QV_TRY(read_operand(f, n.e2, held_container, n.keeps_locals));
        const Value* key = QV_TRY(read_operand(f, n.e3, held_key, n.keeps_locals));
        if (container->is(Kind::Dict) && (key->is(Kind::String) || key->is(Kind::Int)))
            return aug_assign_dict_item(f, n, *value::dict_body(*container), *key);
        const Value* place = list_place(*container, *key);
        Value current = place ? *place : QV_TRY(get_item(*container, *key));
        Value rhs = QV_TRY(run(f, n.e));
        Value result = QV_TRY(inplace_numbers(n.stmt->as<AugAssign>()->op, current, rhs));
        // The right side may have resized the list: its place is found again.
        if (store_number_over_number(list_place(*container, *key), result)) return {};
        return set_item(*container, *key, std::move(result));
    }();
    if (!r) [[unlikely]]
        return fail(stamped(f, std::move(r).error(), n.stmt));
    return Flow::Next;
}

// `name op= value` on a bound local slot; the value is read before the right side runs,
// which may rebind the name (:=).
template <Leaf R>
Step aug_assign_local(Frame& f, const SNode& n, Value& ret) {
    Value& slot = f.locals[n.slot];
    if (is_unbound(slot)) [[unlikely]]
        return walked(f, n, ret);
    if constexpr (R != Leaf::Other) {
        const Value& rhs = R == Leaf::Local ? f.locals[n.e->slot] : n.e->k;
        if (aug_assign_numbers(f, n, slot, rhs)) [[likely]]
            return Flow::Next;
    }
    QV_TRY(enter_stmt(*f.state));
    auto r = [&]() -> Result<void> {
        Value current = slot;
        Value rhs = QV_TRY(run(f, n.e));
        const Operator op = n.stmt->as<AugAssign>()->op;
        if (op == Operator::Add && QV_TRY(append_in_place(&slot, current, rhs))) return {};
        slot = QV_TRY(inplace_numbers(op, current, rhs));
        return {};
    }();
    if (!r) [[unlikely]]
        return fail(stamped(f, std::move(r).error(), n.stmt));
    return Flow::Next;
}

// An expression statement; a value that is no leaf (`Leafless`) is its node's handler called at
// once.
template <bool Leafless>
Step expr_stmt(Frame& f, const SNode& n, Value&) {
    if (const Step entered = enter_step(*f.state); !entered) [[unlikely]]
        return entered;
    if (auto v = Leafless ? n.e->run(f, *n.e) : run(f, n.e); !v) [[unlikely]]
        return failed_stmt(f, v, n.stmt);
    return Flow::Next;
}

template <Flow F>
Step jump(Frame& f, const SNode&, Value& ret) {
    if (const Step entered = enter_step(*f.state); !entered) [[unlikely]]
        return entered;
    if constexpr (F == Flow::Return) ret = Value();
    return F;
}

bool is_local(const Expr* e) {
    return e->kind == ExprKind::Name &&
           NameRef::decode(e->as<Name>()->slot).kind == NameKind::Local;
}

// A local name whose store needs no look while no tool is in the run.
bool plain_local(const Expr* e) {
    return is_local(e) && !is_protected_name(e->as<Name>()->id);
}

bool is_global(const Expr* e) {
    return e->kind == ExprKind::Name &&
           NameRef::decode(e->as<Name>()->slot).kind == NameKind::Global;
}

} // namespace

Step return_value(Frame& f, const SNode& n, Value& ret) {
    QV_TRY(enter_stmt(*f.state));
    auto v = run(f, n.e);
    if (!v) [[unlikely]]
        return fail(stamped(f, std::move(v).error(), n.stmt));
    ret = std::move(*v);
    return Flow::Return;
}

void stamp_returned(const Frame& f, Result<Value>& out, const ast::Stmt* s) {
    out = fail(stamped(f, std::move(out).error(), s));
}

Result<Value> returned_slow(Frame& f, const SNode& n) {
    QV_TRY(enter_stmt_slow(*f.state));
    return returned_entered(f, n);
}

const SNode* walked_stmt(Compiler& c, const Stmt* s) {
    return &c.stmt_node(walked, s);
}

namespace {

// The parts of an attribute or item target into `n`.
void compile_target_parts(Compiler& c, const Expr* t, SNode& n) {
    if (t->kind == ExprKind::Attribute) {
        n.e2 = c.expr(t->as<Attribute>()->value);
        return;
    }
    n.e2 = c.expr(t->as<Subscript>()->value);
    n.e3 = c.expr(t->as<Subscript>()->slice);
}

} // namespace

namespace {

// `v` unpacked into the module variables of `n` when it is a tuple or list of their number and
// no tool is in the run, each bound as `name = value` binds it: false (nothing stored) for the
// general unpacking. The stores run no code of the program, so a list's items are read in place.
Result<bool> store_globals(Frame& f, const SNode& n, const Value& v) {
    state::InterpreterState& s = *f.state;
    const Value* items = exact_items(v, n.slot_count);
    if (!items || symbols_name_tool(s, n.names, n.slot_count)) return false;
    state::Variables& globals = globals_of(f);
    for (std::uint32_t i = 0; i < n.slot_count; ++i)
        QV_TRY(set_global(s, globals, n.names[i], items[i]));
    return true;
}

} // namespace

Result<void> store_global_pair(Frame& f, const SNode& n, Value first, Value second) {
    state::InterpreterState& s = *f.state;
    state::Variables& globals = globals_of(f);
    QV_TRY(set_global(s, globals, n.names[0], std::move(first)));
    return set_global(s, globals, n.names[1], std::move(second));
}

Result<void> store_target(Frame& f, const SNode& n, const Expr* target, Value v) {
    if (n.slots && store_slots(f, n, v)) return {};
    if (n.nest && store_nested(f, target, n.nest, v)) return {};
    if (n.names && QV_TRY(store_globals(f, n, v))) return {};
    // A module variable (a loop's, a with item's) is bound as `name = value` binds it.
    if (is_global(target) && !stores_generally(*f.state, target->as<Name>()->id) &&
        !is_protected_name(target->as<Name>()->id))
        return set_global(*f.state, globals_of(f), target->as<Name>()->id, std::move(v));
    return assign_target(f, target, std::move(v));
}

// `a` stores a tuple display into a tuple of as many targets, at most `most`: their elements
// into `targets` and `values`.
bool display_into_as_many(const Assign* a, std::uint32_t most, Span<Expr*>& targets,
                          Span<Expr*>& values) {
    if (a->targets.size != 1 || a->targets[0]->kind != ExprKind::Tuple ||
        a->value->kind != ExprKind::Tuple)
        return false;
    targets = a->targets[0]->as<Tuple>()->elts;
    values = a->value->as<Tuple>()->elts;
    return targets.size == values.size && targets.size != 0 && targets.size <= most;
}

// A tuple display of names (never folded) as long as the tuple of attributes it is stored into.
bool stores_names_into_attributes(const Assign* a) {
    Span<Expr*> targets, names;
    if (!display_into_as_many(a, ATTRIBUTE_TUPLE_MOST, targets, names)) return false;
    for (std::uint32_t i = 0; i < targets.size; ++i) {
        if (targets[i]->kind != ExprKind::Attribute || names[i]->kind != ExprKind::Name)
            return false;
    }
    return true;
}

// A tuple display with no starred element as long as the tuple of item targets (no slices)
// it is stored into.
bool stores_display_into_items(const Assign* a) {
    Span<Expr*> targets, values;
    if (!display_into_as_many(a, ITEM_TUPLE_MOST, targets, values)) return false;
    for (std::uint32_t i = 0; i < targets.size; ++i) {
        const Expr* t = targets[i];
        if (values[i]->kind == ExprKind::Starred || t->kind != ExprKind::Subscript ||
            t->as<Subscript>()->slice->kind == ExprKind::Slice)
            return false;
    }
    return true;
}

// A tuple display of `count` elements, none starred, that unpack_display and
// unpack_display_globals take.
bool displays_as_many(const Expr* value, std::uint32_t count) {
    if (value->kind != ExprKind::Tuple || count > DISPLAY_UNPACK_MOST) return false;
    const Span<Expr*> elts = value->as<Tuple>()->elts;
    if (elts.size != count) return false;
    for (const Expr* e : elts)
        if (e->kind == ExprKind::Starred) return false;
    return true;
}

const SNode* compile_assign(Compiler& c, const Assign* a) {
    const ENode* value =
        appends_to_target(a) ? compile_append_binop(c, a->value->as<BinOp>()) : c.expr(a->value);
    const Expr* t = a->targets[0];
    if (stores_names_into_attributes(a)) {
        SNode& n = c.stmt_node(assign_attributes, a);
        n.e = value;
        const Span<Expr*> targets = t->as<Tuple>()->elts;
        std::vector<Expr*> objects;
        for (const Expr* target : targets) objects.push_back(target->as<Attribute>()->value);
        n.kids = c.list(Span<Expr*>{objects.data(), targets.size});
        n.count = targets.size;
        return &n;
    }
    if (stores_display_into_items(a)) {
        SNode& n = c.stmt_node(assign_items, a);
        n.e = value;
        const Span<Expr*> targets = t->as<Tuple>()->elts;
        std::vector<Expr*> parts;
        n.keeps_locals = true;
        for (const Expr* target : targets) {
            const Subscript* item = target->as<Subscript>();
            parts.push_back(item->value);
            parts.push_back(item->slice);
            n.keeps_locals = n.keeps_locals && !c.may_rebind_locals(item->slice);
        }
        n.kids = c.list(Span<Expr*>{parts.data(), static_cast<std::uint32_t>(parts.size())});
        n.count = targets.size;
        return &n;
    }
    if (a->targets.size == 1 &&
        (t->kind == ExprKind::Attribute || t->kind == ExprKind::Subscript)) {
        const StmtFn fn = t->kind == ExprKind::Attribute                       ? assign_attribute
                          : t->as<Subscript>()->slice->kind == ExprKind::Slice ? assign_slice
                                                                               : assign_item;
        SNode& n = c.stmt_node(fn, a);
        n.e = value;
        compile_target_parts(c, t, n);
        if (fn == assign_attribute && n.e2->leaf == Leaf::Local) {
            const Leaf leaf = value->leaf != Leaf::Other ? value->leaf : operand_leaf(a->value);
            if (const StmtFn leaf_fn = assign_attribute_leaf_of(leaf)) n.run = leaf_fn;
        }
        n.keeps_locals = fn == assign_item && !c.may_rebind_locals(t->as<Subscript>()->slice);
        return &n;
    }
    // Protected builtins are refused whatever the run: their stores take the general path.
    const bool plain =
        a->targets.size == 1 && t->kind == ExprKind::Name && !is_protected_name(t->as<Name>()->id);
    const bool local = plain && is_local(t), global = plain && is_global(t);
    const StmtFn local_fn = value->leaf == Leaf::Local    ? assign_local<Leaf::Local>
                            : value->leaf == Leaf::Const  ? assign_local<Leaf::Const>
                            : value->leaf == Leaf::Global ? assign_local<Leaf::Global>
                                                          : assign_local<Leaf::Other>;
    SNode& n = c.stmt_node(local ? local_fn : global ? assign_global : assign, a);
    n.e = value;
    if (local) n.slot = NameRef::decode(t->as<Name>()->slot).index;
    if (global) n.slot = t->as<Name>()->id.id;
    c.unpack_slots(t, n);
    if (a->targets.size > 1 && std::all_of(a->targets.data + 1, a->targets.data + a->targets.size,
                                           [](const Expr* e) { return plain_local(e); }))
        n.run = assign_chain_locals;
    if (n.names && a->targets.size == 1 && displays_as_many(a->value, n.slot_count))
        n.run = unpack_display_globals;
    if (n.slots && a->targets.size == 1 && displays_as_many(a->value, n.slot_count)) {
        n.run = unpack_display;
    } else if (n.slots && a->targets.size == 1) {
        n.run = unpack_locals;
        n.keeps_locals =
            value->leaf == Leaf::Local &&
            std::find(n.slots, n.slots + n.slot_count, value->slot) == n.slots + n.slot_count;
    }
    return &n;
}

const SNode* compile_aug_assign(Compiler& c, const AugAssign* a) {
    const Expr* t = a->target;
    if (t->kind == ExprKind::Attribute || t->kind == ExprKind::Subscript) {
        SNode& n =
            c.stmt_node(t->kind == ExprKind::Attribute ? aug_assign_attribute : aug_assign_item, a);
        compile_target_parts(c, t, n);
        n.e = c.expr(a->value);
        if (t->kind == ExprKind::Attribute && n.e2->leaf == Leaf::Local) {
            const Leaf leaf = n.e->leaf != Leaf::Other ? n.e->leaf : operand_leaf(a->value);
            if (const StmtFn leaf_fn = aug_assign_attribute_leaf_of(leaf)) n.run = leaf_fn;
        }
        n.keeps_locals =
            (t->kind == ExprKind::Attribute || !c.may_rebind_locals(t->as<Subscript>()->slice)) &&
            !c.may_rebind_locals(a->value);
        return &n;
    }
    if (t->kind != ExprKind::Name) return walked_stmt(c, a);
    if (is_global(t) && !is_protected_name(t->as<Name>()->id)) {
        const ENode* value = c.expr(a->value);
        const Leaf r = value->leaf;
        SNode& n = c.stmt_node(r == Leaf::Const    ? aug_assign_global<Leaf::Const>
                               : r == Leaf::Local  ? aug_assign_global<Leaf::Local>
                               : r == Leaf::Global ? aug_assign_global<Leaf::Global>
                                                   : aug_assign_global<Leaf::Other>,
                               a);
        n.e = value;
        n.slot = t->as<Name>()->id.id;
        return &n;
    }
    if (!is_local(t)) return compile_aug_assign_name(c, a);
    const ENode* value = c.expr(a->value);
    const Leaf r = leaf_of(a->value);
    SNode& n = c.stmt_node(r == Leaf::Local   ? aug_assign_local<Leaf::Local>
                           : r == Leaf::Const ? aug_assign_local<Leaf::Const>
                                              : aug_assign_local<Leaf::Other>,
                           a);
    n.e = value;
    n.slot = NameRef::decode(a->target->as<Name>()->slot).index;
    return &n;
}

const SNode* compile_expr_stmt(Compiler& c, const ExprStmt* s) {
    // A lone literal (a docstring) is charged as a statement and does nothing more.
    if (s->value->kind == ExprKind::Constant) return &c.stmt_node(jump<Flow::Next>, s);
    const ENode* value = c.expr(s->value);
    SNode& n = c.stmt_node(value->leaf == Leaf::Other ? expr_stmt<true> : expr_stmt<false>, s);
    n.e = value;
    return &n;
}

const SNode* compile_return(Compiler& c, const Return* r) {
    if (!r->value) return &c.stmt_node(jump<Flow::Return>, r);
    const ENode* value = c.expr(r->value);
    SNode& n = c.stmt_node(return_value, r);
    n.e = value;
    return &n;
}

const SNode* compile_jump(Compiler& c, const Stmt* s) {
    switch (s->kind) {
    case StmtKind::Break: return &c.stmt_node(jump<Flow::Break>, s);
    case StmtKind::Continue: return &c.stmt_node(jump<Flow::Continue>, s);
    default: return &c.stmt_node(jump<Flow::Next>, s);
    }
}

} // namespace quorvane::eval::compiled
