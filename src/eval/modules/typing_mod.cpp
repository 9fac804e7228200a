// typing: the names annotations use (List, Optional, Any, ...) as type markers, their
// subscripts (also of builtin types and collections.abc: `list[int]`, `Mapping[str, int]`),
// NamedTuple, TypeVar, cast and the identity decorators.
#include "eval/internal.hpp"
#include "eval/modules/modules.hpp"
#include "exception_value.hpp"
#include "fill.hpp"
#include "str_object.hpp"
#include "tuple.hpp"
#include "value_text.hpp"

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
    {{"typing", "cast"}, typing_cast},
    {{"typing", "overload"}, typing_identity},
    {{"typing", "final"}, typing_identity},
    {{"typing", "runtime_checkable"}, typing_identity},
    {{"typing", "no_type_check"}, typing_identity},
};

bool is_generic_type(const Value& v) {
    if (v.is(Kind::Type)) {
        const std::string_view name = value::name_text(v);
        return name.starts_with("typing.") || name.starts_with("collections.abc.") ||
               name == "dataclasses.InitVar";
    }
    if (!v.is(Kind::BuiltinName)) return false;
    const std::string_view name = value::name_text(v);
    for (std::string_view t : {"list", "dict", "set", "frozenset", "tuple", "type"}) {
        if (name == t) return true;
    }
    return false;
}

} // namespace

const Module TYPING_MODULE{"typing", TYPING_FUNCTIONS, typing_constant};

Result<std::optional<Value>> generic_alias(const Value& type, const Value& key) {
    if (!is_generic_type(type)) return std::nullopt;
    std::string text = fill("{}[", value::name_text(type));
    auto add = [&](const Value& arg) -> Result<void> {
        if (arg.is(Kind::Type) || arg.is(Kind::BuiltinName) || arg.is(Kind::ExceptionType))
            text += value::name_text(arg);
        else if (arg.is(Kind::Class))
            text += arg.as<value::ClassObject>()->name;
        else
            text += QV_TRY(value::repr(arg));
        return {};
    };
    if (key.is(Kind::Tuple)) {
        const auto items = value::tuple_items(key);
        for (std::size_t i = 0; i < items.size(); ++i) {
            if (i) text += ", ";
            QV_TRY(add(items[i]));
        }
    } else {
        QV_TRY(add(key));
    }
    text += ']';
    return QV_TRY(value::make_str(text, Kind::Type));
}

} // namespace quorvane::eval::modules
