// Inline caches of attribute sites: reads, writes and method calls of `obj.name` on instances
// of user classes remember what the class lookup found, checked against the instance's class
// and the epoch of class namespaces, and fall back to the general path otherwise.
#pragma once

#include "objects/error.hpp"

namespace quorvane::ast {
struct Attribute;
}

namespace quorvane::eval {

// `object.name` at `site`, as get_attribute reads it.
Result<Value> site_get_attribute(const Value& object, const ast::Attribute* site);
// The instance attribute that `object.name` at `site` reads when the site's cache answers it
// at once (the instance's own entry where the site found it last, on a class it has met);
// null when the read needs more. Reading it runs no code.
const Value* site_cached_attribute(const Value& object, const ast::Attribute* site);
// `object.name = v` at `site`, as set_attribute stores it.
Result<void> site_set_attribute(const Value& object, const ast::Attribute* site, Value v);
// The function of the class that a call `object.name(...)` at `site` on an instance runs with
// the instance as first argument, when reading the attribute would only bind that function (no
// `__getattribute__` hook, no instance attribute of the name, the name not refused); null
// otherwise.
const Value* site_plain_method(const Value& object, const ast::Attribute* site);
// The function that a call `object.name(...)` at `site` on a class without a metaclass runs
// when reading the attribute would only give that function or bind it to the class: a function
// of the class or a staticmethod's (`with_class` false), a classmethod's (`with_class` true,
// the class going first); null otherwise.
const Value* site_class_method(const Value& object, const ast::Attribute* site, bool& with_class);
// True when a call `object.name(...)` at `site` on an instance extending a builtin value runs
// the method of that value's kind, as the bound method reading the attribute makes would: no
// class entry of the name, no instance attribute of it, not a dunder name.
bool site_body_method(const Value& object, const ast::Attribute* site);

} // namespace quorvane::eval
