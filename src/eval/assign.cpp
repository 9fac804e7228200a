// Assignment and deletion targets. A store is one step on one object: `a.b[i] = v` evaluates
// `a.b` once and stores into that object.
#include "eval/builtins/item_loop.hpp"
#include "eval/classes/attribute_cache.hpp"
#include "eval/in_place.hpp"
#include "eval/internal.hpp"
#include "eval/iterate.hpp"
#include "eval/names.hpp"
#include "eval/protocol/protocol.hpp"
#include "objects/dict_body.hpp"
#include "objects/exception_value.hpp"
#include "objects/list_body.hpp"
#include "objects/str_object.hpp"
#include "objects/tuple.hpp"
#include "parser/unparse.hpp"
#include "runtime/stack.hpp"
#include "runtime/symbol_names.hpp"
#include "text/fill.hpp"
#include "text/value_text.hpp"

namespace quorvane::eval {

using namespace ast;

namespace {

EvalError value_error(std::string message) {
    return EvalError::error(error::ErrorKind::ValueError, std::move(message));
}

// A name target. Blocked names have their own refusal; comprehension targets bind in their
// own scope and may shadow anything; a library module's code binds in its own namespace and
// locals, where it erases none of the script's names; other names may not rebind a protected
// builtin or a tool (other names, with no tools in the run, need no look).
bool maybe_refused(const Frame& f, Symbol name) {
    if (f.globals) return false;
    return is_protected_name(name) || f.state->names_tool(name);
}

Result<void> assign_name(Frame& f, const Name* n, Value v) {
    const NameRef ref = NameRef::decode(n->slot);
    if (maybe_refused(f, n->id) && ref.kind != NameKind::Blocked &&
        (!f.code || f.code->kind != CodeKind::Comprehension))
        QV_TRY(check_assignable(f, n->id));
    if (ref.kind == NameKind::Local) {
        f.locals[ref.index] = std::move(v);
        return {};
    }
    return store_name(f, n->id, ref, std::move(v));
}

// Up to this many items unpack without a heap buffer.
constexpr std::uint32_t INLINE_UNPACK = 16;

// The items pulled for an unpacking of at most INLINE_UNPACK targets, and one more to see that
// there are too many.
using InlineItems = InPlace<Value, INLINE_UNPACK + 1>;

Result<void> assign_items(Frame& f, Span<Expr*> targets, const Value* items) {
    for (std::uint32_t i = 0; i < targets.size; ++i) {
        const Expr* t = targets[i];
        if (t->kind != ExprKind::Name) {
            QV_TRY(assign_target(f, t, items[i]));
            continue;
        }
        const Name* n = t->as<Name>();
        if (const NameRef ref = NameRef::decode(n->slot);
            ref.kind == NameKind::Local && !maybe_refused(f, n->id))
            f.locals[ref.index] = items[i];
        else
            QV_TRY(assign_name(f, n, items[i]));
    }
    return {};
}

} // namespace

EvalError not_enough_values(std::size_t t, std::size_t n) {
    return value_error(fill("not enough values to unpack (expected {}, got {})", t, n));
}

EvalError too_many_values(std::size_t t) {
    return value_error(fill("too many values to unpack (expected {})", t));
}

EvalError cannot_unpack(const Value& v, EvalError start) {
    if (!protocol::not_iterable_type(v, start)) return start;
    return EvalError::error(error::ErrorKind::TypeError,
                            fill("cannot unpack non-iterable {} object", value::type_name(v)));
}

Result<std::pair<Value, Value>> unpack_pair(const Value& v) {
    auto walk = Walk::start(v);
    if (!walk) return fail(cannot_unpack(v, std::move(walk).error()));
    Value kv[2];
    for (std::size_t n = 0; n < 2; ++n)
        if (!QV_TRY(walk->next(kv[n]))) return fail(not_enough_values(2, n));
    Value extra;
    if (QV_TRY(walk->next(extra))) return fail(too_many_values(2));
    return std::pair{std::move(kv[0]), std::move(kv[1])};
}

namespace {

// Unpacks `v` into the elements of a tuple or list target, with at most one starred element.
// Without a starred element at most one item more than the targets is pulled, as CPython
// does, so an iterator is left where the error found it.
Result<void> unpack(Frame& f, Span<Expr*> targets, const Value& v) {
    std::int64_t star = -1;
    for (std::uint32_t i = 0; i < targets.size; ++i) {
        if (targets[i]->kind == ExprKind::Starred) star = i;
    }
    auto walk = Walk::start(v);
    if (!walk) return fail(cannot_unpack(v, std::move(walk).error()));
    const std::size_t t = targets.size;
    Value item;
    if (star < 0 && t <= INLINE_UNPACK) {
        InlineItems items;
        while (items.size() <= t && QV_TRY(walk->next(item))) items.push(std::move(item));
        if (items.size() < t) return fail(not_enough_values(t, items.size()));
        if (items.size() > t) return fail(too_many_values(t));
        return assign_items(f, targets, items.data());
    }
    const value::Heap* heap = value::current_heap();
    std::vector<Value> items;
    // With a starred target every item is gathered: a list's or a tuple's at once.
    if (star < 0 || !QV_TRY(append_sequence(items, v))) {
        while ((star >= 0 || items.size() <= t) && QV_TRY(walk->next_charged(item))) {
            items.push_back(std::move(item));
            QV_TRY(builtins::check_gathered_room(heap, items.size()));
        }
    }
    const std::size_t n = items.size();
    if (star < 0) {
        if (n < t) return fail(not_enough_values(t, n));
        if (n > t) return fail(too_many_values(t));
        return assign_items(f, targets, items.data());
    }
    if (n < t - 1)
        return fail(value_error(
            fill("not enough values to unpack (expected at least {}, got {})", t - 1, n)));
    const std::size_t s = static_cast<std::size_t>(star);
    const std::size_t after = t - 1 - s;
    for (std::size_t i = 0; i < s; ++i) QV_TRY(assign_target(f, targets[i], items[i]));
    std::vector<Value> rest(std::make_move_iterator(items.begin() + s),
                            std::make_move_iterator(items.end() - after));
    Value list = QV_TRY(value::make_list(std::move(rest)));
    QV_TRY(assign_target(f, targets[s]->as<Starred>()->value, std::move(list)));
    for (std::size_t i = 0; i < after; ++i)
        QV_TRY(assign_target(f, targets[s + 1 + i], items[n - after + i]));
    return {};
}

// The items of a tuple or list of exactly as many items as the targets; false when the value
// needs the general walk.
bool exact_items(Span<Expr*> targets, const Value& v, std::span<const Value>& items) {
    if (targets.size > INLINE_UNPACK) return false;
    if (v.is(Kind::Tuple))
        items = value::tuple_items(v);
    else if (v.is(Kind::List))
        items = value::list_body(v)->items;
    else
        return false;
    return items.size() == targets.size;
}

// Stores the items of the leading targets that are local names needing no look, and answers
// how many. Such stores run no code of the program, so they may read a list's items in place.
std::uint32_t store_leading_locals(Frame& f, Span<Expr*> targets, std::span<const Value> items) {
    const state::InterpreterState& s = *f.state;
    std::uint32_t i = 0;
    for (; i < targets.size; ++i) {
        const Expr* t = targets[i];
        if (t->kind != ExprKind::Name) break;
        const Name* n = t->as<Name>();
        const NameRef ref = NameRef::decode(n->slot);
        if (ref.kind != NameKind::Local || is_protected_name(n->id) || s.names_tool(n->id)) break;
        f.locals[ref.index] = items[i];
    }
    return i;
}

// A tuple or list of the exact length stores its items without a walk. A starred target takes
// the general walk (which stores the leading locals again, with the same items); a nested one
// unpacks in turn, as deep as the target is written. Other stores may run code that changes a
// list being unpacked, so its remaining items are copied out first; a tuple, which the caller
// holds, stays as it is.
Result<void> unpack_target(Frame& f, Span<Expr*> targets, const Value& v) {
    std::span<const Value> items;
    if (!exact_items(targets, v, items)) return grow_stack([&] { return unpack(f, targets, v); });
    const std::uint32_t done = store_leading_locals(f, targets, items);
    if (done == targets.size) return {};
    bool nested = false;
    for (std::uint32_t i = done; i < targets.size; ++i) {
        const ExprKind k = targets[i]->kind;
        if (k == ExprKind::Starred) return grow_stack([&] { return unpack(f, targets, v); });
        nested = nested || k == ExprKind::Tuple || k == ExprKind::List;
    }
    const Span<Expr*> rest{targets.data + done, targets.size - done};
    const auto store = [&](const Value* stored) {
        if (nested) return grow_stack([&] { return assign_items(f, rest, stored); });
        return assign_items(f, rest, stored);
    };
    if (v.is(Kind::Tuple)) return store(items.data() + done);
    InlineItems copy;
    for (const Value& item : items.subspan(done)) copy.push(item);
    return store(copy.data());
}

} // namespace

Result<void> assign_target(Frame& f, const Expr* target, Value v) {
    switch (target->kind) {
    case ExprKind::Name: {
        const Name* n = target->as<Name>();
        if (const NameRef ref = NameRef::decode(n->slot);
            ref.kind == NameKind::Local && !maybe_refused(f, n->id)) {
            f.locals[ref.index] = std::move(v);
            return {};
        }
        return assign_name(f, n, std::move(v));
    }
    case ExprKind::Attribute: {
        auto* a = target->as<Attribute>();
        Value object = QV_TRY(eval_operand(f, a->value));
        return classes::site_set_attribute(object, a, std::move(v));
    }
    case ExprKind::Subscript: {
        auto* s = target->as<Subscript>();
        Value container = QV_TRY(eval_operand(f, s->value));
        if (s->slice->kind == ExprKind::Slice) {
            Value bounds[3];
            QV_TRY(eval_slice_bounds(f, s->slice->as<Slice>(), bounds));
            return set_slice(container, bounds, std::move(v));
        }
        Value key = QV_TRY(eval_operand(f, s->slice));
        return set_item(container, key, std::move(v));
    }
    case ExprKind::Tuple: return unpack_target(f, target->as<Tuple>()->elts, v);
    case ExprKind::List: return unpack_target(f, target->as<List>()->elts, v);
    default: return fail(error::ErrorKind::SyntaxError, "cannot assign to expression");
    }
}

Result<Value> annotation_value(Frame& f, const Expr* annotation) {
    if (f.tree && *f.tree && (*f.tree)->future_annotations)
        return value::make_str(QV_TRY(functions::unparse_annotation(annotation, f.state->symbols)));
    return eval_expr(f, annotation);
}

namespace {

// A module keeps the annotations of its simple names in its `__annotations__`, made by the
// first one.
Result<void> annotate_in_module(Frame& f, const AnnAssign* a) {
    Value annotation = QV_TRY(annotation_value(f, a->annotation));
    if (!a->simple || a->target->kind != ExprKind::Name) return {};
    state::Variables& globals = globals_of(f);
    if (!globals.find(SYM___annotations__))
        QV_TRY(f.state->set_variable(globals, SYM___annotations__, QV_TRY(value::make_dict())));
    const Value table = *globals.find(SYM___annotations__);
    Value key = QV_TRY(value::make_str(f.state->symbols.text(a->target->as<Name>()->id)));
    return set_item(table, key, std::move(annotation));
}

} // namespace

Result<void> eval_ann_assign(Frame& f, const AnnAssign* a) {
    if (a->value) {
        Value v = QV_TRY(eval_operand(f, a->value));
        QV_TRY(assign_target(f, a->target, std::move(v)));
    } else if (a->target->kind == ExprKind::Attribute) {
        QV_TRY(eval_operand(f, a->target->as<Attribute>()->value));
    } else if (a->target->kind == ExprKind::Subscript) {
        auto* s = a->target->as<Subscript>();
        QV_TRY(eval_operand(f, s->value));
        QV_TRY(eval_operand(f, s->slice));
    }
    // Annotations are evaluated in module and class bodies, not in functions.
    if (f.class_namespace) return classes::annotate_in_class(f, a);
    if (!f.code) return annotate_in_module(f, a);
    return {};
}

Result<void> delete_target(Frame& f, const Expr* target) {
    switch (target->kind) {
    case ExprKind::Name: {
        auto* n = target->as<Name>();
        return delete_name(f, n->id, NameRef::decode(n->slot));
    }
    case ExprKind::Attribute: {
        auto* a = target->as<Attribute>();
        Value object = QV_TRY(eval_operand(f, a->value));
        return delete_attribute(object, a->attr);
    }
    case ExprKind::Subscript: {
        auto* s = target->as<Subscript>();
        Value container = QV_TRY(eval_operand(f, s->value));
        Value key = QV_TRY(eval_operand(f, s->slice));
        return delete_item(container, key);
    }
    case ExprKind::Tuple:
        for (const Expr* e : target->as<Tuple>()->elts) QV_TRY(delete_target(f, e));
        return {};
    case ExprKind::List:
        for (const Expr* e : target->as<List>()->elts) QV_TRY(delete_target(f, e));
        return {};
    default: return fail(error::ErrorKind::SyntaxError, "cannot delete expression");
    }
}

} // namespace quorvane::eval
