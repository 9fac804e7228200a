// Attribute reads through the site's cache, and subscripts; local receivers and keys are read
// in place.
#include "eval/classes/attribute_cache.hpp"
#include "eval/compiled/nodes.hpp"
#include "eval/internal.hpp"
#include "objects/array_body.hpp"
#include "objects/dict_body.hpp"
#include "objects/list_body.hpp"
#include "objects/one_char_str.hpp"
#include "objects/str_object.hpp"
#include "objects/tuple.hpp"
#include "tools/resolver.hpp"
#include "types/array_items.hpp"

namespace quorvane::eval::compiled {

using namespace ast;

namespace {

// The receiver is evaluated into a result of its own that holds it while it is read (most
// receivers here are call results and items; locals and module variables have their own nodes,
// which fall back to this one).
Result<Value> attribute(Frame& f, const ENode& n) {
    return nested(
        f, QV_NODE_BODY {
            // The child's own handler: this node's receivers are seldom leaves.
            Result<Value> object = n.left->run(f, *n.left);
            if (!object) [[unlikely]]
                return fail(std::move(object).error());
            if (object->is(Kind::LazyProxy)) [[unlikely]] {
                Value resolved = QV_TRY(tools::resolve_lazy(*object));
                *object = std::move(resolved);
            }
            const Attribute* site = n.expr->as<Attribute>();
            if (const Value* v = classes::site_quick_attribute(*object, site)) [[likely]]
                return *v;
            return classes::site_get_attribute(*object, site);
        });
}

// local_attribute once no way of the site answers at once.
[[gnu::noinline]] Result<Value> local_attribute_other(Frame& f, const ENode& n) {
    state::InterpreterState& s = *f.state;
    if (fits_in_one_step(s, 1)) [[likely]] {
        if (const Value* v =
                classes::site_quick_attribute(f.locals[n.slot], n.expr->as<Attribute>())) {
            s.ops += 2;
            return *v;
        }
    }
    return attribute(f, n);
}

// `name.attr` on a local: an attribute the site's cache answers at once is read with the
// operations of the node and of its receiver charged together, entering no level (the read
// runs no code).
Result<Value> local_attribute(Frame& f, const ENode& n) {
    state::InterpreterState& s = *f.state;
    const Value& object = f.locals[n.slot];
    if (object.is(Kind::Instance) && fits_in_one_step(s, 1)) [[likely]] {
        if (const Value* v = classes::site_own_attribute(*object.as<value::InstanceObject>(),
                                                         n.expr->as<Attribute>())) [[likely]] {
            s.ops += 2;
            return *v;
        }
    }
    return local_attribute_other(f, n);
}

// `name.attr` on a module variable: an attribute the site's cache answers at once is read with
// the operations of the node and of its receiver charged together, entering no level (the read
// runs no code); else as attribute().
Result<Value> global_attribute(Frame& f, const ENode& n) {
    state::InterpreterState& s = *f.state;
    if (fits_in_one_step(s, 1)) [[likely]] {
        if (const Value* object = globals_of(f).find(Symbol{n.slot})) [[likely]] {
            if (const Value* v = classes::site_quick_attribute(*object, n.expr->as<Attribute>()))
                [[likely]] {
                s.ops += 2;
                return *v;
            }
        }
    }
    return attribute(f, n);
}

// `name.a.b` on a local: when both sites' caches answer at once (an instance's attribute read
// on an instance), the three operations are charged together and the one level the outer node
// enters is checked, as the two nodes would charge and enter them; else as attribute().
Result<Value> local_attribute_chain(Frame& f, const ENode& n) {
    state::InterpreterState& s = *f.state;
    const Value& object = f.locals[n.slot];
    if (object.is(Kind::Instance) && s.ops + 3 < s.ops_check_at &&
        s.nesting_depth + 1 < s.limits.max_recursion_depth) [[likely]] {
        const Value* middle = classes::site_own_attribute(*object.as<value::InstanceObject>(),
                                                          n.left->expr->as<Attribute>());
        if (middle && middle->is(Kind::Instance)) [[likely]] {
            if (const Value* v = classes::site_own_attribute(*middle->as<value::InstanceObject>(),
                                                             n.expr->as<Attribute>())) [[likely]] {
                s.ops += 3;
                return *v;
            }
        }
    }
    return attribute(f, n);
}

Result<Value> subscript(Frame& f, const ENode& n) {
    return nested(
        f, QV_NODE_BODY {
            Value held_container, held_key;
            // A key that may rebind the container's name (:=) has the container held.
            const Value* container =
                QV_TRY(read_operand(f, n.left, held_container, n.keeps_locals));
            const Value* key = QV_TRY(read_operand(f, n.right, held_key));
            return get_item(*container, *key);
        });
}

// `instance[key]` on two leaves found in place (the key no pending tool result, which the read
// resolves), as subscript() runs it: the node's operation and level entered, the two reads
// charged, then the item asked of the instance (its class's __getitem__ called), without the
// operands read again. A local is used in place, as subscript() reads it; a module variable or
// an attribute is held while the item runs, as code it runs may rebind it.
template <Leaf L, Leaf R>
[[gnu::noinline]] Result<Value> instance_item(Frame& f, const Value* container, const Value* key) {
    Value held_container, held_key;
    if constexpr (L != Leaf::Local) container = &(held_container = *container);
    if constexpr (R != Leaf::Local && R != Leaf::Const) key = &(held_key = *key);
    return nested(
        f, QV_NODE_BODY {
            f.state->ops += LEAF_OPS<L> + LEAF_OPS<R>;
            return get_item(*container, *key);
        });
}

// The item of a list's or a tuple's `items` at int `i` (from the end when negative), its read's
// operations charged; null past the ends.
template <Leaf L, Leaf R>
[[gnu::always_inline]] inline const Value* item_read(Frame& f, std::span<const Value> items,
                                                     std::int64_t i) {
    const auto size = static_cast<std::int64_t>(items.size());
    if (i < 0) i += size;
    if (i < 0 || i >= size) [[unlikely]]
        return nullptr;
    f.state->ops += LEAVES_OPS<L, R>;
    return &items[static_cast<std::size_t>(i)];
}

// `container[key]` on two leaves: an item of a list, tuple or array at an int index within it,
// or of a dict at an int or str key its search finds at once, is read with the three operations
// charged at once, entering no level (the read runs no code); any other case as subscript().
template <Leaf L, Leaf R>
Result<Value> subscript_leaves(Frame& f, const ENode& n) {
    const Value* container = leaf_operand<L>(f, n, false);
    const Value* key = leaf_operand<R>(f, n, true);
    if (!leaf_operands_found<L, R>(container, key) || !leaves_fit<L, R>(*f.state))
        return subscript(f, n);
    // A list at an int, the commonest read, is told first.
    if (container->is(Kind::List) && key->is(Kind::Int)) [[likely]] {
        if (const Value* item = item_read<L, R>(f, value::list_body(*container)->items,
                                                key->int_value())) [[likely]]
            return *item;
        return subscript(f, n);
    }
    if (value::is_dict_kind(*container)) {
        if (const Value* v = value::dict_find_quick(*value::dict_body(*container), *key)) {
            f.state->ops += LEAVES_OPS<L, R>;
            return *v;
        }
        return subscript(f, n);
    }
    if (container->is(Kind::Instance) && !key->is(Kind::LazyProxy))
        return instance_item<L, R>(f, container, key);
    if (key->is(Kind::Int)) {
        const Kind kind = container->kind();
        if (kind == Kind::Array) {
            const value::ArrayBody& a = *value::array_body(*container);
            std::int64_t i = key->int_value();
            if (i < 0) i += static_cast<std::int64_t>(a.size());
            if (i >= 0 && i < static_cast<std::int64_t>(a.size())) [[likely]] {
                f.state->ops += LEAVES_OPS<L, R>;
                return types::array_read(a, static_cast<std::size_t>(i));
            }
            return subscript(f, n);
        }
        if (kind == Kind::String) {
            // An ASCII text's character is the heap's shared str of it, once that is made.
            const value::StrObject& text = *value::str_object(*container);
            const std::int64_t size = static_cast<std::int64_t>(text.size);
            std::int64_t i = key->int_value();
            if (i < 0) i += size;
            if (text.ascii && i >= 0 && i < size) [[likely]] {
                const auto code = static_cast<unsigned char>(text.data()[i]);
                if (value::Object* shared = value::made_one_char(value::current_heap(), code))
                    [[likely]] {
                    f.state->ops += LEAVES_OPS<L, R>;
                    return Value::share(Kind::String, shared);
                }
            }
            return subscript(f, n);
        }
        if (kind != Kind::Tuple) return subscript(f, n);
        if (const Value* item =
                item_read<L, R>(f, value::tuple_items(*container), key->int_value())) [[likely]]
            return *item;
    }
    return subscript(f, n);
}

template <Leaf L>
ExprFn subscript_leaves_of(Leaf key) {
    switch (key) {
    case Leaf::Local: return subscript_leaves<L, Leaf::Local>;
    case Leaf::Global: return subscript_leaves<L, Leaf::Global>;
    case Leaf::Const: return subscript_leaves<L, Leaf::Const>;
    default: return nullptr;
    }
}

// `container["text"]` on a leaf container: as subscript_leaves reads a dict's item, the key the
// literal's str once the literal is built; else as subscript().
template <Leaf L>
Result<Value> subscript_str_key(Frame& f, const ENode& n) {
    const Value* container = leaf_operand<L>(f, n, false);
    const auto* key = static_cast<const Value*>(n.right->expr->as<Constant>()->fold.value);
    if (key && leaf_operands_found<L, Leaf::Const>(container, key) &&
        leaves_fit<L, Leaf::Const>(*f.state) && value::is_dict_kind(*container)) {
        if (const Value* v = value::dict_find_quick(*value::dict_body(*container), *key)) {
            f.state->ops += LEAVES_OPS<L, Leaf::Const>;
            return *v;
        }
    }
    return subscript(f, n);
}

ExprFn subscript_str_key_handler(Leaf container) {
    switch (container) {
    case Leaf::Local: return subscript_str_key<Leaf::Local>;
    case Leaf::Global: return subscript_str_key<Leaf::Global>;
    case Leaf::Attribute: return subscript_str_key<Leaf::Attribute>;
    default: return nullptr;
    }
}

// The handler of `container[key]` on a local or global container and a leaf key; null for
// others.
ExprFn subscript_leaves_handler(Leaf container, Leaf key) {
    switch (container) {
    case Leaf::Local: return subscript_leaves_of<Leaf::Local>(key);
    case Leaf::Global: return subscript_leaves_of<Leaf::Global>(key);
    case Leaf::Attribute: return subscript_leaves_of<Leaf::Attribute>(key);
    default: return nullptr;
    }
}

// `container[key]` whose key and container form an arithmetic tree with it (`a[i + 1]`).
Result<Value> subscript_tree(Frame& f, const ENode& n) {
    if (Value v; arith_tree_value(f, *n.tree, v)) [[likely]] {
        QV_TRY(f.state->charge_ops(n.tree->ops));
        return v;
    }
    return subscript(f, n);
}

// `container[a:b:c]`: the bounds go to the slicing without a slice object made.
Result<Value> subscript_slice(Frame& f, const ENode& n) {
    return nested(
        f, QV_NODE_BODY {
            Value held_container;
            const Value* container =
                QV_TRY(read_operand(f, n.left, held_container, n.keeps_locals));
            Value bounds[3];
            QV_TRY(slice_bounds(f, *n.right, bounds));
            return get_slice(*container, bounds);
        });
}

} // namespace

const ENode* compile_attribute(Compiler& c, const Attribute* a) {
    // A refused name before the dot may still name an imported module: the tree-walker
    // decides.
    if (a->ctx != ExprContext::Load ||
        (a->value->kind == ExprKind::Name &&
         NameRef::decode(a->value->as<Name>()->slot).kind == NameKind::Blocked))
        return walked_expr(c, a);
    const ENode* object = c.expr(a->value);
    const bool local = leaf_of(a->value) == Leaf::Local;
    const bool global = operand_leaf(a->value) == Leaf::Global;
    const bool chain = object->run == local_attribute;
    ENode& n = c.expr_node(local    ? local_attribute
                           : global ? global_attribute
                           : chain  ? local_attribute_chain
                                    : attribute,
                           a);
    n.left = object;
    if (local || global) set_leaf(n, a->value, false);
    if (chain) n.slot = object->slot;
    return &n;
}

const ENode* compile_subscript(Compiler& c, const Subscript* s) {
    if (s->ctx != ExprContext::Load) return walked_expr(c, s);
    const ENode* container = c.expr(s->value);
    const ENode* key = c.expr(s->slice);
    const ExprFn leaves = subscript_leaves_handler(operand_leaf(s->value), operand_leaf(s->slice));
    const bool str_key = s->slice->kind == ExprKind::Constant &&
                         s->slice->as<Constant>()->value_kind == ConstantKind::Str;
    const ExprFn str_leaves = str_key ? subscript_str_key_handler(operand_leaf(s->value)) : nullptr;
    const ArithTree* tree =
        leaves || str_leaves || s->slice->kind == ExprKind::Slice ? nullptr : c.arith_tree(s);
    ENode& n = c.expr_node(s->slice->kind == ExprKind::Slice ? subscript_slice
                           : leaves                          ? leaves
                           : str_leaves                      ? str_leaves
                           : tree                            ? subscript_tree
                                                             : subscript,
                           s);
    n.left = container;
    n.right = key;
    n.tree = tree;
    if (leaves) {
        set_leaf(n, s->value, false);
        set_leaf(n, s->slice, true);
    }
    if (str_leaves) set_leaf(n, s->value, false);
    n.keeps_locals = !c.may_rebind_locals(s->slice);
    return &n;
}

} // namespace quorvane::eval::compiled
