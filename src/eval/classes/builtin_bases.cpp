// Instances of classes deriving from builtin types: their bodies, how they are made and
// initialised, and the builtin methods and texts read through them.
#include "eval/classes/builtin_bases.hpp"

#include <algorithm>
#include <array>
#include <optional>
#include <vector>

#include "eval/builtins/builtin_iterators.hpp"
#include "eval/classes/class_lookup.hpp"
#include "eval/classes/property.hpp"
#include "eval/format/format.hpp"
#include "eval/format/mini_language.hpp"
#include "eval/functions/builtins.hpp"
#include "eval/functions/call.hpp"
#include "eval/functions/method_dispatch.hpp"
#include "eval/functions/methods/collection_state.hpp"
#include "eval/functions/type_methods.hpp"
#include "eval/internal.hpp"
#include "eval/iterate.hpp"
#include "eval/modules/functools/functools_partial_state.hpp"
#include "eval/modules/module.hpp"
#include "eval/operators.hpp"
#include "eval/protocol/protocol.hpp"
#include "objects/chainmap_body.hpp"
#include "objects/class_object.hpp"
#include "objects/datetime_value.hpp"
#include "objects/deque_body.hpp"
#include "objects/descriptor_objects.hpp"
#include "objects/dict_body.hpp"
#include "objects/exception_value.hpp"
#include "objects/iterator_object.hpp"
#include "objects/set_body.hpp"
#include "objects/str_object.hpp"
#include "objects/stringio_body.hpp"
#include "objects/value_equal.hpp"
#include "objects/value_key.hpp"
#include "runtime/state.hpp"
#include "runtime/symbol_names.hpp"
#include "text/fill.hpp"
#include "text/unicode.hpp"
#include "text/value_text.hpp"
#include "types/types.hpp"

namespace quorvane::eval::classes {

using value::ClassObject;

namespace {

// The builtin types a class may derive from, by the names their values report.
constexpr std::string_view EXTENDABLE[] = {
    "int",  "float",     "complex",   "str",         "bytes",        "list", "tuple",
    "dict", "set",       "frozenset", "bytearray",   "property",     "map",  "filter",
    "zip",  "enumerate", "reversed",  "classmethod", "staticmethod", "super"};
constexpr std::string_view FINAL[] = {"bool", "range", "slice", "memoryview"};
constexpr std::string_view COLLECTIONS[] = {"OrderedDict", "defaultdict", "Counter", "deque"};
// The datetime classes that can be extended.
constexpr std::string_view TEMPORAL[] = {"date", "datetime", "time", "timedelta"};
// Their class methods that build a value of the class they are called on.
constexpr std::string_view DATE_BUILDERS[] = {"fromordinal", "fromisoformat", "fromisocalendar",
                                              "fromtimestamp"};
constexpr std::string_view DATETIME_BUILDERS[] = {
    "fromordinal", "fromisoformat", "fromisocalendar", "combine",
    "strptime",    "fromtimestamp", "utcfromtimestamp"};
// Their methods whose result has the instance's class, made without calling the class, as
// CPython's replace() and astimezone() make them from type(self).
constexpr std::string_view SAME_CLASS_RESULTS[] = {"replace", "astimezone"};
// The number classes of decimal and fractions, by module.
constexpr std::pair<std::string_view, std::string_view> NUMBERS[] = {{"decimal", "Decimal"},
                                                                     {"fractions", "Fraction"}};
// The typing aliases of builtin types, by the name before any subscript.
constexpr std::pair<std::string_view, std::string_view> TYPING_ALIASES[] = {
    {"typing.List", "list"},
    {"typing.Dict", "dict"},
    {"typing.Set", "set"},
    {"typing.FrozenSet", "frozenset"},
    {"typing.Tuple", "tuple"}};

// Which predefined symbols are __dunder__ names, the methods an instance answers for itself.
constexpr auto DUNDER_SYMBOLS = [] {
    std::array<bool, sym::PREDEFINED_COUNT> table{};
#define QV_SYMBOL(name) table[sym::name##_id] = std::string_view(#name).starts_with("__");
#define QV_SYMBOL_TEXT(name, text) table[sym::name##_id] = std::string_view(text).starts_with("__");
#include "runtime/symbols.def"
#undef QV_SYMBOL_TEXT
#undef QV_SYMBOL
    return table;
}();

template <std::size_t N>
bool listed(const std::string_view (&names)[N], std::string_view name) {
    for (std::string_view n : names) {
        if (n == name) return true;
    }
    return false;
}

bool is_mutable_kind(Kind k) {
    switch (k) {
    case Kind::List:
    case Kind::Dict:
    case Kind::Set:
    case Kind::OrderedDict:
    case Kind::DefaultDict:
    case Kind::Counter:
    case Kind::Deque:
    case Kind::ChainMap:
    case Kind::Array:
    case Kind::ByteArray: return true;
    default: return false;
    }
}

// The types whose fromkeys() builds a value of the class it is called on.
bool is_dict_type(std::string_view name) {
    return name == "dict" || name == "OrderedDict" || name == "defaultdict";
}

bool is_mutable_type(std::string_view name) {
    return name == "list" || name == "dict" || name == "set" || name == "OrderedDict" ||
           name == "defaultdict" || name == "Counter" || name == "deque" || name == "bytearray" ||
           name == "ChainMap" || name == "_io.StringIO" || name == "property" ||
           name == "classmethod" || name == "staticmethod";
}

// The value an instance of a class deriving from `name`, a mutable type, starts with, for its
// __init__ to fill: the type called without arguments, or for staticmethod and classmethod
// (which take their callable in __init__) one wrapping nothing yet.
Result<Value> empty_body(std::string_view name, const Value& type) {
    if (name == "classmethod")
        return value::make_method_wrapper(value::DescriptorKind::ClassMethod, Value());
    if (name == "staticmethod")
        return value::make_method_wrapper(value::DescriptorKind::StaticMethod, Value());
    return functions::call_value(type, {});
}

// The builtin type a typing alias or generic alias stands for (`typing.List[int]`,
// `list[int]`); None for other values.
Value aliased_type(const Value& base) {
    if (!base.is(Kind::Type)) return Value();
    std::string_view name = value::name_text(base);
    name = name.substr(0, name.find('['));
    for (const auto& [alias, type] : TYPING_ALIASES) {
        if (alias == name) return functions::builtin_value(type);
    }
    if (value::name_text(base).ends_with("]") && listed(EXTENDABLE, name))
        return functions::builtin_value(name);
    return Value();
}

Result<void> adopt(ClassObject& c, std::string_view name, const Value& type) {
    if (c.builtin_base.empty() || c.builtin_base == name) {
        c.builtin_base = std::string(name);
        c.body_type = type;
        return {};
    }
    if (!c.body_type.is_none()) {
        // OrderedDict and dict share a layout: the more derived type is the one extended.
        if (types::issubclass_builtin(c.builtin_base, name).value_or(false)) return {};
        if (types::issubclass_builtin(name, c.builtin_base).value_or(false)) {
            c.builtin_base = std::string(name);
            c.body_type = type;
            return {};
        }
    }
    return value::raise_error(Exc::TypeError, "multiple bases have instance lay-out conflict");
}

const std::string& class_name(const Value& instance) {
    return instance.as<value::InstanceObject>()->cls.as<ClassObject>()->name;
}

// The type that builds values like `body`. The builtin ones are found in the table once: their
// values are static, shared by every interpreter.
Result<Value> constructor_of(const Value& body) {
    static const Value LIST = functions::builtin_value("list");
    static const Value SET = functions::builtin_value("set");
    static const Value DICT = functions::builtin_value("dict");
    static const Value BYTEARRAY = functions::builtin_value("bytearray");
    switch (body.kind()) {
    case Kind::List: return LIST;
    case Kind::Set: return SET;
    case Kind::Dict: return DICT;
    case Kind::ByteArray: return BYTEARRAY;
    default: {
        const std::string_view name = body.is(Kind::OrderedDict)   ? "OrderedDict"
                                      : body.is(Kind::DefaultDict) ? "defaultdict"
                                      : body.is(Kind::Counter)     ? "Counter"
                                                                   : "deque";
        return modules::module_member(modules::module_value(*modules::find_module("collections")),
                                      name);
    }
    }
}

Result<void> call_on(const Value& body, Symbol name, const Value& arg) {
    QV_TRY(functions::call_method(body, name, Args{std::span<const Value>(&arg, 1), {}}));
    return {};
}

// A ChainMap made by a method of a ChainMap as one of `cls`, called with its maps, as
// ChainMap's copy(), new_child() and parents call self.__class__.
Result<Value> chain_of_class(const Value& cls, const Value& chain) {
    const std::vector<Value> maps = value::chain_maps(chain);
    return instantiate(cls, Args{maps, {}});
}

// get() and setdefault() of a ChainMap read the key through the instance, so the class's
// __getitem__ and __missing__ answer as they do for ChainMap's own get() (`self[key] if key in
// self`) and MutableMapping's setdefault() (`self[key]`, else `self[key] = default`).
Result<Value> chain_lookup(const Value& instance, Symbol name, const Args& args) {
    const std::string_view text = symbol_text(name);
    if (args.positional.empty() || args.positional.size() > 2 || !args.keywords.empty())
        return functions::call_method(*builtin_body(instance), name, args);
    const Value& key = args.positional[0];
    const Value fallback = args.positional.size() == 2 ? args.positional[1] : Value();
    if (text == "get") {
        if (!QV_TRY(contains(instance, key))) return fallback;
        return get_item(instance, key);
    }
    Result<Value> found = get_item(instance, key);
    if (found || !protocol::is_raised(found.error(), Exc::KeyError)) return found;
    QV_TRY(set_item(instance, key, fallback));
    return fallback;
}

// writelines(lines) of a StringIO calls the instance's write() for each line, as IOBase's does,
// so a class's own write() sees them.
Result<Value> stream_writelines(const Value& instance, const Args& args) {
    const Value& body = *builtin_body(instance);
    if (args.positional.size() != 1 || !args.keywords.empty())
        return functions::call_method(body, SYM_writelines, args);
    QV_TRY(value::stringio_check_open(*body.as<value::StringIoBody>()));
    const Value write = QV_TRY(get_attribute(instance, SYM_write));
    Walk walk = QV_TRY(Walk::start(args.positional[0]));
    Value line;
    while (QV_TRY(walk.next_charged(line)))
        QV_TRY(functions::call_value(write, Args{std::span<const Value>(&line, 1), {}}));
    return Value();
}

// copy() of the collections types makes a value of the instance's own class, as their copy
// methods call type(self).
Result<Value> copy_of(const Value& instance) {
    const Value& body = *builtin_body(instance);
    const Value& cls = instance.as<value::InstanceObject>()->cls;
    switch (body.kind()) {
    case Kind::OrderedDict: {
        // The class called bare, then each key in order stored with its item as the instance's
        // own subscript reads it, through the copy's own item store.
        std::vector<Value> keys;
        std::size_t pos = 0;
        const value::DictEntry* e;
        while (value::dict_next(*value::dict_body(body), pos, e)) keys.push_back(e->key);
        const Value out = QV_TRY(instantiate(cls, Args{}));
        for (const Value& key : keys) QV_TRY(set_item(out, key, QV_TRY(get_item(instance, key))));
        return out;
    }
    case Kind::Counter: return instantiate(cls, Args{std::span<const Value>(&instance, 1), {}});
    case Kind::DefaultDict: {
        const Value args[] = {static_cast<value::DefaultDictBody*>(value::dict_body(body))->factory,
                              instance};
        return instantiate(cls, Args{args, {}});
    }
    case Kind::Deque: {
        const auto& maxlen = body.as<value::DequeBody>()->maxlen;
        if (!maxlen) return instantiate(cls, Args{std::span<const Value>(&instance, 1), {}});
        const Value args[] = {instance, Value::from_int(static_cast<std::int64_t>(*maxlen))};
        return instantiate(cls, Args{args, {}});
    }
    case Kind::ChainMap:
        return chain_of_class(cls, QV_TRY(functions::call_method(body, SYM_copy, {})));
    default: return functions::call_method(body, SYM_copy, {});
    }
}

} // namespace

Result<bool> take_builtin_type(ClassObject& c, const Value& base) {
    switch (base.kind()) {
    case Kind::BuiltinName: {
        const std::string_view name = value::name_text(base);
        if (listed(FINAL, name))
            return value::raise_error(Exc::TypeError,
                                      fill("type '{}' is not an acceptable base type", name));
        if (!listed(EXTENDABLE, name)) return false;
        QV_TRY(adopt(c, name, base));
        return true;
    }
    case Kind::ModuleFunction: {
        const modules::Function* fn = modules::function_of(base);
        const bool collection =
            fn && fn->names.first == "collections" &&
            (listed(COLLECTIONS, fn->instance_type) || fn->instance_type == "ChainMap");
        const bool temporal =
            fn && fn->names.first == "datetime" && listed(TEMPORAL, fn->instance_type);
        bool number = false;
        for (const auto& [module, type] : NUMBERS)
            number = number || (fn && fn->names.first == module && fn->instance_type == type);
        const bool partial = fn && fn->names.first == "functools" && fn->instance_type == "partial";
        if (fn && fn->names.first == "datetime" && fn->instance_type == "timezone")
            return value::raise_error(Exc::TypeError,
                                      "type 'datetime.timezone' is not an acceptable base type");
        const bool stream = fn && fn->names.first == "io" && fn->instance_type == "_io.StringIO";
        const bool array = fn && fn->names.first == "array" && fn->instance_type == "array";
        const bool counter = fn && fn->names.first == "itertools" && fn->instance_type == "count";
        if (!collection && !temporal && !number && !partial && !stream && !array && !counter)
            return false;
        QV_TRY(adopt(c, fn->instance_type, base));
        return true;
    }
    case Kind::Type: {
        const Value type = aliased_type(base);
        if (type.is_none()) return false;
        QV_TRY(adopt(c, value::name_text(type), type));
        return true;
    }
    default: return false;
    }
}

Result<void> inherit_builtin_type(ClassObject& c, const ClassObject& base_class) {
    return adopt(c, base_class.builtin_base, base_class.body_type);
}

const Value* builtin_body(const Value& v) {
    if (!v.is(Kind::Instance)) return nullptr;
    const Value& body = v.as<value::InstanceObject>()->body;
    return body.is_none() ? nullptr : &body;
}

const Value& member_data(const Value& v) {
    const auto* m = v.as<value::EnumMemberObject>();
    switch (m->enum_kind) {
    case value::EnumKind::Int:
    case value::EnumKind::IntFlag:
    case value::EnumKind::Str:
    case value::EnumKind::Float: return m->value;
    case value::EnumKind::Plain:
    case value::EnumKind::Flag: return v;
    }
    return v;
}

const Value* container_body(const Value& v) {
    // A member of a str enum has the items of its str.
    if (v.is(Kind::EnumMember)) {
        const Value& data = member_data(v);
        return data.is(Kind::String) ? &data : nullptr;
    }
    const Value* body = builtin_body(v);
    if (!body || value::is_number(*body)) return nullptr;
    return body;
}

const Value* item_store_body(const Value& v) {
    const Value* body = builtin_body(v);
    if (!body || !is_mutable_kind(body->kind()) || body->is(Kind::Set)) return nullptr;
    return body;
}

bool body_operands(const Value& a, const Value& b, Value& x, Value& y) {
    if (!builtin_body(a) && !builtin_body(b)) return false;
    x = without_body(a);
    y = without_body(b);
    return !x.is(Kind::Instance) && !y.is(Kind::Instance);
}

Result<void> check_object_new(const Value& cls) {
    // The class whose __new__ object.__new__ would stand in for: the nearest along the
    // layout bases that has no __new__ of a user class in its order.
    const ClassObject& made = *cls.as<ClassObject>();
    // ChainMap is a Python class, whose instances object.__new__ itself makes.
    if (made.builtin_base == "ChainMap") return {};
    std::string base;
    Value c = cls;
    while (!c.is_none()) {
        if (!lookup_in_mro(c, SYM___new__)) {
            base = c.as<ClassObject>()->name;
            break;
        }
        Value next;
        for (const Value& b : c.as<ClassObject>()->bases) {
            if (b.is(Kind::Class) && !b.as<ClassObject>()->body_type.is_none()) {
                next = b;
                break;
            }
        }
        c = next;
    }
    if (base.empty())
        base = made.builtin_base == "Counter" || !listed(COLLECTIONS, made.builtin_base)
                   ? made.builtin_base
                   : "collections." + made.builtin_base;
    return value::raise_error(
        Exc::TypeError, fill("object.__new__({}) is not safe, use {}.__new__()", made.name, base));
}

Result<Value> new_with_body(const Value& cls, const Args& args) {
    const ClassObject& c = *cls.as<ClassObject>();
    Value body = is_mutable_type(c.builtin_base) ? QV_TRY(empty_body(c.builtin_base, c.body_type))
                                                 : QV_TRY(functions::call_value(c.body_type, args));
    Value instance = QV_TRY(value::make_instance(cls));
    instance.as<value::InstanceObject>()->body = std::move(body);
    return instance;
}

// An array is made whole by its type's __new__; its __init__ is object's.
bool takes_init_arguments(const Value& body) {
    if (body.is(Kind::Array)) return false;
    return is_mutable_kind(body.kind()) || body.is(Kind::Property) || body.is(Kind::StringIO);
}

namespace {

// The arguments of __init__ with the items it was given (the iterable, a bytearray's source)
// left out: an empty tuple stands in, or empty text beside an encoding. The constructor refuses
// these as it would the call, so its argument errors come before the value is touched.
struct InitArguments {
    std::vector<Value> positional;
    std::vector<Kwarg> keywords;
    // The items given, or none.
    std::optional<Value> items;
};

Result<InitArguments> without_items(Kind kind, const Args& args) {
    InitArguments out{{args.positional.begin(), args.positional.end()},
                      {args.keywords.begin(), args.keywords.end()},
                      std::nullopt};
    const bool coded = kind == Kind::ByteArray &&
                       (args.positional.size() > 1 ||
                        std::any_of(args.keywords.begin(), args.keywords.end(),
                                    [](const Kwarg& k) { return k.name != SYM_source; }));
    const Value stand_in = coded ? QV_TRY(value::make_str("")) : QV_TRY(value::make_tuple({}));
    const std::size_t at = kind == Kind::DefaultDict ? 1 : 0;
    if (out.positional.size() > at) {
        out.items = out.positional[at];
        out.positional[at] = stand_in;
        return out;
    }
    const Symbol keyword = kind == Kind::ByteArray ? SYM_source : SYM_iterable;
    for (Kwarg& k : out.keywords) {
        if ((kind == Kind::ByteArray || kind == Kind::Deque) && k.name == keyword) {
            out.items = k.value;
            k.value = stand_in;
            return out;
        }
    }
    // A bytearray's encoding without a source is refused once the value is emptied.
    if (coded && out.positional.empty()) out.positional.push_back(stand_in);
    return out;
}

} // namespace

// As CPython's: a list, set, deque and bytearray are emptied once their arguments are read, then
// take the items (so `xs.__init__(xs)` leaves xs empty, and items that fail part way stay); the
// dicts add the items as update() does, one at a time.
Result<void> init_body(const Value& receiver, const Args& args) {
    const Value& body = without_body(receiver);
    const Kind kind = body.kind();
    if (kind == Kind::Property)
        return body.as<value::PropertyObject>()->descriptor == value::DescriptorKind::Property
                   ? init_property(receiver, args)
                   : init_method_wrapper(body, args);
    if (kind == Kind::StringIO) {
        // StringIO's __init__ takes the initial value and newline afresh, at position 0.
        const Value model = QV_TRY(functions::call_value(
            modules::module_member(modules::module_value(*modules::find_module("io")), "StringIO")
                .value(),
            args));
        auto& stream = *body.as<value::StringIoBody>();
        auto& made = *model.as<value::StringIoBody>();
        QV_TRY(value::charge_object(&stream, made.buf.size()));
        value::credit_object(&stream, stream.buf.size());
        stream.buf = std::move(made.buf);
        stream.newline = std::move(made.newline);
        stream.translate = made.translate;
        stream.pos = 0;
        stream.mark_cp = 0;
        stream.mark_at = 0;
        stream.closed = false;
        return {};
    }
    if (!takes_init_arguments(body)) return {};
    if (kind == Kind::ChainMap) {
        // ChainMap's __init__ sets the maps afresh: the ones given, or one empty dict.
        static const Value CHAIN_MAP =
            modules::module_member(modules::module_value(*modules::find_module("collections")),
                                   "ChainMap")
                .value();
        const Value model = QV_TRY(functions::call_value(CHAIN_MAP, args));
        body.as<value::ChainMapBody>()->maps = model.as<value::ChainMapBody>()->maps;
        return {};
    }
    // Without arguments the fresh value is empty: lists, sets and bytearrays are cleared, the
    // dict types keep what they hold.
    if (args.positional.empty() && args.keywords.empty()) {
        switch (kind) {
        case Kind::List:
        case Kind::Set:
        case Kind::ByteArray:
            if (value::is_truthy(body)) QV_TRY(functions::call_method(body, SYM_clear, {}));
            return {};
        case Kind::Dict:
        case Kind::OrderedDict:
        case Kind::Counter: return {};
        default: break;
        }
    }
    const Value type = QV_TRY(constructor_of(body));
    InitArguments checked = QV_TRY(without_items(kind, args));
    Result<Value> model = functions::call_value(type, Args{checked.positional, checked.keywords});
    // An encoding is looked up once the value is emptied.
    if (!model &&
        !(kind == Kind::ByteArray && protocol::is_raised(model.error(), Exc::LookupError)))
        return fail(std::move(model).error());
    switch (kind) {
    case Kind::List:
    case Kind::Set:
    case Kind::Deque:
    case Kind::ByteArray:
        QV_TRY(functions::call_method(body, SYM_clear, {}));
        if (kind == Kind::Deque)
            body.as<value::DequeBody>()->maxlen = model->as<value::DequeBody>()->maxlen;
        if (kind == Kind::ByteArray)
            return call_on(body, SYM_extend, QV_TRY(functions::call_value(type, args)));
        if (!checked.items) return {};
        return call_on(body, kind == Kind::Set ? SYM_update : SYM_extend, *checked.items);
    case Kind::DefaultDict:
        static_cast<value::DefaultDictBody*>(value::dict_body(body))->factory =
            static_cast<value::DefaultDictBody*>(value::dict_body(*model))->factory;
        break;
    default: break;
    }
    std::vector<Value> given;
    if (checked.items) given.push_back(*checked.items);
    // Counter's __init__ calls self.update, the class's own too; OrderedDict's stores through
    // the instance's own item store where it has one.
    if (kind == Kind::Counter && receiver.is(Kind::Instance)) {
        QV_TRY(functions::call_value(QV_TRY(get_attribute(receiver, SYM_update)),
                                     Args{given, args.keywords}));
        return {};
    }
    if (receiver.is(Kind::Instance) &&
        QV_TRY(own_store_call(receiver, SYM_update, Args{given, args.keywords})))
        return {};
    QV_TRY(functions::call_method(body, SYM_update, Args{given, args.keywords}));
    return {};
}

Result<std::optional<Value>> body_attribute(const Value& instance, Symbol name) {
    const Value* body = builtin_body(instance);
    if (!body) return std::nullopt;
    const bool property = property_body(instance) != nullptr;
    // A class method that builds a value (fromkeys, from_bytes) builds one of the class.
    const Value& cls = instance.as<value::InstanceObject>()->cls;
    if (is_class_builder(cls, symbol_text(name)))
        return QV_TRY(value::make_bound_method(cls, Value(), std::string(symbol_text(name))));
    if (name == SYM___init__ || functions::find_method(body->kind(), name) ||
        (property && is_property_method(symbol_text(name))))
        return QV_TRY(value::make_bound_method(instance, Value(), std::string(symbol_text(name))));
    // The class's __doc__ hides the property's own, as in CPython.
    if (property && name == SYM___doc__) return std::nullopt;
    if (body->is(Kind::Partial) && name == SYM___reduce__)
        return QV_TRY(modules::functools::partial_state_method(instance, symbol_text(name)));
    Result<Value> r = get_attribute(*body, name);
    if (!r && is_attribute_error(r.error())) return std::nullopt;
    if (body->is(Kind::ChainMap) && symbol_text(name) == "parents") return chain_of_class(cls, *r);
    return QV_TRY(std::move(r));
}

namespace {

// The types whose __str__ is object's, which shows the repr of the value's own class.
bool has_object_str(Kind kind) {
    switch (kind) {
    case Kind::Int:
    case Kind::BigInt:
    case Kind::Float:
    case Kind::Complex:
    case Kind::List:
    case Kind::Tuple:
    case Kind::Dict:
    case Kind::Set:
    case Kind::Frozenset:
    case Kind::OrderedDict:
    case Kind::DefaultDict:
    case Kind::Counter:
    case Kind::Deque:
    case Kind::ChainMap:
    case Kind::Array: return true;
    default: return false;
    }
}

} // namespace

functions::MethodFn direct_body_method(const Value& body, Symbol name) {
    if (name.id >= sym::PREDEFINED_COUNT || DUNDER_SYMBOLS[name.id]) return nullptr;
    switch (body.kind()) {
    case Kind::List:
    case Kind::Set:
    case Kind::Frozenset:
    case Kind::Tuple:
    case Kind::Complex: break;
    case Kind::String:
        if (name == SYM_format || name == SYM_format_map) return nullptr;
        break;
    case Kind::Float:
        if (name == SYM_fromhex) return nullptr;
        break;
    case Kind::Dict:
        if (name == SYM_fromkeys) return nullptr;
        break;
    case Kind::OrderedDict:
    case Kind::Counter:
    case Kind::DefaultDict:
    case Kind::Deque:
        if (name == SYM_fromkeys || name == SYM_copy) return nullptr;
        break;
    default: return nullptr;
    }
    return functions::find_method(body.kind(), name);
}

bool unchanged_template(std::string_view text, std::string_view marks) {
    return !text.empty() && text.find_first_of(marks) == std::string_view::npos;
}

Result<Value> body_method_result(const Value& instance, const Value& body, Value result) {
    if ((is_mutable_kind(body.kind()) || body.is(Kind::StringIO)) && result.same_payload(body))
        return instance;
    return result;
}

Result<Value> call_body_method(const Value& instance, Symbol name, const Args& args) {
    if (const std::optional<Value> r = QV_TRY(own_store_call(instance, name, args))) return *r;
    const Value& body = *builtin_body(instance);
    if (functions::MethodFn method = direct_body_method(body, name))
        return body_method_result(instance, body, QV_TRY(method(body, args)));
    const value::ZoneReceiver receiver(body, instance);
    if (name == SYM___init__) {
        QV_TRY(init_body(instance, args));
        return Value();
    }
    const std::string_view text = symbol_text(name);
    if (const Value& cls = instance.as<value::InstanceObject>()->cls; is_class_builder(cls, text))
        return call_class_builder(cls, text, args);
    if (property_body(instance) && is_property_method(text))
        return call_property_method(instance, text, args);
    if ((body.is(Kind::Deque) || body.is(Kind::OrderedDict)) &&
        (name == SYM___reduce__ || name == SYM___reduce_ex__))
        return functions::reduce_collection(instance, args, name == SYM___reduce_ex__);
    // A deque's __getitem__ is a slot wrapper reading its key as an index: its body's.
    if (name == SYM___getitem__ && args.positional.size() == 1 && args.keywords.empty() &&
        !body.is(Kind::Deque))
        return body_getitem(instance, args.positional[0]);
    if (name == SYM___repr__ && args.positional.empty() && args.keywords.empty())
        return value::make_str(QV_TRY(body_repr(instance)));
    if (name == SYM___iter__ && args.positional.empty() && args.keywords.empty())
        return builtins::subclass_body_iterator(body);
    if (name == SYM___hash__ && args.positional.empty() && args.keywords.empty())
        return Value::from_int(QV_TRY(body_hash(instance)));
    // A deque's __copy__ is its copy(), which calls the instance's class.
    if ((name == SYM_copy || (name == SYM___copy__ && body.is(Kind::Deque))) &&
        args.positional.empty() && args.keywords.empty())
        return copy_of(instance);
    if (name == SYM_writelines && body.is(Kind::StringIO)) return stream_writelines(instance, args);
    if ((name == SYM_get || name == SYM_setdefault) && body.is(Kind::ChainMap))
        return chain_lookup(instance, name, args);
    // ChainMap's update is MutableMapping's, storing each item through `self[key] = value`:
    // run on the instance, the class's own __setitem__ sees them.
    if (name == SYM_update && body.is(Kind::ChainMap))
        return functions::find_method(Kind::ChainMap, SYM_update)(instance, args);
    if (name == SYM_new_child && body.is(Kind::ChainMap))
        return chain_of_class(instance.as<value::InstanceObject>()->cls,
                              QV_TRY(functions::call_method(body, name, args)));
    if (name == SYM___str__ && args.positional.empty() && args.keywords.empty() &&
        has_object_str(body.kind()))
        return value::make_str(QV_TRY(value::repr(instance)));
    if (name == SYM___format__ && args.positional.size() == 1 && args.keywords.empty() &&
        without_body(args.positional[0]).is(Kind::String))
        return body_format(instance, value::str_view(without_body(args.positional[0])));
    Value result = QV_TRY(functions::call_method(body, name, args));
    // A template with no field to replace is given back as it is, the instance itself.
    if (body.is(Kind::String) &&
        (((name == SYM_format || name == SYM_format_map) &&
          unchanged_template(value::str_view(body), "{}")) ||
         (name == SYM___mod__ && unchanged_template(value::str_view(body), "%"))))
        return instance;
    if (result.kind() == body.kind() &&
        (body.is(Kind::Date) || body.is(Kind::DateTime) || body.is(Kind::Time)) &&
        listed(SAME_CLASS_RESULTS, text)) {
        Value made = QV_TRY(value::make_instance(instance.as<value::InstanceObject>()->cls));
        made.as<value::InstanceObject>()->body = std::move(result);
        return made;
    }
    return body_method_result(instance, body, std::move(result));
}

Result<std::optional<Value>> class_builtin_attribute(const Value& cls, Symbol name) {
    const ClassObject& c = *cls.as<ClassObject>();
    if (c.body_type.is_none()) return std::nullopt;
    if (is_class_builder(cls, symbol_text(name)))
        return QV_TRY(value::make_bound_method(cls, Value(), std::string(symbol_text(name))));
    Result<Value> r = c.body_type.is(Kind::ModuleFunction)
                          ? modules::module_function_member(c.body_type, symbol_text(name))
                          : functions::type_method(c.body_type, name);
    if (!r && is_attribute_error(r.error())) return std::nullopt;
    return QV_TRY(std::move(r));
}

bool is_class_builder(const Value& cls, std::string_view method) {
    const ClassObject& c = *cls.as<ClassObject>();
    if (c.body_type.is_none()) return false;
    // Compared as views, lengths first: a method call on an instance of a class with a builtin
    // base asks this on every call.
    const std::string_view base = c.builtin_base;
    if (method == "fromkeys") return is_dict_type(base) || base == "ChainMap";
    if (base == "date") return listed(DATE_BUILDERS, method);
    if (base == "datetime") return listed(DATETIME_BUILDERS, method);
    if (base == "time") return method == "fromisoformat";
    if (method == "from_float") return base == "Decimal" || base == "Fraction";
    if (method == "from_decimal") return base == "Fraction";
    if (method == "from_bytes") return base == "int";
    return method == "fromhex" && (base == "bytes" || base == "bytearray" || base == "float");
}

Result<Value> call_class_with_fields(const Value& cls, const Value& plain) {
    static constexpr std::string_view DATE_FIELDS[] = {"year",   "month",  "day",        "hour",
                                                       "minute", "second", "microsecond"};
    const std::span<const std::string_view> fields =
        plain.is(Kind::Date)       ? std::span(DATE_FIELDS, 3)
        : plain.is(Kind::DateTime) ? std::span(DATE_FIELDS)
                                   : std::span(DATE_FIELDS + 3, 4);
    auto& symbols = state::current().symbols;
    std::vector<Value> args;
    for (std::string_view field : fields)
        args.push_back(QV_TRY(get_attribute(plain, symbols.intern(field))));
    std::vector<Kwarg> keywords;
    if (!plain.is(Kind::Date)) {
        Value tz = QV_TRY(get_attribute(plain, SYM_tzinfo));
        if (!tz.is_none()) keywords.push_back({SYM_tzinfo, tz});
    }
    return functions::call_value(cls, Args{args, keywords});
}

Result<Value> call_class_builder(const Value& cls, std::string_view method, const Args& args) {
    const ClassObject& c = *cls.as<ClassObject>();
    if (listed(TEMPORAL, c.builtin_base)) {
        const Value builder = QV_TRY(modules::module_function_member(c.body_type, method));
        return call_class_with_fields(cls, QV_TRY(functions::call_value(builder, args)));
    }
    if (method == "from_float" || method == "from_decimal") {
        // The base class's conversion, then the class called with its value, as CPython does.
        const Value convert = QV_TRY(modules::module_function_member(c.body_type, method));
        const Value raw = QV_TRY(functions::call_value(convert, args));
        return instantiate(cls, Args{std::span<const Value>(&raw, 1), {}});
    }
    if (method == "fromhex" || method == "from_bytes") {
        // The type's own method, then the class called with its value, as CPython does.
        const Value builder = QV_TRY(functions::type_method(
            cls.as<ClassObject>()->body_type, method == "fromhex" ? SYM_fromhex : SYM_from_bytes));
        const Value raw = QV_TRY(functions::call_value(builder, args));
        return instantiate(cls, Args{std::span<const Value>(&raw, 1), {}});
    }
    if (c.builtin_base == "ChainMap") {
        // cls(dict.fromkeys(iterable, *args)), as ChainMap's class method makes it.
        const Value keys = QV_TRY(functions::call_value(
            QV_TRY(modules::module_function_member(c.body_type, method)), args));
        const std::vector<Value> maps = value::chain_maps(keys);
        return instantiate(cls, Args{maps, {}});
    }
    if (args.positional.empty() || args.positional.size() > 2 || !args.keywords.empty())
        return value::raise_error(
            Exc::TypeError,
            fill("fromkeys expected at least 1 argument, got {}", args.positional.size()));
    const Value made = QV_TRY(instantiate(cls, {}));
    const Value fill_value = args.positional.size() == 2 ? args.positional[1] : Value();
    Walk walk = QV_TRY(Walk::start(args.positional[0]));
    Value key;
    while (QV_TRY(walk.next_charged(key))) QV_TRY(set_item(made, key, fill_value));
    return made;
}

namespace {

// The instance whose class the result of `a op b` on values of `kind` takes: the left operand's
// method runs when it is of the kind (a plain value makes a plain result), else the right one's.
// Null when that operand is no instance of a subclass.
const Value* result_owner(const Value& a, const Value& b, Kind kind) {
    const Value* body = builtin_body(a);
    const Value& owner = a.is(kind) || (body && body->is(kind)) ? a : b;
    body = builtin_body(owner);
    return body && body->is(kind) ? &owner : nullptr;
}

} // namespace

Result<Value> keep_deque_class(ast::Operator op, const Value& a, const Value& b, const Value& x,
                               const Value& y, Value result) {
    if (!result.is(Kind::Deque)) return result;
    const Value* owner = result_owner(a, b, Kind::Deque);
    if (!owner) return result;
    // As CPython's: the deque operand copied by calling its class with it (and its maxlen),
    // then the copy extended by the other deque or repeated in place.
    const Value& cls = owner->as<value::InstanceObject>()->cls;
    const auto& maxlen = builtin_body(*owner)->as<value::DequeBody>()->maxlen;
    const Value args[] = {*owner, Value::from_int(static_cast<std::int64_t>(maxlen.value_or(0)))};
    const Value made = QV_TRY(instantiate(cls, Args{std::span(args, maxlen ? 2 : 1), {}}));
    const Value* made_body = made.is(Kind::Deque) ? &made : builtin_body(made);
    if (!made_body || !made_body->is(Kind::Deque))
        return value::raise_error(Exc::TypeError,
                                  fill("{}() must return a deque, not {}", value::type_name(*owner),
                                       value::type_name(made)));
    // The other deque is walked as deque.extend walks any iterable (by its class's own
    // __iter__ too); a count is read as its value.
    const Value& other = op == ast::Operator::Add ? (owner == &a ? b : a) : (owner == &a ? y : x);
    QV_TRY(inplace_op(op, *made_body, other));
    return made;
}

Result<Value> keep_chain_class(const Value& a, const Value& b, Value result) {
    if (!result.is(Kind::ChainMap)) return result;
    const Value* owner = result_owner(a, b, Kind::ChainMap);
    if (!owner) return result;
    return chain_of_class(owner->as<value::InstanceObject>()->cls, result);
}

Result<Value> body_getitem(const Value& instance, const Value& key) {
    const Value& body = *builtin_body(instance);
    // A set takes no subscript: the refusal names the instance's class, as CPython's does.
    if (body.is(Kind::Set) || body.is(Kind::Frozenset))
        return value::raise_error(
            Exc::TypeError, fill("'{}' object is not subscriptable", value::type_name(instance)));
    if (body.is(Kind::DefaultDict) || body.is(Kind::Counter)) {
        // A __missing__ of the class's own stands in for the type's default.
        if (const Value* missing = find_special(instance, SYM___missing__)) {
            if (!QV_TRY(value::dict_find(*value::dict_body(body), key)))
                return call_special(instance, Value(*missing), SYM___missing__,
                                    Args{std::span<const Value>(&key, 1), {}});
        }
    }
    Result<Value> r = get_item(body, key);
    if (r || !(body.is(Kind::Dict) || body.is(Kind::OrderedDict) || body.is(Kind::ChainMap)) ||
        !protocol::is_raised(r.error(), Exc::KeyError))
        return r;
    const Value* missing = find_special(instance, SYM___missing__);
    if (!missing) return r;
    return call_special(instance, Value(*missing), SYM___missing__,
                        Args{std::span<const Value>(&key, 1), {}});
}

Result<std::string> body_repr(const Value& instance) {
    const Value& body = *builtin_body(instance);
    // A set met again inside its own text is written by the class's name, as CPython's is.
    if ((body.is(Kind::Set) || body.is(Kind::Frozenset)) &&
        (body.object()->flags & value::OBJ_REPR_MARK))
        return class_name(instance) + "(...)";
    // Counter's repr is Python: an instance that is false is its class's name alone, else the
    // dict of its own most_common() (of itself, where that refuses to order), so a class's own
    // truth, most_common or items is met.
    if (body.is(Kind::Counter) &&
        (protocol::find_dunder(instance, SYM___bool__) ||
         protocol::find_dunder(instance, SYM___len__) ||
         lookup_in_mro(instance.as<value::InstanceObject>()->cls, SYM_most_common) ||
         lookup_in_mro(instance.as<value::InstanceObject>()->cls, SYM_items))) {
        if (!QV_TRY(truthy(instance))) return class_name(instance) + "()";
        Result<Value> common =
            functions::call_value(QV_TRY(get_attribute(instance, SYM_most_common)), Args{});
        if (!common && !protocol::is_raised(common.error(), Exc::TypeError))
            return fail(std::move(common).error());
        const Value source = common ? std::move(*common) : instance;
        const Value d = QV_TRY(functions::call_builtin(
            functions::builtin_value("dict"), Args{std::span<const Value>(&source, 1), {}}));
        return fill("{}({})", class_name(instance), QV_TRY(value::repr(d)));
    }
    // A set's and a deque's text list what the instance's own __iter__ gives, as CPython's do.
    const bool set = body.is(Kind::Set) || body.is(Kind::Frozenset);
    if ((set || body.is(Kind::Deque)) && protocol::find_dunder(instance, SYM___iter__)) {
        if (set && value::set_body(body)->table.empty()) return class_name(instance) + "()";
        const std::string listed =
            QV_TRY(value::repr(QV_TRY(value::make_list(QV_TRY(collect(instance))))));
        if (set)
            return fill("{}({{{}}})", class_name(instance), listed.substr(1, listed.size() - 2));
        const auto& maxlen = body.as<value::DequeBody>()->maxlen;
        return maxlen ? fill("{}({}, maxlen={})", class_name(instance), listed, *maxlen)
                      : fill("{}({})", class_name(instance), listed);
    }
    const value::ZoneReceiver receiver(body, instance);
    std::string text = QV_TRY(value::repr(body));
    switch (body.kind()) {
    case Kind::Set:
        if (text == "set()") return class_name(instance) + "()";
        return fill("{}({})", class_name(instance), text);
    case Kind::Frozenset:
    case Kind::OrderedDict:
    case Kind::DefaultDict:
    case Kind::Counter:
    case Kind::Deque:
    case Kind::ChainMap:
    case Kind::Array:
    case Kind::Partial:
    case Kind::ByteArray:
    case Kind::Date:
    case Kind::DateTime:
    case Kind::Time:
    case Kind::TimeDelta:
    case Kind::Fraction: return class_name(instance) + text.substr(text.find('('));
    case Kind::BuiltinIter:
        // count's repr names the instance's type, as CPython's does.
        if (body.as<value::IteratorObject>()->name == value::BuiltinIterName::Count)
            return class_name(instance) + text.substr(text.find('('));
        return text;
    default: return text;
    }
}

Result<Value> body_format(const Value& instance, std::string_view spec) {
    // str(v) for an empty spec, as CPython's do.
    if (spec.empty()) return value::make_str(QV_TRY(value::str(instance)));
    const Value& body = *builtin_body(instance);
    const bool formats = body.is(Kind::Int) || body.is(Kind::BigInt) || body.is(Kind::Float) ||
                         body.is(Kind::Complex) || body.is(Kind::String) || body.is(Kind::Date) ||
                         body.is(Kind::DateTime) || body.is(Kind::Time) || body.is(Kind::Decimal);
    if (!formats)
        return value::raise_error(
            Exc::TypeError,
            fill("unsupported format string passed to {}.__format__", value::type_name(instance)));
    const std::string text = QV_TRY(format::format_as(body, spec, instance));
    if (body.is(Kind::String) && text == value::str_view(body)) return instance;
    return value::make_str(text);
}

Result<std::int64_t> body_hash(const Value& instance) {
    const Value& body = *builtin_body(instance);
    const value::ZoneReceiver receiver(body, instance);
    if (is_mutable_kind(body.kind()))
        return value::raise_error(Exc::TypeError,
                                  fill("unhashable type: '{}'", value::type_name(instance)));
    return value::hash_value(body);
}

} // namespace quorvane::eval::classes
