/*
 * Carries changes both ways between an object's attributes and its vars() dict: vars_changed takes
 * a dict change to the owner by its type, and mirror_into_vars writes an attribute change into the
 * dict.
 */
#include "objects/vars_dict.hpp"

#include <utility>

#include "objects/class_object.hpp"
#include "objects/dict_body.hpp"
#include "objects/function_object.hpp"
#include "objects/str_object.hpp"
#include "runtime/memory.hpp"

namespace quorvane::value {

Result<void> vars_changed(Object& owner, const Value& key, const Value* v) {
    switch (owner.type) {
    case ObjType::Instance:
        return instance_vars_changed(static_cast<InstanceObject&>(owner), key, v);
    case ObjType::Function:
        return function_vars_changed(static_cast<FunctionObject&>(owner), key, v);
    default: return {};
    }
}

Result<void> mirror_into_vars(DictBody& d, Symbol name, const Value* v) {
    const Heap* h = current_heap();
    if (!h || !h->symbols) return {};
    // The link to the owner is cut during the write. Failures are collected in `r` instead of
    // returned early, so the link is restored on each path.
    Object* owner = std::exchange(d.attrs_of, nullptr);
    auto key = make_str(h->symbols->text(name));
    Result<void> r;
    if (!key)
        r = std::unexpected(std::move(key).error());
    else if (v)
        r = dict_set(d, std::move(*key), *v);
    else if (auto removed = dict_remove(d, *key); !removed)
        r = std::unexpected(std::move(removed).error());
    d.attrs_of = owner;
    return r;
}

} // namespace quorvane::value
