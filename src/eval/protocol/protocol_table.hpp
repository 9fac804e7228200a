// The special methods of a user class as operators and builtins find them: a slot per method
// in the class's DunderTable, looked up along the MRO once per version of the class, so an
// operator on instances costs a version compare and a load.
#pragma once

#include "objects/class_object.hpp"

namespace quorvane::eval::protocol {

using value::Dunder;

// The namespace entry the slot `d` of `c` stands for, looked up and kept.
const Value* find_class_dunder(value::ClassObject& c, Dunder d);

inline const Value* class_dunder(value::ClassObject& c, Dunder d) {
    const value::DunderTable* t = c.dunders.get();
    if (t && t->version == c.version && (t->known >> d & 1)) [[likely]]
        return t->entry[d];
    return find_class_dunder(c, d);
}

// The class whose special methods `v` is offered, as find_dunder's: the class of an instance,
// of an enum member or of an exception of a user class, the metaclass of a class; null for
// every other value.
value::ClassObject* other_dunder_class(const Value& v);
inline value::ClassObject* dunder_class(const Value& v) {
    if (v.is(Kind::Instance)) [[likely]]
        return v.as<value::InstanceObject>()->cls.as<value::ClassObject>();
    if (v.is_object()) return other_dunder_class(v);
    return nullptr;
}

// The entry of slot `d` for the class of `v`; null when it has none.
inline const Value* value_dunder(const Value& v, Dunder d) {
    value::ClassObject* c = dunder_class(v);
    return c ? class_dunder(*c, d) : nullptr;
}

// What the DUNDER_HASH slot holds for a class that disables hashing.
extern const Value UNHASHABLE;

} // namespace quorvane::eval::protocol
