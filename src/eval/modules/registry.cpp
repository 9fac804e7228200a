// The table of the 34 importable modules, the import allow-list, and what module values and
// module-function values answer for attribute reads and calls.
#include <array>

#include "eval/exceptions/exception_keywords.hpp"
#include "eval/functions/type_methods.hpp"
#include "eval/internal.hpp"
#include "eval/modules/module.hpp"
#include "eval/modules/modules.hpp"
#include "objects/exception_value.hpp"
#include "objects/name_pair.hpp"
#include "objects/str_object.hpp"
#include "runtime/state.hpp"
#include "text/fill.hpp"
#include "text/value_text.hpp"
#include "tools/resolver.hpp"

namespace quorvane::eval::modules {

namespace {

// Resolves module, member and class names for Python code and runs the functions they lead to.
// module_value turns a table entry into a value carrying its index here, and module_member reads
// that value back, asking the module's constants before its functions. A function found this way
// becomes a value pointing into the module's own table, which function_of turns back into the
// entry for attribute reads and calls. find_module and find_function answer null for an unknown
// name, and attribute reads turn that into a Python AttributeError. Reordering the array changes
// the indexes, which module_of checks against the name.
const std::array<const Module*, 34> MODULES = {
    &ASYNCIO_MODULE,
    &math::MATH_MODULE,
    &cmath::CMATH_MODULE,
    &BISECT_MODULE,
    &CALENDAR_MODULE,
    &ARRAY_MODULE,
    &OPERATOR_MODULE,
    &JSON_MODULE,
    &re::RE_MODULE,
    &datetime::DATETIME_MODULE,
    &STATISTICS_MODULE,
    &collections::COLLECTIONS_MODULE,
    &STRING_MODULE,
    &textwrap::TEXTWRAP_MODULE,
    &base64::BASE64_MODULE,
    &hashlib::HASHLIB_MODULE,
    &HEAPQ_MODULE,
    &itertools::ITERTOOLS_MODULE,
    &functools::FUNCTOOLS_MODULE,
    &TYPING_MODULE,
    &ENUM_MODULE,
    &DATACLASSES_MODULE,
    &decimal::DECIMAL_MODULE,
    &FRACTIONS_MODULE,
    &COPY_MODULE,
    &contextlib::CONTEXTLIB_MODULE,
    &abc::ABC_MODULE,
    &IO_MODULE,
    &SYS_MODULE,
    &random::RANDOM_MODULE,
    &STRUCT_MODULE,
    &FUTURE_MODULE,
    &NUMBERS_MODULE,
    &PPRINT_MODULE,
};

// "collections.abc" is no key of the table: a module value of its own, marked by this index.
constexpr std::uint16_t COLLECTIONS_ABC = 0xffff;
// The name is compared together with the index in module_member. As 0xffff lies far beyond the 34
// slots, module_of can never take this value for a table entry.
constexpr std::string_view COLLECTIONS_ABC_NAME = "collections.abc";

// Scanned from front to back, so the order carries no meaning. A name added here is at once
// accepted by is_abstract_class_name and readable as an attribute of collections.abc.
constexpr std::string_view ABSTRACT_CLASSES[] = {
    "Set",        "Sized",      "Mapping",       "Hashable",       "Iterable",
    "Iterator",   "Callable",   "Sequence",      "KeysView",       "Generator",
    "Container",  "ItemsView",  "Reversible",    "Collection",     "ByteString",
    "MutableSet", "ValuesView", "MappingView",   "MutableMapping", "MutableSequence",
    "Awaitable",  "Coroutine",  "AsyncIterable", "AsyncIterator",  "AsyncGenerator",
};

// A Python AttributeError, so getattr with a default, hasattr and except clauses see it.
EvalError no_attribute(std::string_view module, std::string_view name) {
    return value::raise_new(Exc::AttributeError,
                            fill("module '{}' has no attribute '{}'", module, name));
}

// Tries the index stored in the value first and trusts it only if the entry there has the value's
// name; otherwise it searches by name. Null means that no table entry has the name.
const Module* module_of(const Value& module) {
    const std::uint16_t i = module.aux16();
    if (i < MODULES.size() && MODULES[i]->name == value::name_text(module)) return MODULES[i];
    return find_module(value::name_text(module));
}

// Compares the whole member name, so a class method is found only as "Fraction.from_float", not as
// "from_float". The first match wins.
const Function* find_function(const Module& m, std::string_view name) {
    for (const Function& fn : m.functions) {
        if (fn.names.second == name) return &fn;
    }
    return nullptr;
}

// A function value holds its names either in a heap object or as a pointer to a static pair. The
// views returned point into that storage and must not outlive it.
std::pair<std::string_view, std::string_view> pair_names(const Value& v) {
    if (v.is_object()) {
        const auto* p = v.as<value::NamePairObject>();
        return {p->first, p->second};
    }
    return {v.static_names()->first, v.static_names()->second};
}

} // namespace

const Module* find_module(std::string_view name) {
    for (const Module* m : MODULES) {
        if (m->name == name) return m;
    }
    return nullptr;
}

bool is_known_module(std::string_view name) {
    return find_module(name) != nullptr;
}

// Compares addresses, not names, and the loop has no other end: m must be the very object listed
// in MODULES, not a copy of it.
Value module_value(const Module& m) {
    std::uint16_t index = 0;
    while (MODULES[index] != &m) ++index;
    return Value::static_name(Kind::Module, m.name, index);
}

Value collections_abc_value() {
    return Value::static_name(Kind::Module, COLLECTIONS_ABC_NAME, COLLECTIONS_ABC);
}

bool is_abstract_class_name(std::string_view name) {
    for (std::string_view c : ABSTRACT_CLASSES) {
        if (c == name) return true;
    }
    return false;
}

// Builds a type value from its text, "Sized" giving "collections.abc.Sized". The name is not
// checked here; module_member asks is_abstract_class_name first.
Result<Value> abstract_class_value(std::string_view name) {
    return value::make_str(fill("collections.abc.{}", name), Kind::Type);
}

// Stores only the address of fn.names, so fn must live as long as any value made from it. Entries
// of the static module tables do; a local Function would not.
Value function_value(const Function& fn) {
    return Value::static_pair(Kind::ModuleFunction, &fn.names);
}

const Function* function_of(const Value& v) {
    // The static form points at the names member of a Function, and the cast recovers the whole
    // entry from it. That holds only while names is the first member of Function.
    if (!v.is_object()) return reinterpret_cast<const Function*>(v.static_names());
    // The object form knows just two names, so it is looked up anew, and either the module or the
    // function may be missing.
    auto [module, name] = pair_names(v);
    const Module* m = find_module(module);
    return m ? find_function(*m, name) : nullptr;
}

std::optional<std::string> module_class_name(const Value& module_function) {
    const Function* fn = function_of(module_function);
    if (!fn || fn->instance_type.empty()) return std::nullopt;
    // A dotted instance type such as "_io.StringIO" already names its module and is returned as it
    // stands; a bare one is prefixed with the function's module below.
    if (fn->instance_type.find('.') != std::string_view::npos)
        return std::string(fn->instance_type);
    return fill("{}.{}", fn->names.first, fn->instance_type);
}

std::optional<Value> module_class_value(std::string_view dotted) {
    // Splits at the first dot: "io.StringIO" is looked up in the module "io" with "StringIO" as
    // the rest. Text without a dot, or with an unknown module before it, gives no class.
    const std::size_t dot = dotted.find('.');
    if (dot == std::string_view::npos) return std::nullopt;
    const Module* m = find_module(dotted.substr(0, dot));
    if (!m) return std::nullopt;
    for (const Function& fn : m->functions) {
        // A class is found by the name its values report, or by the one the module offers it
        // by (io.StringIO makes _io.StringIO values).
        if (fn.instance_type == dotted || fn.instance_type == dotted.substr(dot + 1) ||
            (!fn.instance_type.empty() && fn.names.second == dotted.substr(dot + 1)))
            return function_value(fn);
    }
    return std::nullopt;
}

EvalError module_not_found(std::string_view name) {
    return exceptions::import_failure(Exc::ModuleNotFoundError, fill("No module named '{}'", name),
                                      name);
}

Result<Value> module_member(const Value& module, std::string_view name, bool library) {
    const std::string_view module_name = value::name_text(module);
    if (module.aux16() == COLLECTIONS_ABC && module_name == COLLECTIONS_ABC_NAME) {
        if (is_abstract_class_name(name)) return abstract_class_value(name);
        return fail(no_attribute(module_name, name));
    }
    if (name == "__name__") return value::make_str(module_name);
    const Module* m = module_of(module);
    if (!m) return fail(no_attribute(module_name, name));
    if (m == &collections::COLLECTIONS_MODULE && name == "abc") return collections_abc_value();
    // An empty optional from the hook means "not mine" and lets the function search go on, while a
    // failure ends the read. A constant therefore hides a function of the same name.
    if (m->constant) {
        if (auto c = QV_TRY(m->constant(name))) return std::move(*c);
    }
    const Function* fn = find_function(*m, name);
    // A library_only function is found but answered only when the caller passes library; for
    // others the read ends in the same AttributeError as a missing name.
    if (fn && (library || !fn->library_only)) return function_value(*fn);
    return fail(no_attribute(module_name, name));
}

Result<Value> module_function_member(const Value& module_function, std::string_view name) {
    const Function* fn = function_of(module_function);
    if (fn) {
        const std::string_view own = fn->names.second;
        // For a plain name rfind gives npos, and npos + 1 wraps to 0, so the substr below keeps
        // all of "mean", while "Fraction.from_float" becomes "from_float".
        const std::size_t dot = own.rfind('.');
        // A class method ("Fraction.from_float") is qualified by its class, which it is bound to.
        if (name == "__name__" || name == "__qualname__") {
            if (!fn->shown_name.empty()) return value::make_str(fn->shown_name);
            return value::make_str(name == "__name__" ? own.substr(dot + 1) : own);
        }
        if (name == "__module__")
            return value::make_str(fn->shown_module.empty() ? fn->names.first : fn->shown_module);
        const Module* m = find_module(fn->names.first);
        if (name == "__self__" && m && dot != std::string_view::npos)
            return module_member(module_value(*m), own.substr(0, dot));
        // Class attributes and class methods are the module's members "Class.name".
        const std::string composite = fill("{}.{}", own, name);
        // Reading from_float on Fraction asks for "Fraction.from_float", again constants before
        // functions. An unknown module skips both steps.
        if (m && m->constant) {
            if (auto c = QV_TRY(m->constant(composite))) return std::move(*c);
        }
        if (const Function* method = m ? find_function(*m, composite) : nullptr)
            return function_value(*method);
        // The datetime classes are types to CPython, named by module and class.
        if (fn->names.first == "datetime" && !fn->instance_type.empty())
            return fail(EvalError::error(
                error::ErrorKind::AttributeError,
                fill("type object 'datetime.{}' has no attribute '{}'", own, name)));
        // The methods of the values a number class makes, unbound (`Decimal.sqrt`).
        if (own == "Decimal" || own == "Fraction") {
            const Value type = QV_TRY(
                value::make_str(own == "Decimal" ? "decimal.Decimal" : "Fraction", Kind::Type));
            // A failure here is dropped on purpose of the flow: the read goes on to the class
            // methods and the error messages below.
            Result<Value> r = functions::type_method(type, state::current().symbols.intern(name));
            if (r) return r;
        }
        if (auto method = QV_TRY(classes::module_class_method(module_function, name)))
            return std::move(*method);
        if (auto cls = value::class_refusal_name(module_function))
            return fail(
                EvalError::error(error::ErrorKind::AttributeError,
                                 fill("type object '{}' has no attribute '{}'", *cls, name)));
    }
    return fail(EvalError::error(
        error::ErrorKind::AttributeError,
        fill("'{}' object has no attribute '{}'", value::type_name(module_function), name)));
}

Result<Value> call_module_function(const Value& module_function, const Args& args) {
    // Module bodies inspect their arguments: pending tool results are waited for first.
    if (tools::any_pending(args)) [[unlikely]] {
        // Resolved in argument order, positional before keyword, stopping at the first failure.
        // The vectors own the results and must stay alive until the nested call returns, as Args
        // only refers to them.
        std::vector<Value> positional;
        std::vector<Kwarg> keywords;
        for (const Value& v : args.positional) positional.push_back(QV_TRY(tools::resolve(v)));
        for (const Kwarg& k : args.keywords)
            keywords.push_back({k.name, QV_TRY(tools::resolve(k.value))});
        return call_module_function(module_function, {positional, keywords});
    }
    const Function* fn = function_of(module_function);
    // Tells the two misses apart: an unknown module raises ModuleNotFoundError, a known module
    // without that function raises AttributeError.
    if (!fn) {
        auto [module, name] = pair_names(module_function);
        if (!is_known_module(module)) return fail(module_not_found(module));
        return fail(no_attribute(module, name));
    }
    return fn->fn(args);
}

} // namespace quorvane::eval::modules
