/*
 * Evaluates expression nodes by walking the tree. eval_expr charges one operation per node,
 * answers names and constants directly, and sends other kinds one nesting level down to
 * eval_expr_in_place, which evaluates the operands and combines them. Conditions take a second
 * path through eval_test, which yields a bool and asks each part for its truth once. Results that
 * can be folded are kept in the node and returned on later runs. Entry points that bypass
 * eval_expr have to repeat its charge and its nesting step themselves.
 */
#include "eval/builtins/item_loop.hpp"
#include "eval/classes/attribute_cache.hpp"
#include "eval/compiled/walker_parts.hpp"
#include "eval/comprehensions.hpp"
#include "eval/constant_fold.hpp"
#include "eval/functions/coroutines.hpp"
#include "eval/functions/generators.hpp"
#include "eval/imports.hpp"
#include "eval/internal.hpp"
#include "eval/iterate.hpp"
#include "eval/names.hpp"
#include "eval/operators.hpp"
#include "eval/protocol/protocol.hpp"
#include "eval/str_append.hpp"
#include "numeric/bigint.hpp"
#include "objects/bytes_object.hpp"
#include "objects/dict_body.hpp"
#include "objects/exception_value.hpp"
#include "objects/function_object.hpp"
#include "objects/list_body.hpp"
#include "objects/number_objects.hpp"
#include "objects/range_slice.hpp"
#include "objects/set_body.hpp"
#include "objects/str_object.hpp"
#include "objects/tuple.hpp"
#include "runtime/check_point.hpp"
#include "runtime/stack.hpp"
#include "runtime/state.hpp"
#include "text/fill.hpp"
#include "text/value_text.hpp"
#include "tools/resolver.hpp"
#include "types/chainmap.hpp"

namespace quorvane::eval {

using namespace ast;

EvalError not_supported(std::string_view what) {
    return EvalError::error(error::ErrorKind::SyntaxError, fill("{} is not supported yet", what));
}

Result<void> unpack_starred(std::vector<Value>& out, const Value& v, bool name_star) {
    // A failed start is held back: it is reworded for a type that can't be iterated if `name_star`
    // asks for it, and otherwise surfaces only after append_sequence has declined the value.
    auto started = Walk::start(v);
    if (!started && name_star && protocol::not_iterable_type(v, started.error()))
        return value::raise_error(
            Exc::TypeError, fill("Value after * must be an iterable, not {}", value::type_name(v)));
    if (QV_TRY(append_sequence(out, v))) return {};
    Walk w = QV_TRY(std::move(started));
    const value::Heap* heap = value::current_heap();
    Value item;
    while (QV_TRY(w.next_charged(item))) {
        out.push_back(std::move(item));
        // The source may be endless, so the room for what has been gathered is checked after each
        // element and not once at the end.
        QV_TRY(builtins::check_gathered_room(heap, out.size()));
    }
    return {};
}

Result<void> update_set_display(value::SetBody& set, const Value& v) {
    if (QV_TRY(value::set_update_from(set, v))) return {};
    // The iterable is gathered in full before the first element is added, so an error while
    // iterating leaves the set as it was.
    std::vector<Value> items;
    QV_TRY(unpack_starred(items, v, false));
    return add_leading(set, items);
}

Result<void> add_leading(value::SetBody& set, std::vector<Value>& leading) {
    for (std::size_t i = 0; i < leading.size(); ++i) {
        QV_TRY(value::set_add(set, std::move(leading[i])));
        QV_TRY(value::check_step(i));
    }
    // The elements have been moved from, so the vector is emptied; a second call with it then adds
    // nothing.
    leading.clear();
    return {};
}

Result<void> insert_pending(value::DictBody& body, std::vector<Value>& pending) {
    // Keys and values alternate: with [k0, v0, k1, v1] the loop takes the pairs at 0 and 2.
    for (std::size_t i = 0; i + 1 < pending.size(); i += 2)
        QV_TRY(value::dict_set(body, std::move(pending[i]), std::move(pending[i + 1])));
    pending.clear();
    return {};
}

Result<void> merge_mapping(value::DictBody& body, Value m) {
    // Conversions come before the type check, so user mappings and chain maps arrive there as
    // something dict_body can read. `m` is taken by value because each conversion replaces it.
    if (auto mapping = QV_TRY(protocol::user_mapping_as_dict(m))) m = std::move(*mapping);
    if (m.is(Kind::ChainMap)) m = QV_TRY(types::chain_contents(m));
    if (!m.is(Kind::Dict) && !m.is(Kind::OrderedDict) && !m.is(Kind::DefaultDict) &&
        !m.is(Kind::Counter))
        return value::raise_error(Exc::TypeError,
                                  fill("'{}' object is not a mapping", value::type_name(m)));
    return value::dict_merge(body, *value::dict_body(m), value::merge_kind(m, m));
}

Result<Value> constant_value(const Constant* c) {
    switch (c->value_kind) {
    case ConstantKind::None: return Value();
    case ConstantKind::True: return Value::from_bool(true);
    case ConstantKind::False: return Value::from_bool(false);
    case ConstantKind::Ellipsis: return Value::ellipsis();
    case ConstantKind::Int: return Value::from_int(c->int_value);
    case ConstantKind::BigInt: return value::int_from_decimal_text(c->text);
    case ConstantKind::Float: return Value::from_float(c->float_value);
    // The literal supplies only the imaginary part: 2j becomes 0.0 and 2.0.
    case ConstantKind::Complex: return value::make_complex(0.0, c->float_value);
    case ConstantKind::Str: return value::make_str(c->text);
    case ConstantKind::Bytes: return value::make_bytes(c->text);
    }
    return Value();
}

namespace {

// A literal's value, built once and kept in the node (its text, bytes or big number is made
// and hashed once).
Result<Value> literal_value(Frame& f, const Constant* c) {
    if (c->fold.value) return *static_cast<const Value*>(c->fold.value);
    Value v = QV_TRY(constant_value(c));
    // Only an untried node is offered for keeping, so one whose fold was already decided against
    // is not offered again on each run.
    if (c->fold.state == FoldCache::Untried) keep_fold(f, c, c->fold, v);
    return v;
}

// The elements of a list, tuple or set display, `*` unpacking included.
Result<std::vector<Value>> display_elements(Frame& f, Span<Expr*> elts, bool name_star = true) {
    std::vector<Value> out;
    out.reserve(elts.size);
    for (const Expr* e : elts) {
        if (e->kind == ExprKind::Starred) {
            QV_TRY(f.state->increment_ops());
            Value v = QV_TRY(eval_operand(f, e->as<Starred>()->value));
            QV_TRY(unpack_starred(out, v, name_star));
        } else {
            out.push_back(QV_TRY(eval_operand(f, e)));
        }
    }
    return out;
}

// Dict displays: every key and value up to a `**` entry is evaluated before any is inserted,
// as CPython builds the map.
Result<Value> eval_dict(Frame& f, const Dict* d) {
    Value dict = QV_TRY(value::make_dict());
    value::DictBody& body = *value::dict_body(dict);
    std::vector<Value> pending;
    for (std::uint32_t i = 0; i < d->values.size; ++i) {
        // A null key marks a `**` entry. For {a: 1, **m, b: 2} the pair a, 1 is inserted first,
        // then m is merged, and b waits for the final insert; this keeps the source order, on
        // which the winner among equal keys depends.
        if (!d->keys[i]) {
            QV_TRY(insert_pending(body, pending));
            QV_TRY(merge_mapping(body, QV_TRY(eval_operand(f, d->values[i]))));
            continue;
        }
        pending.push_back(QV_TRY(eval_operand(f, d->keys[i])));
        pending.push_back(QV_TRY(eval_operand(f, d->values[i])));
    }
    QV_TRY(insert_pending(body, pending));
    return dict;
}

Result<Value> eval_set(Frame& f, const Set* s) {
    // With three or more elements the display is first tried as all constants. The first element
    // that doesn't fold ends the loop, the counts then differ, and the ordinary path below starts
    // again from the first element.
    if (s->elts.size >= 3) {
        std::vector<Value> constants;
        constants.reserve(s->elts.size);
        for (const Expr* e : s->elts) {
            auto v = fold_constant(f, e);
            if (!v) break;
            constants.push_back(std::move(*v));
        }
        if (constants.size() == s->elts.size) return value::make_constant_display(constants);
    }
    Value set = QV_TRY(value::make_set());
    value::SetBody& body = *value::set_body(set);
    // Elements before the first `*` are all evaluated before any is hashed; after it each is added
    // as soon as it is evaluated. In {a, b, *c, d}, a and b wait in `leading`, c is merged, and d
    // goes straight in.
    std::vector<Value> leading;
    bool built = false;
    for (const Expr* e : s->elts) {
        if (e->kind == ExprKind::Starred) {
            if (!built) QV_TRY(add_leading(body, leading));
            built = true;
            QV_TRY(f.state->increment_ops());
            QV_TRY(update_set_display(body, QV_TRY(eval_operand(f, e->as<Starred>()->value))));
        } else if (built) {
            QV_TRY(value::set_add(body, QV_TRY(eval_operand(f, e))));
        } else {
            leading.push_back(QV_TRY(eval_operand(f, e)));
        }
    }
    // After a `*` the vector is already empty, so this adds elements only for a display without
    // one.
    QV_TRY(add_leading(body, leading));
    return set;
}

// The result is the deciding operand itself and not a bool: `0 or 5` gives 5 and `0 and 5` gives
// 0. Truth found on the way is recorded in the state, so that an enclosing node need not call a
// user-defined __bool__ a second time.
Result<Value> eval_boolop(Frame& f, const BoolOp* b) {
    state::InterpreterState& s = *f.state;
    for (std::uint32_t i = 0;; ++i) {
        const Expr* e = b->values[i];
        // Cleared before each operand, so that a truth noted for an earlier one is not taken for
        // this one's.
        forget_truth(s);
        Value v = QV_TRY(eval_operand(f, e));
        // The last operand is returned without being asked for its truth; whatever is known of it
        // is passed on to the whole node.
        if (i + 1 == b->values.size) {
            pass_truth(s, e, b);
            return v;
        }
        int t = known_truth(s, e, b->pos.lineno);
        // A negative answer means the truth is not known yet, and only then is the value asked.
        if (t < 0) t = QV_TRY(truthy(v));
        if (b->op == BoolOpKind::And ? !t : t) {
            note_truth(s, b, t);
            return v;
        }
    }
}

// An ordering or equality of two ints, decided in place; false when `op` is another.
bool compare_ints(CmpOp op, std::int64_t a, std::int64_t b, Value& out) {
    switch (op) {
    case CmpOp::Eq: out = Value::from_bool(a == b); return true;
    case CmpOp::NotEq: out = Value::from_bool(a != b); return true;
    case CmpOp::Lt: out = Value::from_bool(a < b); return true;
    case CmpOp::LtE: out = Value::from_bool(a <= b); return true;
    case CmpOp::Gt: out = Value::from_bool(a > b); return true;
    case CmpOp::GtE: out = Value::from_bool(a >= b); return true;
    // Identity and membership tests end here and are left to compare_op.
    default: return false;
    }
}

Result<Value> eval_compare(Frame& f, const Compare* c) {
    Value left = QV_TRY(eval_operand(f, c->left));
    Value result;
    for (std::uint32_t i = 0; i < c->ops.size; ++i) {
        Value right = QV_TRY(eval_operand(f, c->comparators[i]));
        // `result` is written only when compare_ints accepts the operator; otherwise the general
        // comparison supplies it.
        if (!left.is(Kind::Int) || !right.is(Kind::Int) ||
            !compare_ints(c->ops[i], left.int_value(), right.int_value(), result))
            result = QV_TRY(compare_op(c->ops[i], left, right));
        if (i + 1 == c->ops.size) break;
        // A false link ends the chain before the next operand is evaluated. For `1 < x < 5` with x
        // = 0 the first comparison gives False, and that is the value of the whole expression.
        if (!QV_TRY(truthy(result))) return result;
        // The middle operand is carried over and not evaluated again, so its side effects happen
        // once.
        left = std::move(right);
    }
    return result;
}

Result<Value> eval_subscript(Frame& f, const Subscript* s) {
    // The container is resolved before the key or the bounds are evaluated, which keeps
    // left-to-right order.
    Value container = QV_TRY(tools::resolve(QV_TRY(eval_operand(f, s->value))));
    if (s->slice->kind == ExprKind::Slice) {
        // Bounds go to get_slice as three plain values, with None for an absent one, so no slice
        // object is built.
        Value bounds[3];
        QV_TRY(eval_slice_bounds(f, s->slice->as<Slice>(), bounds));
        return get_slice(container, bounds);
    }
    Value key = QV_TRY(tools::resolve(QV_TRY(eval_operand(f, s->slice))));
    return get_item(container, key);
}

Result<Value> eval_named(Frame& f, const NamedExpr* n) {
    Value v = QV_TRY(eval_operand(f, n->value));
    const Name* target = n->target->as<Name>();
    QV_TRY(store_name(f, target->id, NameRef::decode(target->slot), v));
    return v;
}

namespace {

// Runs `body`, a node with operands, one nesting level down: it counts against the nesting
// limit, and the native stack is checked every STACK_CHECK_STRIDE levels (the levels in
// between use a few kilobytes, far below the red zone the check keeps free).
template <typename F>
inline auto one_level_down(state::InterpreterState& s, F&& body) -> decltype(body()) {
    // Tested before the depth is raised, so a refused level leaves the counter untouched.
    if (s.nesting_depth >= s.limits.max_recursion_depth) [[unlikely]]
        return fail(s.recursion_error());
    const bool check = s.nesting_depth % STACK_CHECK_STRIDE == 0;
    ++s.nesting_depth;
    // The result is held and not propagated at once: an early return on failure would skip the
    // decrement and leave the depth one too high for the rest of the run.
    auto r = check ? grow_stack(s.stack_window, body) : body();
    --s.nesting_depth;
    return r;
}

} // namespace

// Neither charges nor nests for `e` itself; the caller has to have done both, as eval_expr does.
Result<Value> eval_expr_in_place(Frame& f, const Expr* e) {
    switch (e->kind) {
    case ExprKind::BoolOp: return eval_boolop(f, e->as<BoolOp>());
    case ExprKind::NamedExpr: return eval_named(f, e->as<NamedExpr>());
    case ExprKind::BinOp: {
        auto* b = e->as<BinOp>();
        if (const Value* kept = folded_value(*f.state, b->fold)) return *kept;
        Value operands[2];
        operands[0] = QV_TRY(eval_operand(f, b->left));
        operands[1] = QV_TRY(eval_operand(f, b->right));
        Value v = QV_TRY(binary_op(b->op, operands[0], operands[1]));
        // The decision is made on the first successful evaluation, with the operands passed along.
        // Once the state has left Untried, this step is skipped.
        if (b->fold.state == FoldCache::Untried) [[unlikely]]
            keep_fold(f, b, b->fold, v, operands);
        return v;
    }
    case ExprKind::UnaryOp: {
        auto* u = e->as<UnaryOp>();
        if (const Value* kept = folded_value(*f.state, u->fold)) return *kept;
        Value operand = QV_TRY(eval_operand(f, u->operand));
        Value v = QV_TRY(unary_op(u->op, operand));
        if (u->fold.state == FoldCache::Untried) [[unlikely]]
            keep_fold(f, u, u->fold, v);
        return v;
    }
    case ExprKind::Lambda: {
        auto* l = e->as<Lambda>();
        return make_function(f, l->scope, l->args, Symbol{}, nullptr, l);
    }
    case ExprKind::IfExp: {
        auto* i = e->as<IfExp>();
        // Only the chosen branch is evaluated, and the condition goes through eval_test because
        // its value isn't needed.
        if (QV_TRY(eval_test(f, i->test))) {
            Value v = QV_TRY(eval_expr(f, i->body));
            forget_truth(*f.state);
            return v;
        }
        Value v = QV_TRY(eval_expr(f, i->orelse));
        pass_truth(*f.state, i->orelse, i);
        return v;
    }
    case ExprKind::Dict: return eval_dict(f, e->as<Dict>());
    case ExprKind::Set: return eval_set(f, e->as<Set>());
    case ExprKind::ListComp: return eval_list_comp(f, e->as<ListComp>());
    case ExprKind::SetComp: return eval_set_comp(f, e->as<SetComp>());
    case ExprKind::DictComp: return eval_dict_comp(f, e->as<DictComp>());
    case ExprKind::GeneratorExp:
        return functions::make_generator_expression(f, e->as<GeneratorExp>());
    case ExprKind::Await: return functions::eval_await(f, e->as<Await>());
    case ExprKind::Yield: return functions::eval_yield(f, e->as<Yield>());
    case ExprKind::YieldFrom: return functions::eval_yield_from(f, e->as<YieldFrom>());
    case ExprKind::Compare: return eval_compare(f, e->as<Compare>());
    case ExprKind::Call: return eval_call(f, e->as<Call>());
    case ExprKind::FormattedValue: return format::eval_formatted_value(f, e->as<FormattedValue>());
    case ExprKind::JoinedStr: return format::eval_joined_str(f, e->as<JoinedStr>());
    case ExprKind::Constant: return literal_value(f, e->as<Constant>());
    case ExprKind::Attribute: {
        auto* a = e->as<Attribute>();
        const Value* leaf = leaf_value(f, a->value);
        // The receiver is evaluated only when leaf_value gives no pointer to it, and is resolved
        // before the attribute lookup either way.
        Value object = QV_TRY(tools::resolve(leaf ? *leaf : QV_TRY(eval_receiver(f, a->value))));
        return classes::site_get_attribute(object, a);
    }
    case ExprKind::Subscript: return eval_subscript(f, e->as<Subscript>());
    case ExprKind::Starred: return eval_expr(f, e->as<Starred>()->value);
    case ExprKind::Name: {
        auto* n = e->as<Name>();
        return load_name(f, n->id, NameRef::decode(n->slot));
    }
    case ExprKind::List: {
        std::vector<Value> items = QV_TRY(display_elements(f, e->as<List>()->elts));
        // A list is built anew on each evaluation, unlike the tuple below: lists are mutable, and
        // a kept one would be shared between runs.
        return value::make_list(std::move(items));
    }
    case ExprKind::Tuple: {
        auto* t = e->as<Tuple>();
        if (const Value* kept = folded_value(*f.state, t->fold)) return *kept;
        std::vector<Value> items = QV_TRY(display_elements(f, t->elts));
        Value v = QV_TRY(value::make_tuple(std::move(items)));
        if (t->fold.state == FoldCache::Untried) [[unlikely]]
            keep_fold(f, t, t->fold, v);
        return v;
    }
    case ExprKind::Slice: return eval_slice(f, e->as<Slice>());
    }
    return Value();
}

} // namespace

Result<Value> eval_expr(Frame& f, const Expr* e) {
    state::InterpreterState& s = *f.state;
    QV_TRY(s.increment_ops());
    // The cheapest kinds first: names and constants.
    if (e->kind == ExprKind::Name) {
        auto* n = e->as<Name>();
        const NameRef ref = NameRef::decode(n->slot);
        // An unbound local is not returned from here; it goes on to load_name like the other kinds
        // of name.
        if (ref.kind == NameKind::Local && !is_unbound(f.locals[ref.index]))
            return f.locals[ref.index];
        return load_name(f, n->id, ref);
    }
    if (e->kind == ExprKind::Constant) {
        auto* c = e->as<Constant>();
        if (c->fold.value) return *static_cast<const Value*>(c->fold.value);
        return literal_value(f, c);
    }
    // Every other kind has operands, so may nest arbitrarily deep.
    return one_level_down(s, [&] { return eval_expr_in_place(f, e); });
}

// Evaluates an addition whose left operand is a name, trying to extend that name's value in place.
// The left operand has to be a Name node, since it is cast without a test. The charge and the
// nesting level are those eval_expr would apply to the same node.
Result<Value> eval_append_value(Frame& f, const BinOp* b) {
    state::InterpreterState& s = *f.state;
    // The first run decides the fold; with tools in the run the store checks the name after the
    // value is made.
    if (b->fold.state != FoldCache::Never || s.run_has_tools) return eval_expr(f, b);
    QV_TRY(s.increment_ops());
    return one_level_down(s, [&]() -> Result<Value> {
        Value current = QV_TRY(eval_operand(f, b->left));
        Value rhs = QV_TRY(eval_operand(f, b->right));
        const Name* name = b->left->as<Name>();
        // The place is looked up after both operands, because evaluating the right one can rebind
        // the name.
        Value* place = name_place(f, name->id, NameRef::decode(name->slot));
        // When the append is declined, the operands already evaluated go to the ordinary operator,
        // so nothing runs twice.
        if (QV_TRY(append_in_place(place, current, rhs))) return *place;
        return binary_op(b->op, current, rhs);
    });
}

bool tests_by_parts(const Expr* e) {
    // Leading `not`s are skipped to see what they negate: `not not (a and b)` is tested by parts,
    // while `not x` and a single comparison such as `a < b` are not.
    while (e->kind == ExprKind::UnaryOp && e->as<UnaryOp>()->op == UnaryOpKind::Not)
        e = e->as<UnaryOp>()->operand;
    return e->kind == ExprKind::BoolOp || e->kind == ExprKind::IfExp ||
           (e->kind == ExprKind::Compare && e->as<Compare>()->ops.size > 1);
}

namespace {

// A comparison chain as a test: each comparison's truth asked once.
Result<bool> test_chain(Frame& f, const Compare* c) {
    Value left = QV_TRY(eval_operand(f, c->left));
    for (std::uint32_t i = 0;; ++i) {
        Value right = QV_TRY(eval_operand(f, c->comparators[i]));
        Value result;
        if (!left.is(Kind::Int) || !right.is(Kind::Int) ||
            !compare_ints(c->ops[i], left.int_value(), right.int_value(), result))
            result = QV_TRY(compare_op(c->ops[i], left, right));
        const bool t = QV_TRY(truthy(result));
        // The last comparison's truth is the answer when no earlier one was false: `1 < 3 < 2`
        // gives true, then false.
        if (!t || i + 1 == c->ops.size) return t;
        left = std::move(right);
    }
}

// Handles only nodes tests_by_parts accepts. That is why a UnaryOp can be treated as `not` without
// looking at its operator, and why what remains after the switch is a BoolOp.
Result<bool> test_in_place(Frame& f, const Expr* e) {
    switch (e->kind) {
    case ExprKind::UnaryOp: return !QV_TRY(eval_test(f, e->as<UnaryOp>()->operand));
    case ExprKind::IfExp: {
        const IfExp* i = e->as<IfExp>();
        return eval_test(f, QV_TRY(eval_test(f, i->test)) ? i->body : i->orelse);
    }
    case ExprKind::Compare: return test_chain(f, e->as<Compare>());
    default: break;
    }
    const BoolOp* b = e->as<BoolOp>();
    bool t = false;
    for (const Expr* v : b->values) {
        t = QV_TRY(eval_test(f, v));
        // `and` stops at the first false part and `or` at the first true one; otherwise `t` keeps
        // the truth of the last part.
        if (b->op == BoolOpKind::And ? !t : t) break;
    }
    return t;
}

} // namespace

Result<bool> eval_test(Frame& f, const Expr* e) {
    // Other expressions are evaluated to a value first. eval_operand sees to that node, so nothing
    // is charged here.
    if (!tests_by_parts(e)) {
        Value v = QV_TRY(eval_operand(f, e));
        return truthy(v);
    }
    // Charged and nested as eval_expr enters the node.
    state::InterpreterState& s = *f.state;
    QV_TRY(s.increment_ops());
    return one_level_down(s, [&] { return test_in_place(f, e); });
}

namespace {

Result<Value> slice_bounds_in_place(Frame& f, const Slice* s, Value (&bounds)[3]) {
    // An absent bound is skipped and keeps its None. The order lower, upper, step is visible when
    // the bounds have side effects.
    if (s->lower) bounds[0] = QV_TRY(eval_operand(f, s->lower));
    if (s->upper) bounds[1] = QV_TRY(eval_operand(f, s->upper));
    if (s->step) bounds[2] = QV_TRY(eval_operand(f, s->step));
    // The bounds are the real output; this None only reports success.
    return Value();
}

} // namespace

Result<Value> eval_slice(Frame& f, const Slice* s) {
    Value bounds[3];
    // No charge is made here, since eval_expr has already charged and nested the Slice node on its
    // way in.
    QV_TRY(slice_bounds_in_place(f, s, bounds));
    return value::make_slice(std::move(bounds[0]), std::move(bounds[1]), std::move(bounds[2]));
}

Result<void> eval_slice_bounds(Frame& f, const Slice* s, Value (&bounds)[3]) {
    state::InterpreterState& st = *f.state;
    // A subscript calls this directly and not through eval_expr, so the charge and the depth limit
    // for the Slice node are applied here.
    QV_TRY(st.increment_ops());
    if (st.nesting_depth >= st.limits.max_recursion_depth) [[unlikely]]
        return fail(st.recursion_error());
    const bool check = st.nesting_depth % STACK_CHECK_STRIDE == 0;
    ++st.nesting_depth;
    Result<Value> r = check ? grow_stack([&] { return slice_bounds_in_place(f, s, bounds); })
                            : slice_bounds_in_place(f, s, bounds);
    // The depth is restored before the failure is looked at, so that both outcomes leave it
    // balanced.
    --st.nesting_depth;
    if (!r) return fail(std::move(r).error());
    return {};
}

} // namespace quorvane::eval
