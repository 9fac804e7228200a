// Slots of user classes' instances. An instance's attribute map keeps its slot values beside
// its __dict__ entries; what tells them apart is the class: a slot is a name of the __slots__
// of the instance's class or of a class on its MRO, and it is no entry of the instance's
// vars() dict. "__weakref__" among the __slots__ makes no slot but the getset descriptor of
// the instances' weak references (a member of that name), of which the sandbox has none.
#pragma once

#include "runtime/symbol.hpp"

namespace quorvane::value {

struct ClassObject;
struct PropertyObject;

bool is_slot_name(const ClassObject& c, Symbol name);
bool is_weakref_member(const PropertyObject& p);

} // namespace quorvane::value
