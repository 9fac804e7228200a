// typing: the names annotated code imports, as type values named "typing.X" that check
// nothing (NamedTuple is a class of the class runtime); subscripting one gives another type
// value whose name shows the arguments as CPython prints them (typing.Dict[str, int]); cast,
// TypeVar, NewType and the identity decorators. The
// introspection functions (get_args, get_type_hints) are not offered: subscriptions keep no
// arguments to answer them with.
#include "eval/internal.hpp"
#include "eval/modules/modules.hpp"
#include "exception_value.hpp"
#include "fill.hpp"
#include "list_body.hpp"
#include "records.hpp"
#include "str_object.hpp"
#include "tuple.hpp"
#include "value_text.hpp"

namespace quorvane::eval::modules {

namespace {

constexpr std::string_view TYPING_NAMES[] = {
    "Any",         "Set",        "List",        "Dict",           "Type",
    "Self",        "Union",      "Tuple",       "Sized",          "Final",
    "Never",       "Mapping",    "Literal",     "Generic",        "Optional",
    "Iterable",    "Iterator",   "Callable",    "Sequence",       "Hashable",
    "ClassVar",    "NoReturn",   "Protocol",    "FrozenSet",      "Generator",
    "Container",   "Annotated",  "TypeAlias",   "TypeGuard",      "TypedDict",
    "Collection",  "NamedTuple", "Concatenate", "MutableMapping", "MutableSequence",
    "DefaultDict", "Deque",      "Counter",     "OrderedDict",    "ChainMap",
    "AbstractSet", "Reversible",
};

Result<std::optional<Value>> typing_constant(std::string_view name) {
    if (name == "TYPE_CHECKING") return Value::from_bool(false);
    if (name == "NamedTuple") return QV_TRY(module_class("typing.NamedTuple"));
    for (std::string_view n : TYPING_NAMES) {
        if (n == name) return value::make_str(fill("typing.{}", name), Kind::Type);
    }
    return std::nullopt;
}

std::string_view first_name(Args args) {
    if (!args.positional.empty() && args.positional[0].is(Kind::String))
        return value::name_text(args.positional[0]);
    return "anon";
}

Result<Value> cast(Args args) {
    if (args.positional.size() < 2)
        return value::raise_error("TypeError", "cast() requires 2 arguments");
    return args.positional[1];
}

Result<Value> type_var(Args args) {
    return value::make_str(fill("~{}", first_name(args)), Kind::Type);
}

Result<Value> new_type(Args args) {
    return value::make_str(fill("__main__.{}", first_name(args)), Kind::Type);
}

// overload, final, runtime_checkable, no_type_check: the decorated value itself.
Result<Value> identity(Args args) {
    return *QV_TRY(need_arg("decorator", args, 0));
}

constexpr Function TYPING_FUNCTIONS[] = {
    {{"typing", "cast"}, cast},
    {{"typing", "overload"}, identity},
    {{"typing", "final"}, identity},
    {{"typing", "runtime_checkable"}, identity},
    {{"typing", "no_type_check"}, identity},
    {{"typing", "TypeVar"}, type_var},
    {{"typing", "ParamSpec"}, type_var},
    {{"typing", "NewType"}, new_type},
};

} // namespace

const Module TYPING_MODULE{"typing", TYPING_FUNCTIONS, typing_constant};

} // namespace quorvane::eval::modules
