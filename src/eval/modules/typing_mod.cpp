// typing: the names annotations use (List, Optional, Any, ...) as type markers, their
// subscripts (read through the generic alias writer),
// NamedTuple, TypeVar, cast and the identity decorators.
#include "eval/internal.hpp"
#include "eval/modules/modules.hpp"
#include "objects/exception_value.hpp"
#include "objects/str_object.hpp"
#include "objects/tuple.hpp"
#include "text/fill.hpp"
#include "text/value_text.hpp"

namespace quorvane::eval::modules {

namespace {

constexpr std::string_view MARKERS[] = {
    "Any",
    "List",
    "Dict",
    "Set",
    "FrozenSet",
    "Tuple",
    "Optional",
    "Union",
    "Callable",
    "Iterable",
    "Iterator",
    "Sequence",
    "Mapping",
    "Type",
    "Generic",
    "ClassVar",
    "Protocol",
    "Literal",
    "Final",
    "Deque",
    "DefaultDict",
    "Counter",
    "OrderedDict",
    "ChainMap",
    "MutableMapping",
    "MutableSequence",
    "MutableSet",
    "Generator",
    "Awaitable",
    "Coroutine",
    "AsyncIterator",
    "AsyncIterable",
    "Hashable",
    "Sized",
    "Collection",
    "Container",
    "Reversible",
    "NoReturn",
    "Annotated",
    "TypeAlias",
    "Self",
    "AnyStr",
    "Text",
};

// TypeVar("T", ...): a marker shown as ~T.
Result<Value> typing_typevar(Args args) {
    const std::string_view name = QV_TRY(arg_str("TypeVar", args, 0));
    return value::make_str(fill("~{}", name), Kind::Type);
}

// NewType("UserId", int): a marker shown as __main__.UserId.
Result<Value> typing_newtype(Args args) {
    const std::string_view name = QV_TRY(arg_str("NewType", args, 0));
    return value::make_str(fill("__main__.{}", name), Kind::Type);
}

Result<Value> typing_cast(Args args) {
    QV_TRY(need_arg("cast", args, 0));
    return *QV_TRY(need_arg("cast", args, 1));
}

// overload, final, runtime_checkable, no_type_check: the decorated value itself.
Result<Value> typing_identity(Args args) {
    return *QV_TRY(need_arg("decorator", args, 0));
}

Result<std::optional<Value>> typing_constant(std::string_view name) {
    if (name == "NamedTuple") return QV_TRY(module_class("typing.NamedTuple"));
    if (name == "TYPE_CHECKING") return Value::from_bool(false);
    for (std::string_view m : MARKERS) {
        if (m == name) return QV_TRY(value::make_str(fill("typing.{}", name), Kind::Type));
    }
    return std::nullopt;
}

constexpr Function TYPING_FUNCTIONS[] = {
    {{"typing", "TypeVar"}, typing_typevar},
    {{"typing", "ParamSpec"}, typing_typevar},
    {{"typing", "NewType"}, typing_newtype},
    {{"typing", "cast"}, typing_cast},
    {{"typing", "overload"}, typing_identity},
    {{"typing", "final"}, typing_identity},
    {{"typing", "runtime_checkable"}, typing_identity},
    {{"typing", "no_type_check"}, typing_identity},
};

} // namespace

const Module TYPING_MODULE{"typing", TYPING_FUNCTIONS, typing_constant};

} // namespace quorvane::eval::modules
