/*
 * Makes function and closure-cell records and keeps a function's attributes, their memory charge
 * and its vars() dict in step. Changes made on the function go through set_attr or remove_attr and
 * are then mirrored into the dict if one exists. Changes made on the dict come in by
 * function_vars_changed, which touches only the attributes, so the two directions do not feed each
 * other.
 */
#include "objects/function_object.hpp"

#include <utility>

#include "objects/counted_names.hpp"
#include "objects/dict_body.hpp"
#include "objects/str_object.hpp"
#include "objects/vars_dict.hpp"
#include "runtime/memory.hpp"

namespace quorvane::value {

namespace {

constexpr std::uint64_t FUNCTION_COST = sizeof(FunctionObject);
// A cell's own block, whatever it holds: a frame of thousands of cells recursing is its cells.
constexpr std::uint64_t CELL_COST = sizeof(CellObject);

std::size_t name_length(Symbol name) {
    const Heap* h = current_heap();
    return h && h->symbols ? h->symbols->text(name).size() : 0;
}

Result<void> change_vars(FunctionObject& fn, Symbol name, const Value* v) {
    if (!fn.vars.is(Kind::Dict)) return {};
    return mirror_into_vars(*dict_body(fn.vars), name, v);
}

// The attribute change alone: its charge and the names it counts.
Result<void> set_attr(FunctionObject& fn, Symbol name, Value v) {
    const Value* old = fn.attrs.find(name);
    // A new name is charged along with its value, a rebinding only for the difference: a 5-letter
    // name with a value of inline size 40 adds 45, and replacing 40 by 64 adds 24. The charge
    // comes first, so a refused one leaves the attribute as it was.
    auto delta = static_cast<std::int64_t>(inline_size(v));
    delta -= old ? static_cast<std::int64_t>(inline_size(*old))
                 : -static_cast<std::int64_t>(name_length(name));
    QV_TRY(recharge_object(&fn, delta));
    const bool added = !old;
    fn.attrs.set(name, std::move(v));
    if (added) hold_counted_name(fn, name);
    return {};
}

bool remove_attr(FunctionObject& fn, Symbol name) {
    // Keeps the value past its removal so that its size can be credited with the name's.
    Value removed;
    if (!fn.attrs.remove(name, &removed)) return false;
    credit_object(&fn, inline_size(removed) + name_length(name));
    release_counted_name(fn, name);
    return true;
}

} // namespace

FunctionObject::~FunctionObject() {
    // The dict may outlive the function, and attrs_of would then point at a destroyed object.
    if (vars.is(Kind::Dict)) dict_body(vars)->attrs_of = nullptr;
}

Result<Value> make_function(Kind kind) {
    FunctionObject* f = QV_TRY(new_object<FunctionObject>(FUNCTION_COST));
    if (Heap* h = current_heap()) f->serial = h->next_serial();
    return Value::adopt(kind, f);
}

Result<Ref<CellObject>> make_cell(Value v, bool bound) {
    CellObject* c = QV_TRY(new_object<CellObject>(CELL_COST + inline_size(v)));
    c->value = std::move(v);
    c->bound = bound;
    return Ref<CellObject>::adopt(c);
}

Result<void> function_set_attr(FunctionObject& fn, Symbol name, Value v) {
    if (!fn.vars.is(Kind::Dict)) [[likely]]
        return set_attr(fn, name, std::move(v));
    // The next call moves v away, but the dict needs the value too.
    const Value kept = v;
    QV_TRY(set_attr(fn, name, std::move(v)));
    return change_vars(fn, name, &kept);
}

Result<bool> function_remove_attr(FunctionObject& fn, Symbol name) {
    if (!remove_attr(fn, name)) return false;
    QV_TRY(change_vars(fn, name, nullptr));
    return true;
}

Result<Value> function_vars(FunctionObject& fn) {
    if (fn.vars.is(Kind::Dict)) return fn.vars;
    const Heap* h = current_heap();
    Value dict = QV_TRY(make_dict());
    DictBody& d = *dict_body(dict);
    for (const auto& [name, v] : fn.attrs.entries()) {
        Value key = QV_TRY(make_str(h && h->symbols ? h->symbols->text(name) : ""));
        QV_TRY(dict_set(d, std::move(key), v));
    }
    // Linked only once filled: a failure above leaves vars unset, and the next call starts over.
    d.attrs_of = &fn;
    fn.vars = dict;
    return dict;
}

Result<void> function_vars_changed(FunctionObject& fn, const Value& key, const Value* v) {
    Heap* h = current_heap();
    if (!key.is(Kind::String) || !h || !h->symbols) return {};
    const Symbol name = h->symbols->intern(str_view(key));
    if (!v) {
        remove_attr(fn, name);
        return {};
    }
    return set_attr(fn, name, *v);
}

} // namespace quorvane::value
