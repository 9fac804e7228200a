// Builtin generic aliases: `list[int]`, `dict[str, int]`, `tuple[int, ...]`. An alias is a
// `Type` value named by its full text; called, it builds a value of its origin type. Its
// origin and arguments are kept by that text in a table of the interpreter, for
// `__origin__`, `__args__` and typing's get_origin and get_args.
#include "eval/typing/generic_alias.hpp"
#include "eval/typing/generic_alias_text.hpp"

#include <algorithm>

#include "eval/classes/class_lookup.hpp"
#include "eval/functions/builtins.hpp"
#include "eval/functions/call.hpp"
#include "eval/internal.hpp"
#include "eval/modules/module.hpp"
#include "eval/modules/modules.hpp"
#include "eval/typing/type_union.hpp"
#include "objects/class_object.hpp"
#include "objects/descriptor_objects.hpp"
#include "objects/dict_body.hpp"
#include "objects/exception_value.hpp"
#include "objects/list_body.hpp"
#include "objects/str_object.hpp"
#include "objects/tuple.hpp"
#include "objects/value_equal.hpp"
#include "runtime/stack.hpp"
#include "runtime/state.hpp"
#include "text/fill.hpp"
#include "text/value_text.hpp"

namespace quorvane::eval::typing {

namespace {

constexpr std::string_view GENERIC_TYPES[] = {"list", "dict", "type", "set", "tuple", "frozenset"};
// The collections types that are generic, by the names of the values they make.
constexpr std::string_view GENERIC_COLLECTIONS[] = {"deque", "defaultdict", "OrderedDict",
                                                    "Counter", "ChainMap"};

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
    case Kind::Class: {
        const auto* c = v.as<value::ClassObject>();
        out += fill("{}.{}", c->module, c->qualname);
        return {};
    }
    case Kind::Type:
    case Kind::BuiltinName:
    case Kind::ExceptionType: out += value::name_text(v); return {};
    case Kind::Ellipsis: out += "..."; return {};
    case Kind::None:
        if (!typing) break;
        out += "NoneType";
        return {};
    case Kind::List: {
        if (!typing) break;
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

// The typing names that stand for a class: the type their subscripts have as origin (a builtin,
// collections or collections.abc type; none for Text, which is str itself, nor for the context
// managers, contextlib's classes), and the class a refusal of the name or of its subscripts
// names, as CPython's type objects name themselves (a C type with its module, a class written
// in Python without it).
struct TypingOrigin {
    std::string_view name;
    std::string_view origin;
    std::string_view refusal;
};
constexpr TypingOrigin TYPING_ORIGINS[] = {
    {"List", "list", "list"},
    {"Dict", "dict", "dict"},
    {"Set", "set", "set"},
    {"FrozenSet", "frozenset", "frozenset"},
    {"Tuple", "tuple", "tuple"},
    {"Type", "type", "type"},
    {"Deque", "collections.deque", "collections.deque"},
    {"DefaultDict", "collections.defaultdict", "collections.defaultdict"},
    {"OrderedDict", "collections.OrderedDict", "collections.OrderedDict"},
    {"Counter", "collections.Counter", "Counter"},
    {"ChainMap", "collections.ChainMap", "ChainMap"},
    {"AbstractSet", "collections.abc.Set", "Set"},
    {"Text", "", "str"},
    {"ContextManager", "", "AbstractContextManager"},
    {"AsyncContextManager", "", "AbstractAsyncContextManager"},
};

const TypingOrigin* typing_origin_row(std::string_view own) {
    for (const TypingOrigin& row : TYPING_ORIGINS) {
        if (row.name == own) return &row;
    }
    return nullptr;
}

// The typing names that stand for the abstract class of collections.abc of the same name.
constexpr std::string_view TYPING_ABCS[] = {
    "Callable",        "Iterable",       "Iterator",       "Generator",  "Sequence",
    "MutableSequence", "Mapping",        "MutableMapping", "Collection", "Container",
    "Reversible",      "MutableSet",     "Awaitable",      "Coroutine",  "AsyncIterable",
    "AsyncIterator",   "AsyncGenerator", "KeysView",       "ItemsView",  "ValuesView",
    "MappingView"};
// The special forms, which are the origin of their own subscripts.
constexpr std::string_view SPECIAL_FORMS[] = {
    "Union",       "Literal",  "ClassVar",    "Final",  "Annotated", "TypeGuard",
    "Concatenate", "Required", "NotRequired", "Unpack", "Generic",   "Protocol"};

constexpr std::string_view PARTS_KEY = "typing.__alias_parts__";

Result<Value> named_type(std::string_view dotted) {
    if (dotted.starts_with("collections.") && !dotted.starts_with("collections.abc."))
        return modules::module_member(modules::module_value(*modules::find_module("collections")),
                                      dotted.substr(dotted.find('.') + 1));
    if (dotted.find('.') == std::string_view::npos) return functions::builtin_value(dotted);
    return value::make_str(dotted, Kind::Type);
}

// The origin of a subscript of the typing name `name` ("typing.List" gives list, "typing.Optional"
// typing.Union); nothing for a name whose subscripts have none.
Result<std::optional<Value>> typing_origin(std::string_view name) {
    if (name.starts_with("collections.abc.")) return QV_TRY(value::make_str(name, Kind::Type));
    if (!name.starts_with("typing.")) return std::nullopt;
    const std::string_view own = name.substr(7);
    if (const TypingOrigin* row = typing_origin_row(own)) {
        if (row->origin.empty()) return std::nullopt;
        return QV_TRY(named_type(row->origin));
    }
    if (listed(TYPING_ABCS, own))
        return QV_TRY(value::make_str(fill("collections.abc.{}", own), Kind::Type));
    if (own == "Optional") return QV_TRY(value::make_str("typing.Union", Kind::Type));
    if (listed(SPECIAL_FORMS, own)) return QV_TRY(value::make_str(name, Kind::Type));
    return std::nullopt;
}

Result<value::DictBody*> parts_table() {
    state::InterpreterState& s = state::current();
    for (const auto& [kept, table] : s.module_classes) {
        if (kept == PARTS_KEY) return value::dict_body(table);
    }
    Value table = QV_TRY(value::make_dict());
    s.module_classes.emplace_back(std::string(PARTS_KEY), table);
    return value::dict_body(table);
}

// An alias read back from a snapshot is its text alone: its parts come from reading the text
// again, the script's classes (__main__.C) among its variables. A text that names something
// unknown has none, kept as None so it is tried once.
// The names an alias's text is read with besides the script's variables.
Result<Value> type_text_names() {
    Value names = QV_TRY(value::make_dict());
    value::DictBody& d = *value::dict_body(names);
    for (std::string_view module : {"collections", "typing"})
        QV_TRY(value::dict_set(d, QV_TRY(value::make_str(module)),
                               modules::module_value(*modules::find_module(module))));
    QV_TRY(value::dict_set(d, QV_TRY(value::make_str("NoneType")),
                           QV_TRY(value::make_str("NoneType", Kind::Type))));
    return names;
}

Result<void> rebuild(const Value& key) {
    if (value::str_view(key).ends_with(']')) {
        const Value names = QV_TRY(type_text_names());
        Result<Value> made = evaluate_type_text(value::str_view(key), std::span(&names, 1));
        // A text the reader cannot take (a type variable's ~T) has no parts; limits still end
        // the run.
        if (!made && made.error().is_error() &&
            made.error().interpreter_error().kind != error::ErrorKind::SyntaxError)
            return fail(std::move(made).error());
    }
    value::DictBody& table = *QV_TRY(parts_table());
    if (!QV_TRY(value::dict_find(table, key))) QV_TRY(value::dict_set(table, key, Value()));
    return {};
}

// The (origin, arguments) pair kept for an alias, or nothing.
Result<std::optional<Value>> parts_of(const Value& alias) {
    if (!alias.is(Kind::Type)) return std::nullopt;
    const Value key = QV_TRY(value::make_str(value::name_text(alias)));
    value::DictEntry* e = QV_TRY(value::dict_find(*QV_TRY(parts_table()), key));
    if (!e) {
        QV_TRY(rebuild(key));
        e = QV_TRY(value::dict_find(*QV_TRY(parts_table()), key));
    }
    if (!e || e->value.is_none()) return std::nullopt;
    return e->value;
}

std::vector<Value> argument_items(const Value& arguments) {
    if (!arguments.is(Kind::Tuple)) return {arguments};
    const auto items = value::tuple_items(arguments);
    return {items.begin(), items.end()};
}

// Keeps the origin and arguments of `made`. Typing names take None among their arguments as
// NoneType, except as a Literal's value or an Annotated's metadata.
Result<Value> remember(Value made, Value origin, const Value& arguments, bool typing,
                       bool optional) {
    std::vector<Value> args = argument_items(arguments);
    if (optional) args.push_back(Value());
    const std::string_view form = value::name_text(origin);
    if (typing && form != "typing.Literal") {
        const std::size_t end =
            form == "typing.Annotated" ? std::min<std::size_t>(args.size(), 1) : args.size();
        for (std::size_t i = 0; i < end; ++i) {
            if (args[i].is_none()) args[i] = QV_TRY(value::make_str("NoneType", Kind::Type));
        }
    }
    const Value parts =
        QV_TRY(value::make_tuple({std::move(origin), QV_TRY(value::make_tuple(std::move(args)))}));
    QV_TRY(value::dict_set(*QV_TRY(parts_table()), QV_TRY(value::make_str(value::name_text(made))),
                           parts));
    return made;
}

// origin[arguments]: a tuple of arguments is written as its items.
Result<Value> alias(std::string_view origin, const Value& arguments, bool typing) {
    // Unpack[X] is written as the starred X.
    if (origin == "typing.Unpack") {
        std::string text = "*";
        QV_TRY(write_argument(text, arguments, typing));
        return value::make_str(text, Kind::Type);
    }
    std::string text = fill("{}[", origin);
    if (arguments.is(Kind::Tuple)) {
        const auto items = value::tuple_items(arguments);
        if (items.empty()) text += "()";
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

// The members of a typing.Union alias; nothing for other values.
Result<std::optional<Value>> union_parts(const Value& v) {
    if (!v.is(Kind::Type) || !value::name_text(v).ends_with(']')) return std::nullopt;
    auto parts = QV_TRY(parts_of(v));
    if (!parts) return std::nullopt;
    const auto pair = value::tuple_items(*parts);
    if (!pair[0].is(Kind::Type) || value::name_text(pair[0]) != "typing.Union") return std::nullopt;
    return pair[1];
}

Result<Value> union_of(const Value& arguments);

// The type variables of typing (TypeVar, ParamSpec, TypeVarTuple instances).
bool is_type_variable(const Value& v) {
    if (!v.is(Kind::Instance)) return false;
    const Value& cls = v.as<value::InstanceObject>()->cls;
    return classes::is_module_class(cls, "typing.TypeVar") ||
           classes::is_module_class(cls, "typing.ParamSpec") ||
           classes::is_module_class(cls, "typing.TypeVarTuple");
}

// The type variables among an alias's arguments, in order of first appearance, those of
// aliases and lists among them included, as an alias's __parameters__ gives them.
Result<void> collect_parameters(const Value& arg, std::vector<Value>& out) {
    if (is_type_variable(arg)) {
        for (const Value& p : out) {
            if (p.same_payload(arg)) return {};
        }
        out.push_back(arg);
        return {};
    }
    if (arg.is(Kind::Tuple) || arg.is(Kind::List)) {
        const std::vector<Value> items =
            arg.is(Kind::Tuple) ? argument_items(arg) : value::list_body(arg)->items;
        for (const Value& item : items)
            QV_TRY(grow_stack([&] { return collect_parameters(item, out); }));
        return {};
    }
    if (auto parts = QV_TRY(parts_of(arg)))
        return collect_parameters(value::tuple_items(*parts)[1], out);
    return {};
}

Result<std::vector<Value>> parameters_of(const Value& alias_value) {
    std::vector<Value> params;
    if (auto parts = QV_TRY(parts_of(alias_value)))
        QV_TRY(collect_parameters(value::tuple_items(*parts)[1], params));
    return params;
}

// Literal[...]: the values of Literals among them in their place, repeats of a value of the
// same type dropped (1 and True both stay).
Result<Value> literal_arguments(const Value& arguments) {
    std::vector<Value> flat;
    for (const Value& v : argument_items(arguments)) {
        auto parts = QV_TRY(parts_of(v));
        const auto pair = parts ? value::tuple_items(*parts) : std::span<const Value>();
        if (parts && pair[0].is(Kind::Type) && value::name_text(pair[0]) == "typing.Literal") {
            for (const Value& inner : value::tuple_items(pair[1])) flat.push_back(inner);
        } else {
            flat.push_back(v);
        }
    }
    std::vector<Value> kept;
    for (const Value& v : flat) {
        bool seen = false;
        for (const Value& k : kept) {
            Result<bool> same = value::values_equal(k, v);
            if (!same) return arguments;
            seen = seen || (*same && value::type_name(k) == value::type_name(v));
        }
        if (!seen) kept.push_back(v);
    }
    if (kept.size() == 1) return kept[0];
    return value::make_tuple(std::move(kept));
}

// Callable[params, result]: params a list of types, ..., a ParamSpec or a Concatenate; a
// tuple of types stands for the list of them, one type for a list of it.
Result<Value> callable_arguments(const Value& arguments) {
    const std::vector<Value> items = argument_items(arguments);
    if (!arguments.is(Kind::Tuple) || items.size() != 2)
        return value::raise_error(Exc::TypeError,
                                  "Callable must be used as Callable[[arg, ...], result].");
    const Value& params = items[0];
    if (params.is(Kind::List) || params.is(Kind::Ellipsis) || is_type_variable(params) ||
        (params.is(Kind::Type) && value::name_text(params).starts_with("typing.Concatenate[")))
        return arguments;
    const std::vector<Value> listed =
        params.is(Kind::Tuple) ? argument_items(params) : std::vector<Value>{params};
    return value::make_tuple({QV_TRY(value::make_list(listed)), items[1]});
}

// Annotated[Annotated[T, x], y] is Annotated[T, x, y].
Result<Value> annotated_arguments(const Value& arguments) {
    std::vector<Value> items = argument_items(arguments);
    auto parts = QV_TRY(parts_of(items[0]));
    if (!parts) return arguments;
    const auto pair = value::tuple_items(*parts);
    if (!pair[0].is(Kind::Type) || value::name_text(pair[0]) != "typing.Annotated")
        return arguments;
    std::vector<Value> flat(value::tuple_items(pair[1]).begin(), value::tuple_items(pair[1]).end());
    flat.insert(flat.end(), items.begin() + 1, items.end());
    return value::make_tuple(std::move(flat));
}

Result<Value> subscript_alias(const Value& alias_value, const Value& arguments);

// A str among the arguments of a typing form is a forward reference, as typing makes it: the
// values of a Literal and the metadata of an Annotated stay as they are.
Result<Value> forward_reference(const Value& v) {
    if (v.is(Kind::List)) {
        std::vector<Value> items;
        for (const Value& item : value::list_body(v)->items)
            items.push_back(QV_TRY(forward_reference(item)));
        return value::make_list(std::move(items));
    }
    if (!v.is(Kind::String)) return v;
    const Value make = QV_TRY(modules::module_member(
        modules::module_value(*modules::find_module("typing")), "ForwardRef"));
    return functions::call_value(make, Args{std::span(&v, 1), {}});
}

Result<Value> forward_references(std::string_view name, const Value& arguments) {
    if (!name.starts_with("typing.") || name == "typing.Literal") return arguments;
    std::vector<Value> items = argument_items(arguments);
    const std::size_t end = name == "typing.Annotated" ? 1 : items.size();
    bool changed = false;
    for (std::size_t i = 0; i < end && i < items.size(); ++i) {
        if (!items[i].is(Kind::String) && !items[i].is(Kind::List)) continue;
        items[i] = QV_TRY(forward_reference(items[i]));
        changed = true;
    }
    if (!changed) return arguments;
    if (!arguments.is(Kind::Tuple)) return items[0];
    return value::make_tuple(std::move(items));
}

// An argument of an alias with its type variables replaced by what `params` map them to.
Result<Value> replaced(const Value& arg, const std::vector<Value>& params,
                       const std::vector<Value>& given) {
    if (is_type_variable(arg)) {
        for (std::size_t i = 0; i < params.size(); ++i) {
            if (params[i].same_payload(arg)) return given[i];
        }
        return arg;
    }
    if (arg.is(Kind::List)) {
        std::vector<Value> items;
        for (const Value& item : value::list_body(arg)->items)
            items.push_back(QV_TRY(grow_stack([&] { return replaced(item, params, given); })));
        return value::make_list(std::move(items));
    }
    const std::vector<Value> inner = QV_TRY(parameters_of(arg));
    if (inner.empty()) return arg;
    std::vector<Value> values;
    for (const Value& p : inner) values.push_back(QV_TRY(replaced(p, params, given)));
    const Value inner_args =
        values.size() == 1 ? values[0] : QV_TRY(value::make_tuple(std::move(values)));
    return grow_stack([&] { return subscript_alias(arg, inner_args); });
}

// alias[arguments] for an alias with type variables (List[T][int]): the alias made again from
// its origin with the variables replaced, in order; TypeError when it has none or the count
// differs.
Result<Value> subscript_alias(const Value& alias_value, const Value& arguments) {
    const std::vector<Value> params = QV_TRY(parameters_of(alias_value));
    if (params.empty())
        return value::raise_error(
            Exc::TypeError, fill("{} is not a generic class", QV_TRY(value::repr(alias_value))));
    const std::vector<Value> given = argument_items(arguments);
    if (given.size() != params.size())
        return value::raise_error(
            Exc::TypeError, fill("Too {} arguments for {}; actual {}, expected {}",
                                 given.size() > params.size() ? "many" : "few",
                                 QV_TRY(value::repr(alias_value)), given.size(), params.size()));
    const auto pair = value::tuple_items(*QV_TRY(parts_of(alias_value)));
    std::vector<Value> args;
    for (const Value& a : value::tuple_items(pair[1]))
        args.push_back(QV_TRY(replaced(a, params, given)));
    const Value new_args = args.size() == 1 ? args[0] : QV_TRY(value::make_tuple(std::move(args)));
    const Value& origin = pair[0];
    if (origin.is(Kind::Class)) return subscript_generic_user_class(origin, new_args);
    const std::string_view text = value::name_text(alias_value);
    const std::string_view head = text.substr(0, text.find('['));
    if (origin.is(Kind::Type) && value::name_text(origin) == "typing.Union")
        return union_of(new_args);
    if (listed(GENERIC_TYPES, head))
        return subscript_type(functions::builtin_value(head), new_args);
    if (auto made = subscript_typing_name(QV_TRY(value::make_str(head, Kind::Type)), new_args))
        return std::move(*made);
    return value::raise_error(Exc::TypeError,
                              fill("{} is not a generic class", QV_TRY(value::repr(alias_value))));
}

// Union[...]: its arguments without repeats (None as NoneType), the members of a union among
// them in its place; a union of one type is that type, and one of a type and None is written
// as Optional of that type.
Result<Value> union_of(const Value& arguments) {
    if (arguments.is(Kind::Tuple) && value::tuple_items(arguments).empty())
        return value::raise_error(Exc::TypeError, "Cannot take a Union of no types.");
    std::vector<Value> given;
    for (const Value& v : argument_items(arguments)) {
        if (auto inner = QV_TRY(union_parts(v))) {
            for (const Value& m : value::tuple_items(*inner)) given.push_back(m);
        } else {
            given.push_back(v);
        }
    }
    std::vector<Value> members;
    for (Value v : given) {
        if (v.is_none()) v = QV_TRY(value::make_str("NoneType", Kind::Type));
        bool seen = false;
        for (const Value& m : members) {
            if (QV_TRY(value::values_equal(m, v))) seen = true;
        }
        if (!seen) members.push_back(std::move(v));
    }
    if (members.size() == 1) return members[0];
    const Value origin = QV_TRY(value::make_str("typing.Union", Kind::Type));
    const Value args = QV_TRY(value::make_tuple(std::vector<Value>(members)));
    Value made;
    if (members.size() == 2 && (value::name_text(members[0]) == "NoneType" ||
                                value::name_text(members[1]) == "NoneType")) {
        const bool first = value::name_text(members[0]) == "NoneType";
        made = QV_TRY(alias("typing.Optional", members[first ? 1 : 0], true));
    } else {
        made = QV_TRY(alias("typing.Union", args, true));
    }
    return remember(std::move(made), origin, args, true, false);
}

} // namespace

std::optional<std::string> typing_origin_name(std::string_view alias) {
    const std::string_view own = alias.substr(7, alias.find('[') - 7);
    if (const TypingOrigin* row = typing_origin_row(own)) return std::string(row->refusal);
    if (value::is_special_form(own) || own == "Literal") return std::nullopt;
    // The others stand for collections.abc's classes (Callable, Iterable) and library classes
    // written in Python, named without their module.
    return std::string(own);
}

Result<Value> subscript_type(const Value& origin, const Value& arguments) {
    const std::string_view name = value::name_text(origin);
    if (name.ends_with(']')) return subscript_alias(origin, arguments);
    if (!listed(GENERIC_TYPES, name))
        return value::raise_error(Exc::TypeError, fill("type '{}' is not subscriptable", name));
    return remember(QV_TRY(alias(name, arguments, false)), origin, arguments, false, false);
}

std::optional<Result<Value>> subscript_generic_class(const Value& cls, const Value& arguments) {
    if (cls.is(Kind::ModuleFunction)) {
        const modules::Function* fn = modules::function_of(cls);
        if (!fn || fn->names.first != "collections" ||
            !listed(GENERIC_COLLECTIONS, fn->instance_type))
            return std::nullopt;
        return [&]() -> Result<Value> {
            return remember(
                QV_TRY(alias(fill("collections.{}", fn->instance_type), arguments, false)), cls,
                arguments, false, false);
        }();
    }
    if (!cls.is(Kind::Class)) return std::nullopt;
    const std::string& base = cls.as<value::ClassObject>()->builtin_base;
    if (cls.as<value::ClassObject>()->body_type.is_none() ||
        (!listed(GENERIC_TYPES, base) && !listed(GENERIC_COLLECTIONS, base)))
        return std::nullopt;
    return [&]() -> Result<Value> {
        return remember(
            QV_TRY(alias(fill("__main__.{}", value::python_type_name(cls)), arguments, false)), cls,
            arguments, false, false);
    }();
}

Result<void> record_generic_bases(const Value& cls, std::span<const Value> bases) {
    auto& c = *cls.as<value::ClassObject>();
    std::vector<Value> aliases;
    for (const Value& b : bases) {
        if (b.is(Kind::Type) && value::name_text(b).ends_with(']') && QV_TRY(parts_of(b)))
            aliases.push_back(b);
    }
    state::InterpreterState& s = state::current();
    if (!aliases.empty())
        c.dict.set(s.symbols.intern("__orig_bases__"),
                   QV_TRY(value::make_tuple(std::vector<Value>(bases.begin(), bases.end()))));
    if (c.is_generic) {
        std::vector<Value> params;
        std::optional<std::vector<Value>> listed_params;
        for (const Value& a : aliases) {
            const std::vector<Value> own = QV_TRY(parameters_of(a));
            const std::string_view text = value::name_text(a);
            if (text.starts_with("typing.Generic[") || text.starts_with("typing.Protocol["))
                listed_params = own;
            for (const Value& p : own) QV_TRY(collect_parameters(p, params));
        }
        if (listed_params) {
            std::string missing;
            for (const Value& p : params) {
                bool found = false;
                for (const Value& g : *listed_params) found = found || g.same_payload(p);
                if (found) continue;
                if (!missing.empty()) missing += ", ";
                missing += QV_TRY(value::repr(p));
            }
            if (!missing.empty()) {
                std::string listed;
                for (const Value& g : *listed_params) {
                    if (!listed.empty()) listed += ", ";
                    listed += QV_TRY(value::repr(g));
                }
                return value::raise_error(
                    Exc::TypeError, fill("Some type variables ({}) are not listed in Generic[{}]",
                                         missing, listed));
            }
            params = *listed_params;
        }
        c.dict.set(s.symbols.intern("__parameters__"),
                   QV_TRY(value::make_tuple(std::move(params))));
    }
    value::class_namespace_changed(c);
    return {};
}

Result<Value> subscript_generic_user_class(const Value& cls, const Value& arguments) {
    const auto* c = cls.as<value::ClassObject>();
    // The class's own type variables, one argument each (a ParamSpec or TypeVarTuple takes
    // any number).
    if (const Value* params = c->dict.find(state::current().symbols.intern("__parameters__"));
        params && params->is(Kind::Tuple)) {
        const auto own = value::tuple_items(*params);
        bool variadic = false;
        for (const Value& p : own) {
            variadic =
                variadic || !p.is(Kind::Instance) ||
                !classes::is_module_class(p.as<value::InstanceObject>()->cls, "typing.TypeVar");
        }
        const std::size_t given = argument_items(arguments).size();
        if (own.empty())
            return value::raise_error(Exc::TypeError,
                                      fill("{} is not a generic class", QV_TRY(value::repr(cls))));
        if (!variadic && given != own.size())
            return value::raise_error(Exc::TypeError,
                                      fill("Too {} arguments for {}; actual {}, expected {}",
                                           given > own.size() ? "many" : "few",
                                           QV_TRY(value::repr(cls)), given, own.size()));
    }
    Value made = QV_TRY(alias(fill("{}.{}", c->module, c->qualname), arguments, true));
    return remember(std::move(made), cls, arguments, true, false);
}

Result<std::optional<Value>> typing_union_members(const Value& v) {
    // typing's names of contextlib's abstract managers check as those classes.
    const std::string_view name = v.is(Kind::Type) ? value::name_text(v) : std::string_view();
    if (name == "typing.ContextManager" || name == "typing.AsyncContextManager") {
        const Value cls = QV_TRY(modules::module_member(
            modules::module_value(*modules::find_module("contextlib")),
            name == "typing.ContextManager" ? "AbstractContextManager"
                                            : "AbstractAsyncContextManager"));
        return QV_TRY(value::make_tuple({cls}));
    }
    return union_parts(v);
}

Result<void> refuse_alias_check(const Value& cls, std::string_view fn) {
    if (fn == "isinstance" && cls.is(Kind::Type) && value::name_text(cls) == "typing.Any")
        return value::raise_error(Exc::TypeError, "typing.Any cannot be used with isinstance()");
    if (!cls.is(Kind::Type) || !value::name_text(cls).ends_with(']')) return {};
    auto parts = QV_TRY(parts_of(cls));
    if (!parts) return {};
    const Value& origin = value::tuple_items(*parts)[0];
    const std::string_view text = value::name_text(cls);
    if (origin.is(Kind::Type) && value::name_text(origin) == "typing.Union") return {};
    if (text.starts_with("typing.") ||
        (origin.is(Kind::Class) && origin.as<value::ClassObject>()->is_generic))
        return value::raise_error(
            Exc::TypeError, "Subscripted generics cannot be used with class and instance checks");
    return value::raise_error(Exc::TypeError,
                              fill("{}() argument 2 cannot be a parameterized generic", fn));
}

Result<std::optional<Value>> class_alias_origin(const Value& v) {
    // An instance whose class defines __mro_entries__ stands for the first class it gives, as
    // typing.NewType's does to refuse being a base.
    const Symbol hook =
        v.is(Kind::Instance) ? state::current().symbols.intern("__mro_entries__") : Symbol{};
    if (const Value* entries = v.is(Kind::Instance) ? classes::find_special(v, hook) : nullptr) {
        const Value arg = QV_TRY(value::make_tuple(std::vector<Value>{v}));
        const Value made = QV_TRY(classes::call_special(v, Value(*entries), hook,
                                                        Args{std::span<const Value>(&arg, 1), {}}));
        if (!made.is(Kind::Tuple))
            return value::raise_error(Exc::TypeError, "__mro_entries__ must return a tuple");
        if (value::tuple_items(made).empty()) return std::nullopt;
        return value::tuple_items(made)[0];
    }
    if (v.is(Kind::Type) && value::name_text(v) == "typing.Any")
        return QV_TRY(modules::typing_any_class());
    if (!v.is(Kind::Type) || !value::name_text(v).ends_with(']')) return std::nullopt;
    auto parts = QV_TRY(parts_of(v));
    if (!parts) {
        // An alias brought in by an imported state names its class: the state's class of that
        // name stands for it.
        const std::string_view text = value::name_text(v);
        if (!text.starts_with("__main__.")) return std::nullopt;
        const std::string_view name = text.substr(9, text.find('[') - 9);
        if (name.find('.') != std::string_view::npos) return std::nullopt;
        state::InterpreterState& s = state::current();
        const Value* cls = s.classes.find(s.symbols.intern(name));
        if (!cls || !cls->is(Kind::Class)) return std::nullopt;
        return *cls;
    }
    const Value& origin = value::tuple_items(*parts)[0];
    if (!origin.is(Kind::Class)) return std::nullopt;
    return origin;
}

// The number of arguments a generic typing name takes, or 0 for a name that checks none.
std::size_t typing_arity(std::string_view own) {
    static constexpr std::pair<std::string_view, std::size_t> ARITIES[] = {
        {"List", 1},           {"Set", 1},
        {"FrozenSet", 1},      {"Type", 1},
        {"Deque", 1},          {"Counter", 1},
        {"Iterable", 1},       {"Iterator", 1},
        {"Sequence", 1},       {"MutableSequence", 1},
        {"Collection", 1},     {"Container", 1},
        {"Reversible", 1},     {"MutableSet", 1},
        {"AbstractSet", 1},    {"Awaitable", 1},
        {"AsyncIterable", 1},  {"AsyncIterator", 1},
        {"KeysView", 1},       {"ValuesView", 1},
        {"MappingView", 1},    {"Dict", 2},
        {"DefaultDict", 2},    {"OrderedDict", 2},
        {"ChainMap", 2},       {"Mapping", 2},
        {"MutableMapping", 2}, {"ItemsView", 2},
        {"AsyncGenerator", 2}, {"Generator", 3},
        {"Coroutine", 3}};
    for (const auto& [name, n] : ARITIES) {
        if (name == own) return n;
    }
    return 0;
}

// CPython's checks of the arguments of a typing name: none for the names that take none, their
// count for the generic names, one type for Optional, ClassVar and Final.
Result<void> check_typing_arguments(std::string_view name, const Value& arguments) {
    const std::size_t given = argument_items(arguments).size();
    const std::string_view own = name.substr(7);
    // The names that take no arguments: Any, the special forms that stand alone, and the
    // aliases of collections.abc's classes that are not generic.
    if (own == "Any") return value::raise_error(Exc::TypeError, "type 'Any' is not subscriptable");
    if (own == "NoReturn" || own == "Never" || own == "Self" || own == "LiteralString" ||
        own == "TypeAlias")
        return value::raise_error(Exc::TypeError, fill("{} is not subscriptable", name));
    if (own == "Hashable" || own == "Sized" || own == "ByteString")
        return value::raise_error(Exc::TypeError, fill("{} is not a generic class", name));
    if (own == "SupportsInt" || own == "SupportsIndex" || own == "SupportsFloat" ||
        own == "SupportsComplex" || own == "SupportsBytes")
        return value::raise_error(Exc::TypeError,
                                  fill("<class '{}'> is not a generic class", name));
    if (own == "Optional" && given != 1)
        return value::raise_error(Exc::TypeError,
                                  fill("typing.Optional requires a single type. Got {}.",
                                       QV_TRY(value::repr(arguments))));
    if ((own == "ClassVar" || own == "Final") && given != 1)
        return value::raise_error(Exc::TypeError, fill("{} accepts only single type. Got {}.", name,
                                                       QV_TRY(value::repr(arguments))));
    if (own == "Annotated" && given < 2)
        return value::raise_error(Exc::TypeError,
                                  "Annotated[...] should be used with at least two arguments (a "
                                  "type and an annotation).");
    if (own == "Generic" || own == "Protocol") {
        const std::vector<Value> params = argument_items(arguments);
        if (params.empty())
            return value::raise_error(Exc::TypeError,
                                      fill("Parameter list to {}[...] cannot be empty", own));
        for (std::size_t i = 0; i < params.size(); ++i) {
            if (!is_type_variable(params[i]))
                return value::raise_error(Exc::TypeError,
                                          fill("Parameters to {}[...] must all be type variables "
                                               "or parameter specification variables.",
                                               own));
            for (std::size_t j = 0; j < i; ++j) {
                if (params[j].same_payload(params[i]))
                    return value::raise_error(
                        Exc::TypeError, fill("Parameters to {}[...] must all be unique", own));
            }
        }
    }
    const std::size_t expected = typing_arity(own);
    if (expected == 0 || given == expected) return {};
    return value::raise_error(Exc::TypeError,
                              fill("Too {} arguments for {}; actual {}, expected {}",
                                   given > expected ? "many" : "few", name, given, expected));
}

std::optional<Result<Value>> subscript_typing_name(const Value& type, const Value& arguments) {
    const std::string_view name = value::name_text(type);
    if (!name.starts_with("typing.") && !name.starts_with("collections.abc.") &&
        name != "dataclasses.InitVar")
        return std::nullopt;
    return [&]() -> Result<Value> {
        if (name.ends_with(']')) return subscript_alias(type, arguments);
        const Value given = QV_TRY(forward_references(name, arguments));
        if (name == "typing.Union") return union_of(given);
        if (name.starts_with("typing.")) QV_TRY(check_typing_arguments(name, arguments));
        // Optional[X] is Union[X, None], flattened as any union.
        if (name == "typing.Optional") return union_of(QV_TRY(value::make_tuple({given, Value()})));
        Value args = given;
        if (name == "typing.Literal") args = QV_TRY(literal_arguments(given));
        if (name == "typing.Annotated") args = QV_TRY(annotated_arguments(given));
        if (name == "typing.Callable") args = QV_TRY(callable_arguments(given));
        // InitVar keeps None as None, where the typing aliases take it as NoneType.
        if (name == "dataclasses.InitVar" && given.is_none())
            return value::make_str("dataclasses.InitVar[None]", Kind::Type);
        Value made = QV_TRY(alias(name, args, name != "typing.Literal"));
        auto origin = QV_TRY(typing_origin(name));
        if (!origin) return made;
        return remember(std::move(made), std::move(*origin), args, true, false);
    }();
}

// The protocols typing defines, with their one abstract method.
constexpr std::pair<std::string_view, std::string_view> SUPPORTS_PROTOCOLS[] = {
    {"SupportsInt", "__int__"},         {"SupportsFloat", "__float__"},
    {"SupportsComplex", "__complex__"}, {"SupportsBytes", "__bytes__"},
    {"SupportsIndex", "__index__"},     {"SupportsAbs", "__abs__"},
    {"SupportsRound", "__round__"},
};

std::optional<Result<Value>> call_typing_alias(const Value& type, const Args& args) {
    if (!type.is(Kind::Type)) return std::nullopt;
    const std::string_view text = value::name_text(type);
    const std::string_view head = text.substr(0, text.find('['));
    if (!head.starts_with("typing.")) return std::nullopt;
    const std::string_view own = head.substr(7);
    const TypingOrigin* row = typing_origin_row(own);
    const std::string_view stands_for = row ? row->origin : std::string_view();
    return [&]() -> Result<Value> {
        // The names of builtin types are not to be called; those of collections types call them.
        if (!stands_for.empty() && stands_for.find('.') == std::string_view::npos)
            return value::raise_error(
                Exc::TypeError,
                fill("Type {} cannot be instantiated; use {}() instead", own, stands_for));
        if (stands_for.starts_with("collections.") && !stands_for.starts_with("collections.abc."))
            return functions::call_value(*QV_TRY(typing_origin(head)), args);
        if (own == "Any") return value::raise_error(Exc::TypeError, "Any cannot be instantiated");
        if (own == "Annotated")
            return value::raise_error(Exc::TypeError, "Type Annotated cannot be instantiated.");
        if (value::is_special_form(own) || own == "Literal") {
            // Optional[X] is a Union.
            const std::string_view form = text.ends_with(']') && own == "Optional" ? "Union" : own;
            return value::raise_error(Exc::TypeError, fill("Cannot instantiate typing.{}", form));
        }
        // The aliases of collections.abc (and contextlib) classes call their class.
        if (auto origin = QV_TRY(typing_origin(head));
            origin && !value::name_text(*origin).starts_with("typing."))
            return functions::call_value(*origin, args);
        if (modules::is_abstract_class_name(own))
            return functions::call_value(QV_TRY(modules::abstract_class_value(own)), args);
        if (own == "ContextManager" || own == "AsyncContextManager") {
            const Value contextlib = modules::module_value(*modules::find_module("contextlib"));
            return functions::call_value(
                QV_TRY(modules::module_member(contextlib, own == "ContextManager"
                                                              ? "AbstractContextManager"
                                                              : "AbstractAsyncContextManager")),
                args);
        }
        // Generic and Protocol are classes whose object.__new__ takes no arguments.
        if ((own == "Generic" || own == "Protocol") &&
            (!args.positional.empty() || !args.keywords.empty()))
            return value::raise_error(Exc::TypeError, fill("{}() takes no arguments", own));
        for (const auto& [protocol, method] : SUPPORTS_PROTOCOLS) {
            if (protocol == own)
                return value::raise_error(
                    Exc::TypeError,
                    fill("Can't instantiate abstract class {} with abstract method {}", own,
                         method));
        }
        return value::raise_error(Exc::TypeError,
                                  fill("'{}' object is not callable", value::type_name(type)));
    }();
}

Result<std::optional<Value>> collections_alias_origin(const Value& v) {
    if (!v.is(Kind::Type)) return std::nullopt;
    std::string_view name = value::name_text(v);
    if (!name.starts_with("collections.") || !name.ends_with(']')) return std::nullopt;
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
        if (g == origin) return g;
    }
    return std::nullopt;
}

namespace {

// Generic.__class_getitem__(params) and Protocol's: the class subscripted.
Result<Value> typing_class_getitem(const Args& args) {
    if (args.positional.size() != 2 || !args.keywords.empty())
        return value::raise_error(Exc::TypeError,
                                  fill("__class_getitem__() takes 2 positional arguments but {} "
                                       "were given",
                                       args.positional.size()));
    return get_item(args.positional[0], args.positional[1]);
}

constexpr modules::Function TYPING_CLASS_GETITEM{
    {"typing", "__class_getitem__"}, typing_class_getitem, {}, true};

} // namespace

namespace {

// What a parameterized alias reads from its origin: `list[int].append` is list's, as
// types.GenericAlias reads every name but its own; typing's aliases read names that are no
// dunder. Nothing for other values and names.
Result<std::optional<Value>> origin_attribute(const Value& v, std::string_view name) {
    constexpr std::string_view OWN[] = {"__class__",   "__mro_entries__", "__reduce_ex__",
                                        "__reduce__",  "__copy__",        "__deepcopy__",
                                        "__unpacked__"};
    if (std::find(std::begin(OWN), std::end(OWN), name) != std::end(OWN)) return std::nullopt;
    const bool dunder = name.size() > 4 && name.starts_with("__") && name.ends_with("__");
    if (dunder && value::name_text(v).starts_with("typing.")) return std::nullopt;
    const auto parts = QV_TRY(parts_of(v));
    if (!parts) return std::nullopt;
    const auto pair = value::tuple_items(*parts);
    const Value& origin =
        value::name_text(pair[0]) == "typing.Annotated" ? value::tuple_items(pair[1])[0] : pair[0];
    return QV_TRY(get_attribute(origin, state::current().symbols.intern(name)));
}

} // namespace

Result<std::optional<Value>> alias_attribute(const Value& v, std::string_view name) {
    if (name == "__class_getitem__" && v.is(Kind::Type) &&
        (value::name_text(v) == "typing.Generic" || value::name_text(v) == "typing.Protocol"))
        return QV_TRY(
            value::make_bound_method(v, modules::function_value(TYPING_CLASS_GETITEM),
                                     fill("{}.__class_getitem__", value::name_text(v).substr(7))));
    // InitVar[T] has T as its `type`, read back from its text.
    constexpr std::string_view INIT_VAR = "dataclasses.InitVar[";
    if (name == "type" && v.is(Kind::Type) && value::name_text(v).starts_with(INIT_VAR)) {
        const std::string_view text = value::name_text(v);
        const Value names = QV_TRY(type_text_names());
        return QV_TRY(evaluate_type_text(
            text.substr(INIT_VAR.size(), text.size() - INIT_VAR.size() - 1), std::span(&names, 1)));
    }
    if (name != "__origin__" && name != "__args__" && name != "__parameters__" &&
        name != "__metadata__")
        return origin_attribute(v, name);
    auto parts = QV_TRY(parts_of(v));
    // A bare typing name of a generic type (typing.List) has that type as its origin.
    if (!parts && name == "__origin__" && !value::name_text(v).ends_with(']')) {
        Value origin = QV_TRY(get_origin(v));
        if (origin.is_none() || origin.same_payload(v)) return std::nullopt;
        return origin;
    }
    if (!parts) return std::nullopt;
    const auto pair = value::tuple_items(*parts);
    const auto args = value::tuple_items(pair[1]);
    const bool annotated = value::name_text(pair[0]) == "typing.Annotated";
    if (name == "__parameters__") return QV_TRY(value::make_tuple(QV_TRY(parameters_of(v))));
    if (name == "__metadata__") {
        if (!annotated) return std::nullopt;
        return QV_TRY(value::make_tuple(args.subspan(1)));
    }
    if (name == "__origin__") return annotated ? args[0] : pair[0];
    // Callable[[int], str] lists its parameter types among its arguments.
    if (value::name_text(pair[0]) != "collections.abc.Callable" || args.empty() ||
        !args[0].is(Kind::List))
        return pair[1];
    std::vector<Value> flat = value::list_body(args[0])->items;
    flat.insert(flat.end(), args.begin() + 1, args.end());
    return QV_TRY(value::make_tuple(std::move(flat)));
}

Result<Value> get_origin(const Value& tp) {
    if (QV_TRY(union_members(tp))) return value::make_str("types.UnionType", Kind::Type);
    if (auto parts = QV_TRY(parts_of(tp))) return value::tuple_items(*parts)[0];
    // A bare typing name of a generic type has that type as its origin; Generic is its own.
    if (tp.is(Kind::Type)) {
        const std::string_view name = value::name_text(tp);
        if (name == "typing.Generic") return tp;
        if (name.starts_with("typing.") && !listed(SPECIAL_FORMS, name.substr(7)) &&
            name != "typing.Optional")
            if (auto origin = QV_TRY(typing_origin(name))) return std::move(*origin);
    }
    return Value();
}

Result<Value> get_args(const Value& tp) {
    if (auto members = QV_TRY(union_members(tp))) return std::move(*members);
    if (auto parts = QV_TRY(parts_of(tp))) return value::tuple_items(*parts)[1];
    return value::make_tuple({});
}

} // namespace quorvane::eval::typing
