// Methods of builtin values: one table per kind from the method's symbol to its function.
#pragma once

#include <atomic>

#include "objects/args.hpp"
#include "objects/error.hpp"

namespace quorvane::eval::functions {

using MethodFn = Result<Value> (*)(const Value& receiver, const Args& args);

namespace detail {
// The method table once built: `names` functions for each kind, the kinds in order.
struct MethodRows {
    const MethodFn* fns;
    std::uint32_t names;
};
extern std::atomic<const MethodRows*> built_rows;
// find_method before the table is built: builds it.
MethodFn find_method_building(Kind kind, Symbol name);
} // namespace detail

// The method `name` of values of `kind`, or null when the kind has none of that name. Inline:
// every call of a builtin value's method looks its function up.
inline MethodFn find_method(Kind kind, Symbol name) {
    if (const detail::MethodRows* rows = detail::built_rows.load(std::memory_order_acquire))
        [[likely]] {
        if (name.id >= rows->names) return nullptr;
        return rows->fns[static_cast<std::size_t>(kind) * rows->names + name.id];
    }
    return detail::find_method_building(kind, name);
}

// has_kind_methods of a value that is no instance.
bool has_kind_methods_of_other(const Value& v);

// Whether a receiver's methods are found by its kind (not functions, instances, classes,
// modules or exceptions, which answer attributes of their own), so a call can skip the bound
// method. Instances and the commonest containers are told at once.
inline bool has_kind_methods(const Value& v) {
    switch (v.kind()) {
    case Kind::Instance: return false;
    case Kind::List:
    case Kind::Dict:
    case Kind::String:
    case Kind::Set:
    case Kind::Tuple: return true;
    default: return has_kind_methods_of_other(v);
    }
}

// Whether `v` is the marker sys.stdout or sys.stderr, the one Type value with stream methods.
bool is_output_stream(const Value& v);

// receiver.name(*args); AttributeError "'{}' object has no attribute '{}'" when there is none.
Result<Value> call_method(const Value& receiver, Symbol name, const Args& args);

} // namespace quorvane::eval::functions
