// Builtin generic aliases: `list[int]`, `dict[str, int]`, `tuple[int, ...]`. An alias is a
// `Type` value named by its full text; called, it builds a value of its origin type.
#include "eval/generic_alias.hpp"

#include "eval/modules/module.hpp"
#include "objects/class_object.hpp"
#include "objects/exception_value.hpp"
#include "objects/list_body.hpp"
#include "objects/str_object.hpp"
#include "objects/tuple.hpp"
#include "runtime/stack.hpp"
#include "text/fill.hpp"
#include "text/value_text.hpp"

namespace quorvane::eval {

namespace {

// Builds generic aliases as strings: the value is of Kind::Type and its text, such as `dict[str,
// int]`, is the only record of the origin and the arguments. Each subscript function settles the
// origin's text and hands it to alias, which appends the arguments through write_argument. The two
// origin functions go the other way and parse that text, so a change to how it is written must be
// matched there. A nullopt result means the value is not of the kind handled, which leaves the
// caller free to try something else.
constexpr std::string_view GENERIC_TYPES[] = {"list", "dict", "type", "set", "tuple", "frozenset"};
// The collections types that are generic, by the names of the values they make.
constexpr std::string_view GENERIC_COLLECTIONS[] = {"deque", "defaultdict", "OrderedDict",
                                                    "Counter"};

template <std::size_t N>
bool listed(const std::string_view (&names)[N], std::string_view name) {
    for (std::string_view n : names) {
        if (n == name) return true;
    }
    return false;
}

// The text of one argument as CPython's alias repr writes it. Typing names write None as
// NoneType and a list argument (`Callable[[int, str], bool]`) as the texts of its items.
Result<void> write_argument(std::string& out, const Value& v, bool typing) {
    switch (v.kind()) {
    case Kind::Class: out += fill("__main__.{}", value::python_type_name(v)); return {};
    case Kind::Type:
    case Kind::BuiltinName:
    case Kind::ExceptionType: out += value::name_text(v); return {};
    case Kind::Ellipsis: out += "..."; return {};
    case Kind::None:
        // Outside typing names, None leaves the switch and is written by its repr, so `list[None]`
        // keeps `None`.
        if (!typing) break;
        out += "NoneType";
        return {};
    case Kind::List: {
        if (!typing) break;
        // Copied, so the loop keeps its own items even if writing one of them runs code that
        // changes the list.
        const std::vector<Value> items = value::list_body(v)->items;
        out += '[';
        for (std::size_t i = 0; i < items.size(); ++i) {
            if (i) out += ", ";
            QV_TRY(grow_stack([&] { return write_argument(out, items[i], typing); }));
        }
        out += ']';
        return {};
    }
    default: break;
    }
    return value::write_repr(out, v);
}

// origin[arguments]: a tuple of arguments is written as its items.
Result<Value> alias(std::string_view origin, const Value& arguments, bool typing) {
    std::string text = fill("{}[", origin);
    if (arguments.is(Kind::Tuple)) {
        const auto items = value::tuple_items(arguments);
        // An empty tuple has no items to write, so `tuple[()]` gets its parentheses here; without
        // them the text would be `tuple[]`.
        if (items.empty() && !typing) text += "()";
        for (std::size_t i = 0; i < items.size(); ++i) {
            if (i) text += ", ";
            QV_TRY(write_argument(text, items[i], typing));
        }
    } else {
        QV_TRY(write_argument(text, arguments, typing));
    }
    text += ']';
    return value::make_str(text, Kind::Type);
}

} // namespace

Result<Value> subscript_type(const Value& origin, const Value& arguments) {
    const std::string_view name = value::name_text(origin);
    // The match is on the whole text, so an existing alias is refused too: `list[int][str]` looks
    // up `list[int]`, which is not in the table.
    if (!listed(GENERIC_TYPES, name))
        return value::raise_error(Exc::TypeError, fill("type '{}' is not subscriptable", name));
    return alias(name, arguments, false);
}

std::optional<Result<Value>> subscript_generic_class(const Value& cls, const Value& arguments) {
    if (cls.is(Kind::ModuleFunction)) {
        const modules::Function* fn = modules::function_of(cls);
        if (!fn || fn->names.first != "collections" ||
            !listed(GENERIC_COLLECTIONS, fn->instance_type))
            return std::nullopt;
        // The prefix makes the text `collections.deque[int]`, the form collections_alias_origin
        // recognises.
        return alias(fill("collections.{}", fn->instance_type), arguments, false);
    }
    if (!cls.is(Kind::Class)) return std::nullopt;
    const std::string& base = cls.as<value::ClassObject>()->builtin_base;
    if (cls.as<value::ClassObject>()->body_type.is_none() ||
        (!listed(GENERIC_TYPES, base) && !listed(GENERIC_COLLECTIONS, base)))
        return std::nullopt;
    // With this prefix neither origin function matches the alias of a user class: `__main__.Foo`
    // is not a listed name and does not start with `collections.`.
    return alias(fill("__main__.{}", value::python_type_name(cls)), arguments, false);
}

std::optional<Result<Value>> subscript_typing_name(const Value& type, const Value& arguments) {
    const std::string_view name = value::name_text(type);
    if (!name.starts_with("typing.") && !name.starts_with("collections.abc.") &&
        name != "dataclasses.InitVar")
        return std::nullopt;
    return alias(name, arguments, true);
}

Result<std::optional<Value>> collections_alias_origin(const Value& v) {
    if (!v.is(Kind::Type)) return std::nullopt;
    std::string_view name = value::name_text(v);
    if (!name.starts_with("collections.") || !name.ends_with(']')) return std::nullopt;
    // `collections.deque[int]` is cut to `collections.deque`, then to `deque`.
    // `collections.abc.Iterable[int]` becomes `abc.Iterable`, which the table lacks, so it yields
    // nothing.
    name = name.substr(0, name.find('[')).substr(name.find('.') + 1);
    if (!listed(GENERIC_COLLECTIONS, name)) return std::nullopt;
    return QV_TRY(
        modules::module_member(modules::module_value(*modules::find_module("collections")), name));
}

std::optional<std::string_view> alias_origin(const Value& v) {
    if (!v.is(Kind::Type)) return std::nullopt;
    const std::string_view name = value::name_text(v);
    const std::size_t bracket = name.find('[');
    if (bracket == std::string_view::npos || !name.ends_with(']')) return std::nullopt;
    const std::string_view origin = name.substr(0, bracket);
    for (std::string_view g : GENERIC_TYPES) {
        // Returns the table's entry rather than the equal slice of the text, so the view stays
        // valid after `v` is gone.
        if (g == origin) return g;
    }
    return std::nullopt;
}

} // namespace quorvane::eval
