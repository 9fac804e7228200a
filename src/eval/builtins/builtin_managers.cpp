/*
 * Recognises a manager by looking its class up in a small table, then passes the instance to the
 * decimal function that enters or exits it. Nothing is kept here between the two calls.
 */
#include "eval/builtins/builtin_managers.hpp"

#include "eval/modules/decimal/decimal_contexts.hpp"
#include "objects/class_object.hpp"
#include "objects/exception_value.hpp"
#include "runtime/state.hpp"
#include "runtime/symbol_names.hpp"
#include "text/fill.hpp"

namespace quorvane::eval::builtins {

namespace {

enum class Manager : std::uint8_t { None, LocalContext };

struct Marker {
    std::string_view module;
    std::string_view name;
    Manager kind;
};

// A new row with a new kind also needs its case in builtin_manager_method.
constexpr Marker MARKERS[] = {
    {"decimal", "ContextManager", Manager::LocalContext},
};

// Compares the instance's own class, not its bases: a subclass with another name or module gives
// None.
Manager manager_kind(const Value& v) {
    if (!v.is(Kind::Instance)) return Manager::None;
    const auto& c = *v.as<value::InstanceObject>()->cls.as<value::ClassObject>();
    for (const Marker& m : MARKERS) {
        if (c.name == m.name && c.module == m.module) return m.kind;
    }
    return Manager::None;
}

} // namespace

bool is_builtin_manager(const Value& v) {
    return manager_kind(v) != Manager::None;
}

// The manager must be an Instance, as the error path reads its class unchecked. The arguments, an
// exception passed to __exit__ included, are ignored.
Result<Value> builtin_manager_method(const Value& manager, Symbol name, std::span<const Value>) {
    if (name != SYM___enter__ && name != SYM___exit__) {
        const auto& c = *manager.as<value::InstanceObject>()->cls.as<value::ClassObject>();
        return value::raise_error(
            Exc::AttributeError,
            fill("'{}' object has no attribute '{}'", c.name, state::current().symbols.text(name)));
    }
    switch (manager_kind(manager)) {
    case Manager::LocalContext:
        return name == SYM___enter__ ? modules::decimal::enter_local_context(manager)
                                     : modules::decimal::exit_local_context(manager);
    case Manager::None: break;
    }
    return Value();
}

} // namespace quorvane::eval::builtins
