// Reading, binding and unbinding names by their resolved storage (NameRef): a local is an
// array index, a global a lookup by symbol id; nothing hashes a string.
#pragma once

#include <cstdint>

#include "eval/frame.hpp"
#include "objects/error.hpp"

namespace quorvane::eval {

Result<Value> load_name(Frame& f, Symbol name, NameRef ref);
Result<void> store_name(Frame& f, Symbol name, NameRef ref, Value v);
Result<void> delete_name(Frame& f, Symbol name, NameRef ref);
// Where a bound name's value is kept (a local slot, a cell, a module variable), for a statement
// that changes the value there; null for a name unbound or of a class namespace.
Value* name_place(Frame& f, Symbol name, NameRef ref);
// Assignment targets may not bind the builtins that stand in for tools, nor the run's tools:
// SecurityError "cannot assign to name '{}': doing this would erase the existing tool".
Result<void> check_assignable(Frame& f, Symbol name);
// The builtins no assignment may bind: a flag per predefined symbol id.
extern const bool* const PROTECTED_NAMES;
extern const std::uint32_t PREDEFINED_NAME_COUNT;
inline bool is_protected_name(Symbol name) {
    return name.id < PREDEFINED_NAME_COUNT && PROTECTED_NAMES[name.id];
}
// The storage of a binding that is no Name node (def, except-as) in the frame's scope.
NameRef binding_ref(const Frame& f, Symbol name);

// A variable of the module namespace `globals`, then what the name means when it is none
// (builtins, exception classes); NameError "name '{}' is not defined" when nothing.
Result<Value> load_global(state::InterpreterState& s, const state::Variables& globals, Symbol name);
// The `__name__` of the frame's module ("__main__" for the script).
std::string_view module_name(const Frame& f);
// The same as a str, the module's own value of __name__ where it has one.
Result<Value> module_name_value(const Frame& f);

} // namespace quorvane::eval
