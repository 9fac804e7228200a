// The attribute maps that count their holds on counted names (see SymbolTable): those of
// instances, classes and functions, a class's own name and the names its record keeps. An object
// that took a counted name is flagged, so freeing an object of no such name costs nothing.
#pragma once

#include <cstddef>

#include "runtime/symbol.hpp"

namespace quorvane::value {

struct Object;
struct ClassObject;
class AttrMap;

// An entry of `name` was added to the map of `owner`, an object of the running interpreter.
void hold_counted_name(Object& owner, Symbol name);
// The entry of `name` left the map of `owner`.
void release_counted_name(Object& owner, Symbol name);
// The class record `owner` keeps `name` outside its namespace: a counted name is held until the
// class is freed.
void hold_class_record_name(ClassObject& owner, Symbol name);
// The map of `owner` no longer holds its counted names: before it is emptied or freed.
void release_counted_names(Object& owner);
// Removes the last `n` entries of `map`, the attribute map of `owner`, releasing their names as
// release_counted_names would: a dropped object's map freed a piece at a time.
void drop_counted_entries(Object& owner, AttrMap& map, std::size_t n);

} // namespace quorvane::value
