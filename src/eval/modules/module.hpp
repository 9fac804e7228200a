// The importable modules: a fixed table of records, one per module, each listing its functions
// and answering its constants. A `Module` value carries its module's index in the table; a
// `ModuleFunction` value points at the function's entry, so a call dispatches without looking
// a name up.
#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "objects/args.hpp"
#include "objects/error.hpp"

namespace quorvane::eval::modules {

using ModuleFn = Result<Value> (*)(const Args& args);

// One function (or class) of a module. `names` comes first: a ModuleFunction value points at
// it, and the entry is found from that pointer.
struct Function {
    value::StaticNames names; // module name, function name
    ModuleFn fn;
    // For a class: the builtin class name of the values it makes ("Decimal", "deque"), for
    // isinstance.
    std::string_view instance_type = {};
    // A helper of the library sources: they import it, scripts never see it.
    bool library_only = false;
    // The `__module__` and `__name__` CPython's function has where they are not the module
    // offering it and the name it is offered by (hashlib's constructors come from "_hashlib").
    std::string_view shown_module = {};
    std::string_view shown_name = {};
};

struct Module {
    std::string_view name;
    std::span<const Function> functions;
    // A freshly built value for a constant of the module, or nothing (null: no constants).
    Result<std::optional<Value>> (*constant)(std::string_view name) = nullptr;
};

// The module of that exact name, or null: the import allow-list.
const Module* find_module(std::string_view name);
bool is_known_module(std::string_view name);
// The `Module` value of a known module.
Value module_value(const Module& m);
// The ModuleFunction value of an entry.
Value function_value(const Function& fn);
// The entry a ModuleFunction value stands for, or null.
const Function* function_of(const Value& module_function);

// ModuleNotFoundError "No module named '{}'", raised.
EvalError module_not_found(std::string_view name);

// `module.name`: its constant, else its function, else AttributeError "module '{}' has no
// attribute '{}'". The pseudo-module "collections.abc" serves its abstract classes. The
// library-only helpers are members only to `from module import name` in a library source.
Result<Value> module_member(const Value& module, std::string_view name, bool library = false);
// `Class.method` of a module class read as an attribute (`itertools.chain.from_iterable`):
// the ModuleFunction implementing it, or AttributeError.
Result<Value> module_function_member(const Value& module_function, std::string_view name);

// The dotted name of the class a ModuleFunction value stands for ("datetime.date",
// "collections.deque"), or nothing for a plain function.
std::optional<std::string> module_class_name(const Value& module_function);
// The ModuleFunction value of the module class of that dotted name, or nothing.
std::optional<Value> module_class_value(std::string_view dotted);

// The attributes of match and pattern values of re: their data, or their methods bound to
// them; nothing for another name.
namespace re {
Result<std::optional<Value>> re_attribute(const Value& v, std::string_view name);
}

// A call of a ModuleFunction value.
Result<Value> call_module_function(const Value& module_function, const Args& args);

} // namespace quorvane::eval::modules
