// Conditional expressions, tuple and list displays without `*`, dict displays without `**`,
// and slices.
#include <memory>
#include <span>
#include <vector>

#include "eval/compiled/nodes.hpp"
#include "eval/constant_fold.hpp"
#include "eval/operators.hpp"
#include "objects/dict_body.hpp"
#include "objects/list_body.hpp"
#include "objects/range_slice.hpp"
#include "objects/tuple.hpp"

namespace quorvane::eval::compiled {

using namespace ast;

namespace {

Result<Value> if_expression(Frame& f, const ENode& n) {
    return nested(f, [&]() -> Result<Value> {
        return run(f, QV_TRY(run_test(f, n.kids[0])) ? n.left : n.right);
    });
}

Result<std::vector<Value>> elements(Frame& f, const ENode& n) {
    std::vector<Value> out;
    out.reserve(n.count);
    for (std::uint32_t i = 0; i < n.count; ++i) out.push_back(QV_TRY(run(f, n.kids[i])));
    return out;
}

// Tuples of up to this many elements are built from a buffer in place.
constexpr std::uint32_t INLINE_ELEMENTS = 8;

class InlineElements {
public:
    InlineElements() = default;
    InlineElements(const InlineElements&) = delete;
    InlineElements& operator=(const InlineElements&) = delete;
    ~InlineElements() { std::destroy_n(data(), count_); }
    void push(Value v) { new (data() + count_++) Value(std::move(v)); }
    std::span<const Value> view() const { return {data(), count_}; }

private:
    Value* data() { return reinterpret_cast<Value*>(raw_); }
    const Value* data() const { return reinterpret_cast<const Value*>(raw_); }

    alignas(Value) unsigned char raw_[INLINE_ELEMENTS * sizeof(Value)];
    std::size_t count_ = 0;
};

Result<Value> make_tuple_of(Frame& f, const ENode& n) {
    if (n.count > INLINE_ELEMENTS) return value::make_tuple(QV_TRY(elements(f, n)));
    InlineElements items;
    for (std::uint32_t i = 0; i < n.count; ++i) items.push(QV_TRY(run(f, n.kids[i])));
    return value::make_tuple(items.view());
}

Result<Value> tuple_display(Frame& f, const ENode& n) {
    return nested(f, [&]() -> Result<Value> {
        const Tuple* t = n.expr->as<Tuple>();
        if (const Value* kept = folded_value(*f.state, t->fold)) return *kept;
        Value v = QV_TRY(make_tuple_of(f, n));
        if (t->fold.state == FoldCache::Untried) [[unlikely]]
            keep_fold(f, t, t->fold, v);
        return v;
    });
}

Result<Value> list_display(Frame& f, const ENode& n) {
    return nested(f, [&]() -> Result<Value> { return value::make_list(QV_TRY(elements(f, n))); });
}

// Every key and value is evaluated before any is inserted, as CPython builds the map.
Result<Value> dict_display(Frame& f, const ENode& n) {
    return nested(f, [&]() -> Result<Value> {
        Value dict = QV_TRY(value::make_dict());
        std::vector<Value> items = QV_TRY(elements(f, n));
        value::DictBody& body = *value::dict_body(dict);
        for (std::size_t i = 0; i + 1 < items.size(); i += 2)
            QV_TRY(value::dict_set(body, std::move(items[i]), std::move(items[i + 1])));
        return dict;
    });
}

Result<Value> slice(Frame& f, const ENode& n) {
    Value bounds[3];
    QV_TRY(slice_bounds(f, n, bounds));
    return value::make_slice(std::move(bounds[0]), std::move(bounds[1]), std::move(bounds[2]));
}

bool has_starred(Span<Expr*> elts) {
    for (const Expr* e : elts)
        if (e->kind == ExprKind::Starred) return true;
    return false;
}

} // namespace

// The bounds of a slice are the nodes present: lower, upper, step in `kids`, absent ones null.
Result<void> slice_bounds(Frame& f, const ENode& n, Value (&bounds)[3]) {
    QV_TRY(nested(f, [&]() -> Result<Value> {
        for (std::uint32_t i = 0; i < 3; ++i)
            if (n.kids[i]) bounds[i] = QV_TRY(run(f, n.kids[i]));
        return Value();
    }));
    return {};
}

const ENode* compile_if_expression(Compiler& c, const IfExp* i) {
    Expr* test = i->test;
    const ENode* const* kids = c.list(Span<Expr*>{&test, 1});
    const ENode* body = c.expr(i->body);
    const ENode* orelse = c.expr(i->orelse);
    ENode& n = c.expr_node(if_expression, i);
    n.kids = kids;
    n.count = 1;
    n.left = body;
    n.right = orelse;
    return &n;
}

const ENode* compile_display(Compiler& c, const Expr* e) {
    const bool tuple = e->kind == ExprKind::Tuple;
    const Span<Expr*> elts = tuple ? e->as<Tuple>()->elts : e->as<List>()->elts;
    if (has_starred(elts)) return walked_expr(c, e);
    const ENode* const* kids = c.list(elts);
    ENode& n = c.expr_node(tuple ? tuple_display : list_display, e);
    n.kids = kids;
    n.count = elts.size;
    return &n;
}

const ENode* compile_dict(Compiler& c, const Dict* d) {
    std::vector<Expr*> items;
    for (std::uint32_t i = 0; i < d->values.size; ++i) {
        if (!d->keys[i]) return walked_expr(c, d);
        items.push_back(d->keys[i]);
        items.push_back(d->values[i]);
    }
    const ENode* const* kids =
        c.list(Span<Expr*>{items.data(), static_cast<std::uint32_t>(items.size())});
    ENode& n = c.expr_node(dict_display, d);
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
