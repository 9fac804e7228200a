// Conditional expressions, tuple, list, set and dict displays, and slices.
#include <algorithm>
#include <memory>
#include <span>
#include <string_view>
#include <vector>

#include "eval/compiled/tested.hpp"
#include "eval/compiled/walker_parts.hpp"
#include "eval/constant_fold.hpp"
#include "eval/iterate.hpp"
#include "eval/in_place.hpp"
#include "eval/operators.hpp"
#include "objects/dict_body.hpp"
#include "objects/list_body.hpp"
#include "objects/range_slice.hpp"
#include "objects/sequence_view.hpp"
#include "objects/set_body.hpp"
#include "objects/tuple.hpp"
#include "objects/value_key.hpp"
#include "runtime/check_point.hpp"

namespace quorvane::eval::compiled {

using namespace ast;

namespace {

// `body if test else orelse`, its test decided by D. A truth known of the orelse's value passes
// on, as CPython's jump from its end is threaded; the body's ends in a jump of its own.
template <typename D>
Result<Value> if_expression(Frame& f, const ENode& n) {
    return nested(
        f, QV_NODE_BODY {
            if (QV_TRY(test_with<D>(f, *n.kids[0]))) {
                Value v = QV_TRY(run(f, n.left));
                forget_truth(*f.state);
                return v;
            }
            Value v = QV_TRY(run(f, n.right));
            pass_truth(*f.state, n.right->expr, n.expr);
            return v;
        });
}

// The if-expression as a test: the chosen branch's truth, as a test takes it.
Truth test_if_expression(Frame& f, const ENode& n) {
    return nested(f, [&]() -> Truth {
        const bool t = QV_TRY(run_test(f, n.kids[0]));
        return run_test(f, t ? n.left : n.right);
    });
}

template <typename D>
struct IfExpression {
    static constexpr ExprFn run = if_expression<D>;
};

Result<std::vector<Value>> elements(Frame& f, const ENode& n) {
    std::vector<Value> out;
    out.reserve(n.count);
    for (std::uint32_t i = 0; i < n.count; ++i) out.push_back(QV_TRY(run(f, n.kids[i])));
    return out;
}

// Tuples and dicts of up to this many elements are built from a buffer in place.
constexpr std::uint32_t INLINE_ELEMENTS = 8;

using InlineElements = InPlace<Value, INLINE_ELEMENTS>;

// Dicts of distinct literal keys of up to this many entries are built from a buffer in place.
constexpr std::uint32_t DISTINCT_KEYS_INLINE = 8;

Result<Value> make_tuple_of(Frame& f, const ENode& n) {
    if (n.count > INLINE_ELEMENTS) return value::make_tuple(QV_TRY(elements(f, n)));
    InlineElements items;
    for (std::uint32_t i = 0; i < n.count; ++i) items.push(QV_TRY(run(f, n.kids[i])));
    return value::make_tuple_moving(items.moving());
}

Result<Value> tuple_display(Frame& f, const ENode& n) {
    return nested(
        f, QV_NODE_BODY {
            const Tuple* t = n.expr->as<Tuple>();
            if (const Value* kept = folded_value(*f.state, t->fold)) return *kept;
            Value v = QV_TRY(make_tuple_of(f, n));
            if (t->fold.state == FoldCache::Untried) [[unlikely]]
                keep_fold(f, t, t->fold, v);
            return v;
        });
}

Result<Value> list_display(Frame& f, const ENode& n) {
    return nested(
        f, QV_NODE_BODY {
            if (n.count > INLINE_ELEMENTS) return value::make_list(QV_TRY(elements(f, n)));
            InlineElements items;
            for (std::uint32_t i = 0; i < n.count; ++i) items.push(QV_TRY(run(f, n.kids[i])));
            return value::make_list_moving(items.moving());
        });
}

// Every key and value is evaluated before any is inserted, as CPython builds the map.
Result<Value> dict_display(Frame& f, const ENode& n) {
    return nested(
        f, QV_NODE_BODY {
            Value dict = QV_TRY(value::make_dict());
            value::DictBody& body = *value::dict_body(dict);
            if (n.count <= INLINE_ELEMENTS) {
                InlineElements items;
                for (std::uint32_t i = 0; i < n.count; ++i) items.push(QV_TRY(run(f, n.kids[i])));
                const std::span<const Value> kv = items.view();
                for (std::size_t i = 0; i + 1 < kv.size(); i += 2)
                    QV_TRY(value::dict_set(body, kv[i], kv[i + 1]));
                return dict;
            }
            std::vector<Value> items = QV_TRY(elements(f, n));
            for (std::size_t i = 0; i + 1 < items.size(); i += 2)
                QV_TRY(value::dict_set(body, std::move(items[i]), std::move(items[i + 1])));
            return dict;
        });
}

// A dict display whose keys are distinct str literals: every key and value is evaluated first,
// then the dict is made at its final size, charged for all its entries at once, and the entries
// are appended without comparing keys.
Result<Value> distinct_key_dict_display(Frame& f, const ENode& n) {
    return nested(
        f, QV_NODE_BODY {
            InPlace<Value, 2 * DISTINCT_KEYS_INLINE> kept;
            std::vector<Value> many;
            if (n.count <= 2 * DISTINCT_KEYS_INLINE)
                for (std::uint32_t i = 0; i < n.count; ++i) kept.push(QV_TRY(run(f, n.kids[i])));
            else
                many = QV_TRY(elements(f, n));
            const std::span<Value> kv = many.empty() ? kept.moving() : std::span<Value>(many);
            std::uint64_t cost = 0;
            for (std::size_t i = 0; i + 1 < kv.size(); i += 2)
                cost += value::dict_entry_cost(kv[i], kv[i + 1]);
            Value dict = QV_TRY(value::make_dict_sized(kv.size() / 2, cost));
            value::DictBody& body = *value::dict_body(dict);
            for (std::size_t i = 0; i + 1 < kv.size(); i += 2) {
                const std::int64_t hash = QV_TRY(value::hash_value(kv[i]));
                value::dict_append_distinct(body, std::move(kv[i]), hash, std::move(kv[i + 1]));
            }
            return dict;
        });
}

// A dict display with `**` entries: `kids` holds two nodes per entry, its key (null for a `**`
// entry) and its value. The keys and values up to a `**` entry are evaluated before any is
// inserted.
Result<Value> merging_dict_display(Frame& f, const ENode& n) {
    return nested(
        f, QV_NODE_BODY {
            Value dict = QV_TRY(value::make_dict());
            value::DictBody& body = *value::dict_body(dict);
            std::vector<Value> pending;
            for (std::uint32_t i = 0; i + 1 < n.count; i += 2) {
                if (!n.kids[i]) {
                    QV_TRY(insert_pending(body, pending));
                    QV_TRY(merge_mapping(body, QV_TRY(run(f, n.kids[i + 1]))));
                    continue;
                }
                pending.push_back(QV_TRY(run(f, n.kids[i])));
                pending.push_back(QV_TRY(run(f, n.kids[i + 1])));
            }
            QV_TRY(insert_pending(body, pending));
            return dict;
        });
}

Result<Value> slice(Frame& f, const ENode& n) {
    Value bounds[3];
    QV_TRY(slice_bounds(f, n, bounds));
    return value::make_slice(std::move(bounds[0]), std::move(bounds[1]), std::move(bounds[2]));
}

// The elements of a display with `*` items: `kids` holds the node of each element, of the
// value after the `*` for a starred one, whose unpacking is charged one operation first.
Result<std::vector<Value>> starred_elements(Frame& f, const ENode& n, Span<Expr*> elts,
                                            bool name_star) {
    std::vector<Value> out;
    out.reserve(n.count);
    for (std::uint32_t i = 0; i < n.count; ++i) {
        if (elts[i]->kind != ExprKind::Starred) {
            out.push_back(QV_TRY(run(f, n.kids[i])));
            continue;
        }
        QV_TRY(f.state->increment_ops());
        const Value v = QV_TRY(run(f, n.kids[i]));
        QV_TRY(unpack_starred(out, v, name_star));
    }
    return out;
}

// `[*xs]` or `(*xs,)`, the display a lone starred element: of a list or a tuple, its items
// copied straight into the new value, charged as unpacking charges them, where the copy fits
// the memory limit; any other value, and a copy that does not fit (whose gathering reports
// it), unpacked as any starred element is.
bool lone_starred(const ENode& n, Span<Expr*> elts) {
    return n.count == 1 && elts[0]->kind == ExprKind::Starred;
}

Result<Value> lone_starred_copy(Frame& f, const ENode& n, bool list) {
    QV_TRY(f.state->increment_ops());
    const Value v = QV_TRY(run(f, n.kids[0]));
    if (v.is(Kind::List) || v.is(Kind::Tuple)) {
        const std::span<const Value> items = value::sequence_view(v);
        const value::Heap* heap = value::current_heap();
        if (!heap || heap->accounted() + items.size() * value::LIST_SLOT <= heap->limit()) {
            QV_TRY(charge_items(items.size()));
            if (list)
                return value::make_list_slice(items, 0, static_cast<std::int64_t>(items.size()), 1);
            return value::make_tuple(items);
        }
    }
    std::vector<Value> out;
    QV_TRY(unpack_starred(out, v, true));
    return list ? value::make_list(std::move(out)) : value::make_tuple(std::move(out));
}

Result<Value> starred_list(Frame& f, const ENode& n) {
    return nested(
        f, QV_NODE_BODY {
            const Span<Expr*> elts = n.expr->as<List>()->elts;
            if (lone_starred(n, elts)) return lone_starred_copy(f, n, true);
            return value::make_list(QV_TRY(starred_elements(f, n, elts, true)));
        });
}

Result<Value> starred_tuple(Frame& f, const ENode& n) {
    return nested(
        f, QV_NODE_BODY {
            const Tuple* t = n.expr->as<Tuple>();
            if (const Value* kept = folded_value(*f.state, t->fold)) return *kept;
            if (lone_starred(n, t->elts) && t->fold.state != FoldCache::Untried)
                return lone_starred_copy(f, n, false);
            Value v = QV_TRY(value::make_tuple(QV_TRY(starred_elements(f, n, t->elts, true))));
            if (t->fold.state == FoldCache::Untried) [[unlikely]]
                keep_fold(f, t, t->fold, v);
            return v;
        });
}

Result<Value> make_set_of(Frame& f, const ENode& n) {
    const Span<Expr*> elts = n.expr->as<Set>()->elts;
    Value set = QV_TRY(value::make_set());
    value::SetBody& body = *value::set_body(set);
    std::vector<Value> leading;
    bool built = false;
    for (std::uint32_t i = 0; i < n.count; ++i) {
        if (elts[i]->kind == ExprKind::Starred) {
            if (!built) QV_TRY(add_leading(body, leading));
            built = true;
            QV_TRY(f.state->increment_ops());
            QV_TRY(update_set_display(body, QV_TRY(run(f, n.kids[i]))));
        } else if (built) {
            QV_TRY(value::set_add(body, QV_TRY(run(f, n.kids[i]))));
        } else {
            leading.push_back(QV_TRY(run(f, n.kids[i])));
        }
    }
    QV_TRY(add_leading(body, leading));
    return set;
}

Result<Value> set_display(Frame& f, const ENode& n) {
    return nested(
        f, QV_NODE_BODY { return make_set_of(f, n); });
}

// A display of three or more elements is first tried as constants, one element at a time as
// CPython's compiler folds it, each try charged one operation (a failing charge only ends the
// tries); a display of constants is made as CPython's frozen table. The node's `slot` is 1 when
// its first element may fold: when it may not, the one try charged is all there is.
Result<Value> large_set_display(Frame& f, const ENode& n) {
    return nested(
        f, QV_NODE_BODY {
            if (n.slot) {
                const Span<Expr*> elts = n.expr->as<Set>()->elts;
                std::vector<Value> constants;
                constants.reserve(elts.size);
                for (const Expr* e : elts) {
                    auto v = fold_constant(f, e);
                    if (!v) break;
                    constants.push_back(std::move(*v));
                }
                if (constants.size() == elts.size) return value::make_constant_display(constants);
            } else {
                (void)f.state->increment_ops();
            }
            return make_set_of(f, n);
        });
}

// The kinds CPython's compiler may fold.
bool may_fold(const Expr* e) {
    switch (e->kind) {
    case ExprKind::Constant:
    case ExprKind::Tuple:
    case ExprKind::UnaryOp:
    case ExprKind::BinOp:
    case ExprKind::Subscript: return true;
    default: return false;
    }
}

// The nodes of a display's elements, of the value after the `*` for a starred one.
const ENode* const* element_nodes(Compiler& c, Span<Expr*> elts) {
    std::vector<Expr*> values;
    for (Expr* e : elts)
        values.push_back(e->kind == ExprKind::Starred ? e->as<Starred>()->value : e);
    return c.list(Span<Expr*>{values.data(), static_cast<std::uint32_t>(values.size())});
}

bool has_starred(Span<Expr*> elts) {
    for (const Expr* e : elts)
        if (e->kind == ExprKind::Starred) return true;
    return false;
}

} // namespace

// The bounds of a slice are the nodes present: lower, upper, step in `kids`, absent ones null.
// The slice is entered as `nested` enters a node, with no value made for it.
Result<void> slice_bounds(Frame& f, const ENode& n, Value (&bounds)[3]) {
    state::InterpreterState& s = *f.state;
    QV_TRY(s.increment_ops());
    if (s.nesting_depth >= s.limits.max_recursion_depth) [[unlikely]]
        return fail(s.recursion_error());
    auto body = [&]() __attribute__((always_inline))->Result<void> {
        for (std::uint32_t i = 0; i < 3; ++i)
            if (n.kids[i]) bounds[i] = QV_TRY(run(f, n.kids[i]));
        return {};
    };
    const bool check = s.nesting_depth % STACK_CHECK_STRIDE == 0;
    ++s.nesting_depth;
    Result<void> r = check ? grow_stack(s.stack_window, body) : body();
    --s.nesting_depth;
    return r;
}

const ENode* compile_if_expression(Compiler& c, const IfExp* i) {
    Expr* test = i->test;
    const ENode* const* kids = c.list(Span<Expr*>{&test, 1});
    const ENode* body = c.expr(i->body);
    const ENode* orelse = c.expr(i->orelse);
    ENode& n = c.expr_node(tested_handler<IfExpression>(i->test), i);
    n.test = test_if_expression;
    n.kids = kids;
    n.count = 1;
    n.left = body;
    n.right = orelse;
    return &n;
}

const ENode* compile_display(Compiler& c, const Expr* e) {
    const bool tuple = e->kind == ExprKind::Tuple;
    const Span<Expr*> elts = tuple ? e->as<Tuple>()->elts : e->as<List>()->elts;
    const bool starred = has_starred(elts);
    const ENode* const* kids = starred ? element_nodes(c, elts) : c.list(elts);
    ENode& n = c.expr_node(starred ? (tuple ? starred_tuple : starred_list)
                                   : (tuple ? tuple_display : list_display),
                           e);
    n.kids = kids;
    n.count = elts.size;
    return &n;
}

const ENode* compile_set(Compiler& c, const Set* s) {
    const ENode* const* kids = element_nodes(c, s->elts);
    const bool large = s->elts.size >= 3;
    ENode& n = c.expr_node(large ? large_set_display : set_display, s);
    n.kids = kids;
    n.count = s->elts.size;
    n.slot = large && may_fold(s->elts[0]);
    return &n;
}

// Whether every key of a dict display is a str literal and no two are the same text.
bool distinct_literal_keys(const Dict* d) {
    std::vector<std::string_view> texts;
    for (std::uint32_t i = 0; i < d->keys.size; ++i) {
        const Expr* key = d->keys[i];
        if (!key || key->kind != ExprKind::Constant) return false;
        const Constant* k = key->as<Constant>();
        if (k->value_kind != ConstantKind::Str) return false;
        texts.push_back(k->text);
    }
    std::ranges::sort(texts);
    return std::ranges::adjacent_find(texts) == texts.end();
}

const ENode* compile_dict(Compiler& c, const Dict* d) {
    std::vector<Expr*> items;
    bool merging = false;
    for (std::uint32_t i = 0; i < d->values.size; ++i) {
        merging = merging || !d->keys[i];
        items.push_back(d->keys[i]);
        items.push_back(d->values[i]);
    }
    const ENode* const* kids =
        c.list(Span<Expr*>{items.data(), static_cast<std::uint32_t>(items.size())});
    const ExprFn display = merging                    ? merging_dict_display
                           : distinct_literal_keys(d) ? distinct_key_dict_display
                                                      : dict_display;
    ENode& n = c.expr_node(display, d);
    n.kids = kids;
    n.count = static_cast<std::uint32_t>(items.size());
    return &n;
}

const ENode* compile_slice(Compiler& c, const Slice* s) {
    Expr* bounds[] = {s->lower, s->upper, s->step};
    const ENode* const* kids = c.list(Span<Expr*>{bounds, 3});
    ENode& n = c.expr_node(slice, s);
    n.kids = kids;
    n.count = 3;
    return &n;
}

} // namespace quorvane::eval::compiled
