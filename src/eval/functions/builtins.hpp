// The builtin functions, in one table; a `BuiltinName` value carries its entry's index (in
// aux16), so a call dispatches by index, never by comparing names.
#pragma once

#include <span>
#include <string_view>

#include "objects/args.hpp"
#include "objects/error.hpp"

namespace quorvane {
class SharedSymbols;
}
namespace quorvane::state {
class InterpreterState;
}

namespace quorvane::eval::functions {

using BuiltinFn = Result<Value> (*)(const Args& args);

struct Builtin {
    std::string_view name;
    BuiltinFn fn;
};

std::span<const Builtin> builtin_table();

// len() and isinstance(), which the call node answers itself where that runs no code: len()
// of the builtin kinds that keep their size, isinstance() of an instance of the class itself or
// of a subclass of a plain class.
Result<Value> b_len(const Args& args);
Result<Value> b_isinstance(const Args& args);
// Whether the class `sub` has `cls`, a user class of no metaclass that is no protocol, on its
// MRO: no hook of `cls` takes part in checks against it, so such a class is its subclass at
// once.
bool plain_class_check(const Value& sub, const Value& cls);
Result<Value> call_builtin(const Value& builtin, const Args& args);
// type.__instancecheck__(cls, v), or type.__subclasscheck__ when `subclass`: the check by the
// bases alone, which a metaclass's own hook may call without reaching itself again.
Result<Value> type_instance_check(const Value& cls, const Value& v, bool subclass);

namespace detail {
// The table's entries, read by builtin_function in line.
extern const std::span<const Builtin> BUILTIN_ENTRIES;
} // namespace detail

// The function of a BuiltinName value that names its table entry's own text, for a call that
// has its arguments resolved already (no pending tool result); null for any other value. A
// builtin's value names the table's own text: its pointer answers without comparing.
inline BuiltinFn builtin_function(const Value& builtin) {
    const std::uint16_t i = builtin.aux16();
    const std::span<const Builtin> entries = detail::BUILTIN_ENTRIES;
    if (i < entries.size() && !builtin.is_object() &&
        builtin.static_text() == entries[i].name.data())
        return entries[i].fn;
    return nullptr;
}
// The BuiltinName value of a builtin by name (for `type()` of builtin kinds); None if none.
Value builtin_value(std::string_view name);
// A class for isinstance and issubclass: a user class, a builtin type or a builtin exception
// class.
bool is_class_value(const Value& v);

// The process-wide symbols of the builtin names, the base of every interpreter's table.
const SharedSymbols& builtin_symbols();
// Points the state at the shared table of what names mean when no variable has them (the
// builtins, the builtin exception classes, Ellipsis and NotImplemented) and sets the
// evaluator's hooks. The state's symbols must be based on `builtin_symbols()`.
void install_builtin_names(state::InterpreterState& s);

} // namespace quorvane::eval::functions
