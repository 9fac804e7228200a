// The data attributes of builtin values: the parts of numbers, slices and ranges, what a
// function knows of its definition, the receiver and names of methods, and the attributes
// particular exception classes derive from their arguments.
#include "eval/builtins/builtin_attributes.hpp"

#include "eval/classes/base_methods.hpp"
#include "eval/classes/member.hpp"
#include "eval/exceptions/exception_types.hpp"
#include "eval/functions/builtins.hpp"
#include "eval/functions/method_dispatch.hpp"
#include "eval/functions/methods/value_attributes.hpp"
#include "eval/internal.hpp"
#include "eval/modules/module.hpp"
#include "eval/str_symbol.hpp"
#include "objects/bytes_object.hpp"
#include "objects/callable_wrappers.hpp"
#include "objects/descriptor_objects.hpp"
#include "objects/dict_body.hpp"
#include "objects/exception_value.hpp"
#include "objects/function_object.hpp"
#include "objects/name_pair.hpp"
#include "objects/number_objects.hpp"
#include "objects/range_slice.hpp"
#include "objects/str_object.hpp"
#include "objects/tuple.hpp"
#include "runtime/charged_text.hpp"
#include "runtime/state.hpp"
#include "text/fill.hpp"
#include "text/value_text.hpp"
#include "types/types.hpp"

namespace quorvane::eval::builtins {

namespace {

using Found = Result<std::optional<Value>>;

// A bool becomes a plain int, so `True.real` is 1 and not True. Int and BigInt values are returned
// as they are.
Value int_part(const Value& v) {
    return v.is(Kind::Bool) ? Value::from_int(v.bool_value()) : v;
}

// Integers answer as fractions over 1 and as complex numbers with a zero imaginary part. Floats
// have no numerator or denominator here, so those names fall through to the empty result.
Found number_attribute(const Value& v, std::string_view name) {
    switch (v.kind()) {
    case Kind::Bool:
    case Kind::Int:
    case Kind::BigInt:
        if (name == "real" || name == "numerator") return int_part(v);
        if (name == "imag") return Value::from_int(0);
        if (name == "denominator") return Value::from_int(1);
        break;
    case Kind::Float:
        if (name == "real") return v;
        if (name == "imag") return Value::from_float(0.0);
        break;
    case Kind::Complex: {
        const auto* c = v.as<value::ComplexObject>();
        if (name == "real") return Value::from_float(c->real);
        if (name == "imag") return Value::from_float(c->imag);
        break;
    }
    default: break;
    }
    return std::nullopt;
}

// Any kind other than Slice is read as a RangeObject, so callers must pass one of these two. A
// slice hands back the values it stores, while a range has its bounds produced by range_bound,
// with index 0 for start, 1 for stop and 2 for step.
Found bounds_attribute(const Value& v, std::string_view name) {
    if (v.is(Kind::Slice)) {
        const auto* s = v.as<value::SliceObject>();
        if (name == "start") return s->start;
        if (name == "stop") return s->stop;
        if (name == "step") return s->step;
    } else {
        const auto* r = v.as<value::RangeObject>();
        if (name == "start") return types::range_bound(*r, 0);
        if (name == "stop") return types::range_bound(*r, 1);
        if (name == "step") return types::range_bound(*r, 2);
    }
    return std::nullopt;
}

Found function_attribute(const Value& v, std::string_view name) {
    auto* fn = v.as<value::FunctionObject>();
    // The empty function value marks a builtin method known by its name alone, with the function
    // itself as receiver. method_attribute relies on that emptiness to tell such methods from
    // those wrapping a callable.
    if (name == "__get__") return value::make_bound_method(v, Value(), "__get__");
    if (name == "__defaults__") {
        // A function without positional defaults gives None rather than an empty tuple.
        if (fn->defaults.empty()) return Value();
        return value::make_tuple(std::span<const Value>(fn->defaults));
    }
    // The dict the calls read, as CPython's: a change made through it is seen by the next call.
    if (name == "__kwdefaults__") return fn->kw_defaults.is(Kind::Dict) ? fn->kw_defaults : Value();
    if (name == "__annotations__") {
        // The dict is made on the first read and kept in the function, so that later reads give
        // the same dict and entries added through it are not lost.
        if (fn->annotations.is_none()) fn->annotations = QV_TRY(value::make_dict());
        return fn->annotations;
    }
    return std::nullopt;
}

// The binary operators Fraction defines through _operator_fallbacks: CPython's are the forward
// and reverse functions made inside it, named after the operator.
constexpr std::string_view FRACTION_FALLBACKS[] = {"add",      "sub", "mul",   "truediv",
                                                   "floordiv", "mod", "divmod"};

// The __qualname__ of the builtin method `method` of the type named `type`: the type's own
// qualified name (without its module) and the method's, or the name of the function the
// library defines it as inside another.
std::string builtin_method_qualname(std::string_view type, std::string_view method) {
    // Cuts the module off at the last dot: "decimal.Decimal" becomes "Decimal".
    if (const std::size_t dot = type.rfind('.'); dot != std::string_view::npos)
        type.remove_prefix(dot + 1);
    if (type == "Fraction" && method.starts_with("__") && method.ends_with("__")) {
        // For "__radd__" the length is 8, so substr(2, 4) gives "radd"; dropping the `r` leaves
        // "add", which is in the table, and the name is the reverse one. "__add__" gives the
        // forward one. No operator in the table starts with `r`, so the prefix is unambiguous.
        // "__repr__" is cut to "epr", matches nothing and is named "Fraction.__repr__".
        std::string_view op = method.substr(2, method.size() - 4);
        const bool reverse = op.starts_with('r');
        if (reverse) op.remove_prefix(1);
        for (std::string_view fallback : FRACTION_FALLBACKS)
            if (op == fallback)
                return reverse ? "Fraction._operator_fallbacks.<locals>.reverse"
                               : "Fraction._operator_fallbacks.<locals>.forward";
    }
    return fill("{}.{}", type, method);
}

// Three sorts of method are told apart by `function`: a user function or lambda, some other
// callable, and an empty value for builtin methods, which have only a name. Each of the first two
// branches returns in every case, so the code after them deals with builtin methods alone.
Found method_attribute(const Value& v, std::string_view name) {
    const auto* m = v.as<value::BoundMethodObject>();
    if (name == "__self__") return m->receiver;
    if (m->function.is(Kind::Function) || m->function.is(Kind::Lambda)) {
        const auto* fn = m->function.as<value::FunctionObject>();
        if (name == "__func__") return m->function;
        if (name == "__name__") return value::make_str(state::current().symbols.text(fn->name));
        if (name == "__qualname__") return value::make_str(fn->qualname);
        // Names and doc come from fields of the function, ahead of its attribute dict, so an entry
        // of the same name there does not hide them.
        if (name == "__doc__") return fn->doc;
        // Everything else a method reads from its function.
        if (const Value* a = fn->attrs.find(state::current().symbols.intern(name))) return *a;
        // What remains, such as __defaults__, is answered as if read from the function.
        return function_attribute(m->function, name);
    }
    if (!m->function.is_none()) {
        // A method of any other callable reads its names from it, as CPython's do.
        if (name == "__func__") return m->function;
        if (name == "__name__" || name == "__qualname__" || name == "__doc__" ||
            name == "__module__")
            return get_attribute(m->function, state::current().symbols.intern(name));
        return std::nullopt;
    }
    if (m->receiver.is(Kind::LruCache) && m->method == "cache_parameters") {
        // CPython's is a lambda that lru_cache, or its decorating function, sets on the wrapper.
        if (name == "__name__") return value::make_str("<lambda>");
        // `@lru_cache(maxsize=8)` builds the wrapper inside decorating_function, which adds a
        // level to the name; a bare `@lru_cache` does not.
        if (name == "__qualname__")
            return value::make_str(m->receiver.as<value::LruCacheObject>()->decorated
                                       ? "lru_cache.<locals>.decorating_function.<locals>.<lambda>"
                                       : "lru_cache.<locals>.<lambda>");
    }
    if (name == "__name__") return value::make_str(m->method);
    // A slot wrapper read from a class is named after the type defining it (`object.__init__`);
    // a method-wrapper after the type of what it is bound to (`type.__call__`).
    if (name == "__qualname__") {
        // The order of these checks matters: the general case at the end would name the method
        // after the receiver's type, so the more particular owners have to be tried first.
        if (const auto owner = value::slot_owner_of_class(*m))
            return value::make_str(fill("{}.{}", *owner, m->method));
        // Methods that exception classes share are named after BaseException, whichever class they
        // were read from.
        if (m->receiver.is(Kind::ExceptionType) && classes::is_exception_base_method(m->method))
            return value::make_str(fill("BaseException.{}", m->method));
        // Unlike the shared methods, __new__ is named after the class it was read from, with the
        // module cut off: "json.decoder.JSONDecodeError" gives "JSONDecodeError.__new__".
        if (m->receiver.is(Kind::ExceptionType) && m->method == "__new__")
            return value::make_str(
                builtin_method_qualname(value::name_text(m->receiver), "__new__"));
        return value::make_str(builtin_method_qualname(m->method == "__call__"
                                                           ? value::type_name(m->receiver)
                                                           : value::python_type_name(m->receiver),
                                                       m->method));
    }
    return std::nullopt;
}

Found type_method_attribute(const Value& v, std::string_view name) {
    // The two names live either in a heap object or in the value's static names. Both branches
    // give views that borrow the text, so `v` must outlive them.
    const auto [type, method] =
        v.is_object()
            ? std::pair<std::string_view, std::string_view>(v.as<value::NamePairObject>()->first,
                                                            v.as<value::NamePairObject>()->second)
            : std::pair(v.static_names()->first, v.static_names()->second);
    if (name == "__name__") return value::make_str(method);
    // The qualified name uses the type that defines the method, which may differ from the type it
    // was read from; __self__ below keeps the latter.
    if (name == "__qualname__")
        return value::make_str(builtin_method_qualname(value::defining_type(type, method), method));
    // A class method is bound to its type, a static method (maketrans) to nothing.
    if (name == "__self__" && value::is_type_bound_method(method)) {
        if (method == "maketrans") return Value();
        // The name is tried as a builtin first, and only a dotted one is then looked up as a
        // module's class. When neither applies, the attribute counts as absent.
        if (Value cls = functions::builtin_value(type); !cls.is_none()) return cls;
        if (type.find('.') != std::string_view::npos) return modules::module_class_value(type);
    }
    return std::nullopt;
}

// The argument at `i`, or None.
Value arg_at(const Value& args, std::size_t i) {
    const auto items = value::tuple_items(args);
    return i < items.size() ? items[i] : Value();
}

// Attributes CPython derives from the arguments of SystemExit and StopIteration.
Found exception_attribute(const Value& v, std::string_view name) {
    const auto* e = value::exception_object(v);
    if (name == "__traceback__") return Value();
    // Only an exception with no stored group is answered here, with an empty tuple; otherwise the
    // name falls through to the empty result.
    if (name == "exceptions" && e->exceptions.is_none()) return value::make_tuple({});
    const std::size_t n = value::tuple_items(e->args).size();
    const Exc kind = value::builtin_kind(*e);
    if (name == "code" && exc_derives(kind, Exc::SystemExit)) {
        if (n == 0) return Value();
        // One argument is given as itself and several as the whole tuple: `SystemExit(3).code` is
        // 3 and `SystemExit(1, 2).code` is (1, 2).
        return n == 1 ? arg_at(e->args, 0) : e->args;
    }
    // Only the first argument counts, so `StopIteration(1, 2).value` is 1, and without arguments
    // it is None.
    if (name == "value" &&
        (exc_derives(kind, Exc::StopIteration) || exc_derives(kind, Exc::StopAsyncIteration)))
        return arg_at(e->args, 0);
    return std::nullopt;
}

} // namespace

// Picks the handler by kind. An empty optional means that there is no such attribute, which
// callers must keep apart from an attribute whose value is None and from a failed read.
Found builtin_data_attribute(const Value& v, Symbol name) {
    // A lambda, so that the symbol's text is looked up only for kinds that need it.
    auto text = [name] { return state::current().symbols.text(name); };
    switch (v.kind()) {
    case Kind::Bool:
    case Kind::Int:
    case Kind::BigInt:
    case Kind::Float:
    case Kind::Complex: return number_attribute(v, text());
    case Kind::Slice:
    case Kind::Range: return bounds_attribute(v, text());
    case Kind::Function:
    case Kind::Lambda: return function_attribute(v, text());
    case Kind::BoundMethod: return method_attribute(v, text());
    case Kind::BuiltinTypeMethod: return type_method_attribute(v, text());
    case Kind::Exception: return exception_attribute(v, text());
    case Kind::Fraction:
    case Kind::Decimal: return functions::methods::rational_attribute(v, text());
    case Kind::Date:
    case Kind::Time:
    case Kind::DateTime:
    case Kind::TimeDelta:
    case Kind::TimeZone: return functions::methods::datetime_attribute(v, text());
    case Kind::Deque:
    case Kind::DefaultDict:
    case Kind::ChainMap:
    case Kind::StringIO:
    case Kind::Array: return functions::methods::container_attribute(v, text());
    case Kind::HashDigest: return functions::methods::hash_digest_attribute(v, text());
    case Kind::MemoryView: return functions::methods::memoryview_attribute(v, text());
    case Kind::Type:
        // The type of a module's values ("_hashlib.HASH") names its module.
        if (text() == "__module__") {
            const std::string_view name = value::name_text(v);
            // In "_hashlib.HASH" the last dot is at 8, so the module is the first 8 characters,
            // "_hashlib". A name without a dot belongs to builtins.
            const std::size_t dot = name.rfind('.');
            return value::make_str(dot == name.npos ? "builtins" : name.substr(0, dot));
        }
        return std::nullopt;
    case Kind::BuiltinName:
    case Kind::ExceptionType:
        if (text() == "__module__") {
            // A module's exception class ("json.decoder.JSONDecodeError") names its module.
            const std::string_view name = value::name_text(v);
            // Only exception types are searched for a dot; a builtin name is given `npos` outright
            // and so reports "builtins".
            const std::size_t dot = v.is(Kind::ExceptionType) ? name.rfind('.') : name.npos;
            return value::make_str(dot == name.npos ? "builtins" : name.substr(0, dot));
        }
        return std::nullopt;
    default: return std::nullopt;
    }
}

namespace {

// The shown name of a module's class that CPython writes in C ("decimal.Decimal",
// "_io.StringIO"), whose attributes cannot be set; empty for other values.
Result<std::string> immutable_class_name(const Value& object) {
    // The empty string is the normal "not immutable" answer, and an error comes back only when
    // making the repr fails.
    if (!object.is(Kind::ModuleFunction) || !modules::module_class_name(object)) return {};
    std::string shown = QV_TRY(value::repr(object));
    constexpr std::string_view OPEN = "<class '", CLOSE = "'>";
    if (!shown.starts_with(OPEN) || !shown.ends_with(CLOSE)) return {};
    // "<class 'decimal.Decimal'>" has 25 characters; taking off the 8 of OPEN and the 2 of CLOSE
    // leaves the 15 of "decimal.Decimal".
    shown = shown.substr(OPEN.size(), shown.size() - OPEN.size() - CLOSE.size());
    // A view into `shown`, which must therefore stay unchanged while `module` is in use.
    const std::string_view module = std::string_view(shown).substr(0, shown.rfind('.'));
    // Most entries cover a whole module, but collections is matched by full class name because it
    // also holds classes written in Python, such as Counter, whose attributes can be set.
    if (module == "decimal" || module == "datetime" || module == "_io" || module == "array" ||
        shown == "collections.deque" || shown == "collections.OrderedDict" ||
        shown == "collections.defaultdict")
        return shown;
    return {};
}

} // namespace

// Chooses the error for an attribute write that was turned down, and never performs a write. The
// checks run from the most particular to the most general, and an error met while looking
// something up is returned in place of the refusal.
EvalError attribute_write_refusal(const Value& object, Symbol name) {
    if (classes::is_member(object)) return classes::member_write_refusal(object, name);
    const std::string_view text = state::current().symbols.text(name);
    auto immutable = immutable_class_name(object);
    if (!immutable) return std::move(immutable).error();
    if (!immutable->empty())
        return value::raise_new(
            Exc::TypeError,
            fill("cannot set '{}' attribute of immutable type '{}'", text, *immutable));
    const std::string_view type = value::type_name(object);
    auto attribute_error = [](std::string message) {
        return value::raise_new(Exc::AttributeError, std::move(message));
    };
    // Builtin types such as `int` refuse with TypeError; a builtin name that is not a type goes on
    // to the AttributeError cases.
    if (object.is(Kind::BuiltinName) && value::is_builtin_type_name(value::name_text(object)))
        return value::raise_new(Exc::TypeError,
                                fill("cannot set '{}' attribute of immutable type '{}'", text,
                                     value::name_text(object)));
    // The attribute is read only to learn whether it exists. One whose value is None still counts,
    // since the optional is then filled.
    auto found = builtin_data_attribute(object, name);
    if (!found) return std::move(found).error();
    if (*found) {
        switch (object.kind()) {
        case Kind::Complex:
        case Kind::Slice:
        case Kind::Range:
        case Kind::TimeDelta: return attribute_error("readonly attribute");
        default:
            // Writing `(1).real` gives "attribute 'real' of 'int' objects is not writable".
            return attribute_error(
                fill("attribute '{}' of '{}' objects is not writable", text, type));
        }
    }
    // A method name is refused as read-only, so `[].append = 1` is told apart from a name that a
    // list does not have at all.
    if (functions::find_method(object.kind(), name))
        return attribute_error(fill("'{}' object attribute '{}' is read-only", type, text));
    return attribute_error(fill("'{}' object has no attribute '{}'", type, text));
}

// An empty optional means that the name is not one of the fields handled here, leaving the caller
// to decide. A filled one holds the outcome of the write, either success or the error to raise.
// `fn_value` must hold a function object.
std::optional<Result<void>> set_function_field(const Value& fn_value, Symbol name, const Value& v) {
    auto* fn = fn_value.as<value::FunctionObject>();
    const std::string_view text = state::current().symbols.text(name);
    auto must_be = [&](std::string_view what) -> Result<void> {
        return value::raise_error(Exc::TypeError,
                                  fill("{} must be set to a {} object", text, what));
    };
    if (text == "__name__" || text == "__qualname__") {
        if (!v.is(Kind::String)) return must_be("string");
        // The qualified name is kept as text, and storing it through set_charged_text can fail, so
        // that result is passed on. The plain name is kept as a symbol.
        if (text == "__qualname__")
            return value::set_charged_text(fn, fn->qualname, value::str_view(v));
        fn->name = str_symbol(v);
        return Result<void>{};
    }
    if (text == "__doc__") {
        fn->doc = v;
        return Result<void>{};
    }
    if (text == "__defaults__") {
        if (!v.is_none() && !v.is(Kind::Tuple)) return must_be("tuple");
        // None and an empty tuple both leave this vector empty, which function_attribute reads
        // back as None. The kind of `v` was checked above, so a refused value leaves the old
        // defaults in place.
        std::vector<Value> defaults;
        if (!v.is_none()) {
            const auto items = value::tuple_items(v);
            defaults.assign(items.begin(), items.end());
        }
        fn->defaults = std::move(defaults);
        return Result<void>{};
    }
    if (text == "__kwdefaults__") {
        if (!v.is_none() && !v.is(Kind::Dict)) return must_be("dict");
        // None may be stored as it stands, because function_attribute tests for a dict and
        // otherwise answers None.
        fn->kw_defaults = v;
        return Result<void>{};
    }
    return std::nullopt;
}

} // namespace quorvane::eval::builtins
