#include "eval/functions/builtins.hpp"
#include "eval/api/core.hpp"
#include "eval/classes/abc_checks.hpp"
#include "eval/classes/builtin_bases.hpp"
#include "eval/classes/dataclass.hpp"
#include "eval/classes/enum_body.hpp"
#include "eval/exceptions/exception_bases.hpp"
#include "eval/format/format.hpp"
#include "eval/functions/builtins_support.hpp"
#include "eval/functions/generators.hpp"
#include "eval/functions/method_dispatch.hpp"
#include "eval/functions/methods/method_table.hpp"
#include "eval/internal.hpp"
#include "eval/typing/generic_alias.hpp"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>

#include "eval/classes/class_lookup.hpp"
#include "eval/exceptions/exception_types.hpp"
#include "eval/exceptions/exceptions.hpp"
#include "eval/iterate.hpp"
#include "eval/modules/functools/cached_property_class.hpp"
#include "eval/modules/library/library_sources.hpp"
#include "eval/modules/module.hpp"
#include "eval/protocol/protocol.hpp"
#include "eval/protocol/text_request.hpp"
#include "eval/typing/type_union.hpp"
#include "numeric/bigint.hpp"
#include "numeric/float_text.hpp"
#include "numeric/number_text.hpp"
#include "objects/bytes_object.hpp"
#include "objects/chainmap_view.hpp"
#include "objects/class_object.hpp"
#include "objects/cycle.hpp"
#include "objects/descriptor_objects.hpp"
#include "objects/dict_body.hpp"
#include "objects/list_body.hpp"
#include "objects/range_slice.hpp"
#include "objects/sequence_view.hpp"
#include "objects/set_body.hpp"
#include "objects/str_object.hpp"
#include "objects/tuple.hpp"
#include "objects/value_equal.hpp"
#include "runtime/check_point.hpp"
#include "runtime/memory.hpp"
#include "runtime/stack.hpp"
#include "runtime/state.hpp"
#include "runtime/symbol_names.hpp"
#include "text/str_repr.hpp"
#include "text/unicode.hpp"
#include "tools/resolver.hpp"
#include "types/chainmap.hpp"
#include "types/memoryview.hpp"
#include "types/types.hpp"

namespace quorvane::eval::functions {

using value::EnumKind;
using value::raise_error;
using value::type_name;

Result<Value> b_len(const Args& args) {
    QV_TRY(check({"len", 1, 1, Wording::Exact}, args));
    const Value& v = args.positional[0];
    switch (v.kind()) {
    case Kind::List: return Value::from_int(std::int64_t(value::list_body(v)->items.size()));
    case Kind::Tuple: return Value::from_int(std::int64_t(value::tuple_items(v).size()));
    case Kind::String: return Value::from_int(std::int64_t(value::str_length(v)));
    case Kind::Dict: return Value::from_int(std::int64_t(value::dict_body(v)->size()));
    case Kind::Set:
    case Kind::Frozenset: return Value::from_int(std::int64_t(value::set_body(v)->table.size()));
    case Kind::Instance: return Value::from_int(QV_TRY(protocol::user_len(v)));
    case Kind::Class: return Value::from_int(QV_TRY(classes::class_length(v)));
    case Kind::EnumMember:
        // A flag holds as many members as it has bits of its class's members.
        if (protocol::is_flag(v) && !protocol::find_dunder(v, SYM___len__))
            return Value::from_int(std::int64_t(protocol::flag_items(v).size()));
        return Value::from_int(QV_TRY(protocol::user_len(v)));
    default: return Value::from_int(QV_TRY(types::len(v)));
    }
}

namespace {

Result<Value> b_range(const Args& args) {
    QV_TRY(check({"range", 1, 3, Wording::Expected}, args));
    const std::size_t n = args.positional.size();
    Value start = Value::from_int(0), stop, step = Value::from_int(1);
    // An int, the common bound, is taken as it is.
    auto bound = [](const Value& v) -> Result<Value> {
        if (v.is(Kind::Int)) return v;
        return int_arg(v);
    };
    if (n == 1) {
        stop = QV_TRY(bound(args.positional[0]));
    } else {
        start = QV_TRY(bound(args.positional[0]));
        stop = QV_TRY(bound(args.positional[1]));
        if (n == 3) step = QV_TRY(bound(args.positional[2]));
    }
    if (step.is(Kind::Int) && step.int_value() == 0)
        return raise_error(Exc::ValueError, "range() arg 3 must not be zero");
    return types::make_range(start, stop, step);
}

Result<Value> b_repr(const Args& args) {
    QV_TRY(check({"repr", 1, 1, Wording::Exact}, args));
    const protocol::TextRequestScope request(protocol::TextRequest::ReprCall);
    return value::make_str(QV_TRY(value::repr(args.positional[0])));
}

Result<Value> b_str(const Args& args) {
    static constexpr Signature STR{"str", "object='', encoding='utf-8', errors='strict'",
                                   Wording::Keywords};
    const Bound<3> a = QV_TRY(bind<3>(STR, args));
    if (!a[0] && !a[1] && !a[2]) return value::make_str("");
    if (!a[1] && !a[2]) {
        if (a[0]->is(Kind::String)) return *a[0];
        if (a[0]->is(Kind::Int)) {
            char digits[24];
            const auto end = std::to_chars(digits, digits + sizeof digits, a[0]->int_value()).ptr;
            const auto n = static_cast<std::size_t>(end - digits);
            return value::make_str_sized({digits, n}, n);
        }
        const protocol::TextRequestScope request(protocol::TextRequest::StrCall);
        return value::make_str(QV_TRY(value::str(*a[0])));
    }
    // The decoding form: str(bytes, encoding, errors) is bytes.decode(encoding, errors).
    std::vector<Value> codec;
    for (std::size_t i = 1; i < 3; ++i) {
        if (!a[i]) continue;
        if (!classes::without_body(*a[i]).is(Kind::String))
            return raise_error(Exc::TypeError, fill("str() argument '{}' must be str, not {}",
                                                    STR.name(i), argument_type_name(*a[i])));
        // CPython reads both as C strings before it looks at the object.
        if (value::str_view(classes::without_body(*a[i])).find('\0') != std::string_view::npos)
            return raise_error(Exc::ValueError, "embedded null character");
        codec.push_back(classes::without_body(*a[i]));
    }
    if (!a[1]) codec.insert(codec.begin(), QV_TRY(value::make_str("utf-8")));
    Value source = a[0] ? classes::without_body(*a[0]) : QV_TRY(value::make_bytes(""));
    if (source.is(Kind::MemoryView))
        source = QV_TRY(value::make_bytes(types::view_bytes(*QV_TRY(types::usable_view(source)))));
    else if (source.is(Kind::Array))
        source = QV_TRY(value::make_bytes(*types::buffer_bytes(source)));
    if (source.is(Kind::String))
        return raise_error(Exc::TypeError, "decoding str is not supported");
    if (!source.is(Kind::Bytes) && !source.is(Kind::ByteArray))
        return raise_error(Exc::TypeError,
                           fill("decoding to str: need a bytes-like object, {} found",
                                type_name(a[0] ? *a[0] : source)));
    return call_method(source, SYM_decode, Args{codec, {}});
}

Result<Value> b_bool(const Args& args) {
    QV_TRY(check({"bool", 0, 1, Wording::Expected}, args));
    if (args.positional.empty()) return Value::from_bool(false);
    return Value::from_bool(QV_TRY(truthy(args.positional[0])));
}

// int(text, base) of a str, bytes or bytearray; bytes hold ASCII text only, and their repr
// names them in the message.
Result<Value> int_of_text(const Value& v, int base) {
    if (v.is(Kind::String)) return types::int_from_text(value::str_view(v), base);
    const std::string_view bytes = v.is(Kind::ByteArray)
                                       ? std::string_view(v.as<value::ByteArrayBody>()->bytes)
                                       : value::bytes_view(v);
    return types::int_from_text(bytes, base, true);
}

bool is_text_like(const Value& v) {
    return v.is(Kind::String) || v.is(Kind::Bytes) || v.is(Kind::ByteArray);
}

// The value of a member of an int, IntFlag or float enum, which int() and float() convert as
// that value; nothing for other members.
const Value* numeric_member_value(const Value& member) {
    const auto* m = member.as<value::EnumMemberObject>();
    const bool numeric = m->enum_kind == value::EnumKind::Int ||
                         m->enum_kind == value::EnumKind::IntFlag ||
                         m->enum_kind == value::EnumKind::Float;
    return numeric ? &m->value : nullptr;
}

Result<Value> b_int(const Args& args) {
    static constexpr Signature INT{"int", "x=0, /, base=10", Wording::Keywords};
    const auto [given, base_value] = QV_TRY(bind<2>(INT, args));
    if (!given) {
        if (base_value) return raise_error(Exc::TypeError, "int() missing string argument");
        return Value::from_int(0);
    }
    const Value& v = *given;
    if (base_value) {
        const std::int64_t base = QV_TRY(index_arg(*base_value, true));
        if (base != 0 && (base < 2 || base > 36))
            return raise_error(Exc::ValueError, "int() base must be >= 2 and <= 36, or 0");
        const Value& text = classes::without_body(v);
        if (!is_text_like(text))
            return raise_error(Exc::TypeError, "int() can't convert non-string with explicit base");
        return int_of_text(text, static_cast<int>(base));
    }
    switch (v.kind()) {
    case Kind::Int:
    case Kind::BigInt: return v;
    case Kind::Bool: return Value::from_int(v.bool_value());
    case Kind::Float: {
        const double d = v.float_value();
        if (std::isinf(d))
            return raise_error(Exc::OverflowError, "cannot convert float infinity to integer");
        if (std::isnan(d))
            return raise_error(Exc::ValueError, "cannot convert float NaN to integer");
        const double t = std::trunc(d);
        if (std::fabs(t) < 9.2e18) return Value::from_int(static_cast<std::int64_t>(t));
        char buffer[400];
        std::snprintf(buffer, sizeof buffer, "%.0f", t);
        return value::int_from_decimal_text(buffer);
    }
    case Kind::String:
    case Kind::Bytes:
    case Kind::ByteArray: return int_of_text(v, 10);
    // Any other buffer is read as the bytes it holds.
    case Kind::MemoryView:
    case Kind::Array:
        if (const auto bytes = types::simple_buffer(v))
            return int_of_text(QV_TRY(value::make_bytes(*bytes)), 10);
        break;
    case Kind::Decimal:
    case Kind::Fraction: return call_method(v, SYM___trunc__, {});
    case Kind::Instance:
        if (auto r = QV_TRY(protocol::user_int(v))) return std::move(*r);
        break;
    case Kind::EnumMember:
        // IntEnum and IntFlag members are ints; members of float enums convert as floats.
        if (const Value* inner = numeric_member_value(v)) return b_int(Args{{inner, 1}, {}});
        break;
    default: break;
    }
    return raise_error(Exc::TypeError, fill("int() argument must be a string, a bytes-like object "
                                            "or a real number, not '{}'",
                                            type_name(v)));
}

Result<Value> b_float(const Args& args) {
    QV_TRY(check({"float", 0, 1, Wording::Expected}, args));
    if (args.positional.empty()) return Value::from_float(0.0);
    const Value& v = args.positional[0];
    switch (v.kind()) {
    case Kind::Float: return v;
    case Kind::Int: return Value::from_float(static_cast<double>(v.int_value()));
    case Kind::Bool: return Value::from_float(v.bool_value() ? 1.0 : 0.0);
    case Kind::BigInt: {
        const double d = value::bigint_to_double(v);
        if (std::isinf(d))
            return raise_error(Exc::OverflowError, "int too large to convert to float");
        return Value::from_float(d);
    }
    case Kind::String:
    case Kind::Bytes:
    case Kind::ByteArray:
    case Kind::MemoryView:
    case Kind::Array: {
        // A buffer other than bytes is read as the bytes it holds (a released or strided view
        // gives none); a refusal shows the buffer.
        const auto buffer =
            v.is(Kind::String) ? std::optional(value::str_view(v)) : types::simple_buffer(v);
        if (!buffer) break;
        const std::string_view text = *buffer;
        // The parse may copy the text: room for that is checked before it runs.
        QV_TRY(value::check_room(text.size()));
        // Bytes hold ASCII text only; a str may use any script's digits and spaces.
        if (v.is(Kind::String) || unicode::is_ascii(text)) {
            if (auto d = QV_TRY(text::parse_float_text(text))) return Value::from_float(*d);
        }
        return raise_error(Exc::ValueError,
                           fill("could not convert string to float: {}", QV_TRY(value::repr(v))));
    }
    case Kind::Decimal:
    case Kind::Fraction: return call_method(v, SYM___float__, {});
    case Kind::Instance:
        if (auto r = QV_TRY(protocol::user_float(v))) return std::move(*r);
        break;
    case Kind::EnumMember:
        // Members of int and float enums convert as their values.
        if (const Value* inner = numeric_member_value(v)) return b_float(Args{{inner, 1}, {}});
        break;
    default: break;
    }
    return raise_error(Exc::TypeError, fill("float() argument must be a string or a real number, "
                                            "not '{}'",
                                            type_name(v)));
}

Result<Value> b_list(const Args& args) {
    QV_TRY(check({"list", 0, 1, Wording::Expected}, args));
    if (args.positional.empty()) return value::make_list();
    const Value& from = args.positional[0];
    // A list or a tuple is copied straight into the new list, one operation per item.
    if (from.is(Kind::List) || from.is(Kind::Tuple)) {
        const std::span<const Value> items = value::sequence_view(from);
        QV_TRY(charge_items(items.size()));
        return value::make_list_slice(items, 0, static_cast<std::int64_t>(items.size()), 1);
    }
    return value::make_list(QV_TRY(collect(from)));
}

Result<Value> b_tuple(const Args& args) {
    QV_TRY(check({"tuple", 0, 1, Wording::Expected}, args));
    if (args.positional.empty()) return value::make_tuple(std::span<const Value>());
    const Value& from = args.positional[0];
    if (from.is(Kind::Tuple)) return from;
    if (from.is(Kind::List)) {
        QV_TRY(charge_items(value::list_body(from)->items.size()));
        return value::make_tuple(std::span<const Value>(value::list_body(from)->items));
    }
    return value::make_tuple(QV_TRY(collect(from)));
}

Result<Value> b_dict(const Args& args) {
    // Keywords are the dict's items.
    QV_TRY(check({"dict", 0, 1, Wording::Expected}, Args{args.positional, {}}));
    Value dict = QV_TRY(value::make_dict());
    value::DictBody& body = *value::dict_body(dict);
    if (!args.positional.empty()) {
        Value src = args.positional[0];
        if (auto mapping = QV_TRY(protocol::user_mapping_as_dict(src))) src = std::move(*mapping);
        if (src.is(Kind::ChainMap)) src = QV_TRY(types::chain_contents(src));
        if (src.is(Kind::Dict) || src.is(Kind::OrderedDict) || src.is(Kind::Counter) ||
            src.is(Kind::DefaultDict)) {
            QV_TRY(value::dict_merge(body, *value::dict_body(src), value::merge_kind(dict, src)));
        } else {
            QV_TRY(methods::store_pairs(body, src));
        }
    }
    QV_TRY(methods::merge_keywords(dict, args.keywords));
    return dict;
}

// The class a builtin type name stands for in isinstance: the value's own type name, with
// bool counting as an int.
bool is_instance_of_name(const Value& v, std::string_view name) {
    // Builtin kinds know their classes (an OrderedDict is a dict, a bool an int).
    if (auto builtin = types::isinstance_builtin(v, name)) return *builtin;
    const std::string_view own = type_name(v);
    if (own == name) return true;
    if (name == "int" && v.is(Kind::Bool)) return true;
    if (name == "object") return true;
    if (v.is(Kind::EnumMember)) {
        // Members of str and int enums are strs and ints.
        const EnumKind k = v.as<value::EnumMemberObject>()->enum_kind;
        if (name == "str") return k == EnumKind::Str;
        if (name == "int") return k == EnumKind::Int || k == EnumKind::IntFlag;
        if (name == "float") return k == EnumKind::Float;
    }
    // Named-tuple classes are tuples.
    return name == "tuple" && !classes::named_tuple_class(v).is_none();
}

// The metaclass's __instancecheck__ or __subclasscheck__ of `cls` applied to `v`, when it
// defines one; else ABCMeta's, asking the class's __subclasshook__.
Result<std::optional<bool>> metaclass_check(const Value& cls, Symbol hook, const Value& v) {
    const Value* m = classes::find_special(cls, hook);
    if (!m) return classes::abc_subclass_hook(cls, hook, v);
    const Value arg[] = {v};
    return QV_TRY(truthy(QV_TRY(classes::call_special(cls, Value(*m), hook, Args{arg, {}}))));
}

} // namespace

bool plain_class_check(const Value& sub, const Value& cls) {
    const auto& c = *cls.as<value::ClassObject>();
    return sub.is(Kind::Class) && c.metaclass.is_none() && classes::is_subclass_of(sub, cls) &&
           !c.dict.find(SYM__is_protocol);
}

namespace {

Result<bool> is_subclass(const Value& a, const Value& given);
Result<Value> b_type(const Args& args);

// The check of a tuple of classes, true at the first member `check` accepts. Tuples nest, so
// each is a level of a walk: counted against the recursion limit as CPython's nested checks
// are (`too_deep` past it), charged what it holds, on growable stack. Each member's check is
// far dearer than its charge, so a long tuple meets check points as it goes.
template <typename F>
Result<bool> class_tuple_check(const Value& classes, std::string_view too_deep, F&& check) {
    cycle::DepthGuard depth;
    if (!depth.ok()) return raise_error(Exc::RecursionError, std::string(too_deep));
    QV_TRY(depth.charge(value::tuple_items(classes).size()));
    return grow_stack([&]() -> Result<bool> {
        const std::span<const Value> members = value::tuple_items(classes);
        for (std::size_t i = 0; i < members.size(); ++i) {
            QV_TRY(value::check_step(i));
            if (QV_TRY(check(members[i]))) return true;
        }
        return false;
    });
}

Result<bool> is_instance_of_class(const Value& v, const Value& cls);

// issubclass(a, abc) by the classes registered with `abc`. A registered class may be an ABC
// with registrations of its own: the walk is bounded as the recursion is, so a cycle of them
// (which register refuses, and a crafted state may hold) ends in a RecursionError.
Result<bool> registered_subclass(const Value& a, const Value& abc) {
    const std::vector<Value>* registry = classes::abc_registry(abc);
    if (!registry) return false;
    if (QV_TRY(classes::directly_registered(abc, a))) return true;
    cycle::DepthGuard depth;
    if (!depth.ok())
        return raise_error(Exc::RecursionError,
                           "maximum recursion depth exceeded in __subclasscheck__");
    // A copy: a __subclasscheck__ the walk calls may register more.
    const std::vector<Value> registered = *registry;
    return grow_stack([&]() -> Result<bool> {
        for (const Value& r : registered) {
            if (QV_TRY(is_subclass(a, r))) return true;
        }
        return false;
    });
}

// isinstance or issubclass against an object that is no class: the hook its class defines
// (__instancecheck__ or __subclasscheck__) decides, as CPython looks it up on the type of the
// second argument; none when it has no such hook.
Result<std::optional<bool>> instance_hook(const Value& given, Symbol hook, const Value& v) {
    if (!given.is(Kind::Instance)) return std::optional<bool>();
    const std::optional<Value> method = protocol::find_dunder(given, hook);
    if (!method) return std::optional<bool>();
    return std::optional<bool>(QV_TRY(truthy(QV_TRY(protocol::call_dunder1(*method, given, v)))));
}

// Whether `v` is a value of a builtin kind that only its own type is named for, and `given`
// names that type (`isinstance(s, str)`): true at once.
bool of_own_type(const Value& v, const Value& given) {
    if (!given.is(Kind::BuiltinName)) return false;
    switch (v.kind()) {
    case Kind::Bool:
    case Kind::Int:
    case Kind::Float:
    case Kind::String:
    case Kind::Bytes:
    case Kind::List:
    case Kind::Tuple:
    case Kind::Dict:
    case Kind::Set:
    case Kind::Frozenset: return value::name_text(given) == value::type_name(v);
    default: return false;
    }
}

Result<bool> is_instance(const Value& v, const Value& given) {
    if (of_own_type(v, given)) return true;
    // A class is checked at once: it has no body, and is no union or alias.
    if (given.is(Kind::Class)) return is_instance_of_class(v, given);
    // functools.cached_property makes builtin descriptors, and is the Python class its
    // subclasses derive from.
    if (modules::functools::is_cached_property_maker(given)) {
        if (v.is(Kind::Property) && v.as<value::PropertyObject>()->cached) return true;
        return is_instance(v, QV_TRY(modules::functools::cached_property_class()));
    }
    const Value& cls = classes::without_body(given);
    if (auto members = QV_TRY(typing::union_members(cls))) return is_instance(v, *members);
    if (auto members = QV_TRY(typing::typing_union_members(cls))) return is_instance(v, *members);
    QV_TRY(typing::refuse_alias_check(cls, "isinstance"));
    switch (cls.kind()) {
    case Kind::Tuple:
        return class_tuple_check(cls, "maximum recursion depth exceeded in __instancecheck__",
                                 [&](const Value& c) { return is_instance(v, c); });
    case Kind::BuiltinName:
    case Kind::Type: {
        const std::string_view name = value::name_text(cls);
        // An instance of a class deriving from a builtin type is a value of that type.
        if (const Value* body = classes::builtin_body(v); body && name != "object") {
            if (QV_TRY(is_instance(*body, cls))) return true;
        }
        if (auto abstract = classes::value_is_abc_instance(v, name)) return *abstract;
        if (name == "type" && is_class_value(v)) return true;
        if (auto abstract = types::isinstance_builtin(v, name);
            abstract && name.find('.') != std::string_view::npos)
            return *abstract;
        return is_instance_of_name(v, name);
    }
    case Kind::ExceptionType:
        if (!v.is(Kind::Exception)) return false;
        return exceptions::matches_handler(v, cls);
    case Kind::ModuleFunction:
        if (const modules::Function* fn = modules::function_of(cls);
            fn && !fn->instance_type.empty()) {
            if (auto own = QV_TRY(classes::module_class_of(classes::without_body(v)));
                own && own->same_payload(cls))
                return true;
            return types::isinstance_builtin(classes::without_body(v), fn->instance_type)
                .value_or(false);
        }
        return raise_error(Exc::TypeError,
                           "isinstance() arg 2 must be a type, a tuple of types, or "
                           "a union");
    case Kind::Class: return is_instance_of_class(v, cls);
    default:
        if (auto hooked = QV_TRY(instance_hook(cls, SYM___instancecheck__, v))) return *hooked;
        return raise_error(Exc::TypeError,
                           "isinstance() arg 2 must be a type, a tuple of types, or "
                           "a union");
    }
}

// isinstance(v, cls) for a user class: an instance of the class itself at once, as of a
// subclass of a plain class; otherwise the metaclass's __instancecheck__ or a protocol's
// members decide, else the MRO of v's class, then the classes registered with an ABC.
Result<bool> is_instance_of_class(const Value& v, const Value& cls) {
    const Value t = classes::user_type_of(v);
    if (t.same_payload(cls) || plain_class_check(t, cls)) return true;
    if (auto hooked = QV_TRY(metaclass_check(cls, SYM___instancecheck__, v))) return *hooked;
    if (auto structural = QV_TRY(classes::protocol_check(v, cls, false))) return *structural;
    if (t.is(Kind::Class) && classes::is_subclass_of(t, cls)) return true;
    if (classes::abc_registry(cls)) {
        const Value type = QV_TRY(b_type(Args{std::span<const Value>(&v, 1), {}}));
        return registered_subclass(type, cls);
    }
    return false;
}

// An instance whose class defines its own __class__ is also an instance of the class that
// reports, as CPython's isinstance reads it when the type itself does not match.
Result<bool> is_instance_by_class_attribute(const Value& v, const Value& cls) {
    if (!v.is(Kind::Instance) || !classes::lookup_in_mro(classes::user_type_of(v), SYM___class__))
        return false;
    auto reported = get_attribute(v, SYM___class__);
    if (!reported) {
        if (classes::is_attribute_error(reported.error())) return false;
        return fail(std::move(reported).error());
    }
    if (!is_class_value(*reported) || reported->same_payload(classes::user_type_of(v)))
        return false;
    return is_subclass(*reported, cls);
}

// isinstance of a value of a plain builtin kind, whose only classes are its own type, int for a
// bool, and object, against one of those concrete types; none for anything else.
std::optional<bool> plain_kind_instance(const Value& v, const Value& cls) {
    if (!cls.is(Kind::BuiltinName)) return std::nullopt;
    std::string_view own;
    switch (v.kind()) {
    case Kind::Int: own = "int"; break;
    case Kind::Bool: own = "bool"; break;
    case Kind::Float: own = "float"; break;
    case Kind::String: own = "str"; break;
    case Kind::List: own = "list"; break;
    case Kind::Tuple: own = "tuple"; break;
    case Kind::Dict: own = "dict"; break;
    case Kind::Set: own = "set"; break;
    case Kind::Frozenset: own = "frozenset"; break;
    case Kind::None: own = "NoneType"; break;
    default: return std::nullopt;
    }
    static constexpr std::string_view CONCRETE[] = {"int",   "bool", "float", "str",      "list",
                                                    "tuple", "dict", "set",   "frozenset"};
    const std::string_view name = value::name_text(cls);
    for (std::string_view c : CONCRETE)
        if (c == name) return own == name || (name == "int" && v.is(Kind::Bool));
    return std::nullopt;
}

} // namespace

Result<Value> b_isinstance(const Args& args) {
    // An instance of the class itself, the commonest check, is answered before anything else,
    // then a builtin value against a builtin type.
    if (args.positional.size() == 2 && args.keywords.empty()) {
        const Value& v = args.positional[0];
        const Value& cls = args.positional[1];
        if (v.is(Kind::Instance) && cls.is(Kind::Class) &&
            v.as<value::InstanceObject>()->cls.same_payload(cls))
            return Value::from_bool(true);
        if (const std::optional<bool> plain = plain_kind_instance(v, cls)) [[likely]]
            return Value::from_bool(*plain);
    }
    QV_TRY(check({"isinstance", 2, 2, Wording::Expected}, args));
    const Value& v = args.positional[0];
    const Value& cls = args.positional[1];
    return Value::from_bool(QV_TRY(is_instance(v, cls)) ||
                            QV_TRY(is_instance_by_class_attribute(v, cls)));
}

namespace {

// The builtin type name a class value stands for; a module class (collections.OrderedDict)
// by the type of the values it makes.
std::string_view class_name_text(const Value& v) {
    if (v.is(Kind::ModuleFunction)) return modules::function_of(v)->instance_type;
    return value::name_text(v);
}

constexpr char ARG1_NOT_A_CLASS[] = "issubclass() arg 1 must be a class";

Result<bool> is_subclass(const Value& a, const Value& given) {
    if (given.is(Kind::Class) && plain_class_check(a, given)) return true;
    if (modules::functools::is_cached_property_maker(given))
        return is_subclass(a, QV_TRY(modules::functools::cached_property_class()));
    const Value& b = classes::without_body(given);
    if (auto members = QV_TRY(typing::union_members(b))) return is_subclass(a, *members);
    if (auto members = QV_TRY(typing::typing_union_members(b))) return is_subclass(a, *members);
    QV_TRY(typing::refuse_alias_check(b, "issubclass"));
    if (b.is(Kind::Tuple))
        return class_tuple_check(b, "maximum recursion depth exceeded in __subclasscheck__",
                                 [&](const Value& c) { return is_subclass(a, c); });
    // A __subclasscheck__ is asked whatever the first argument is; without one it must be a
    // class.
    if (b.is(Kind::Class)) {
        if (auto hooked = QV_TRY(metaclass_check(b, SYM___subclasscheck__, a))) return *hooked;
        if (!is_class_value(a)) return raise_error(Exc::TypeError, ARG1_NOT_A_CLASS);
        if (!a.same_payload(b))
            if (auto structural = QV_TRY(classes::protocol_check(a, b, true))) return *structural;
    }
    if (auto hooked = QV_TRY(instance_hook(b, SYM___subclasscheck__, a))) return *hooked;
    if (!is_class_value(a)) return raise_error(Exc::TypeError, ARG1_NOT_A_CLASS);
    if (!is_class_value(b))
        return raise_error(Exc::TypeError,
                           "issubclass() arg 2 must be a class, a tuple of classes, or a union");
    if (a.is(Kind::Class)) {
        const auto* c = a.as<value::ClassObject>();
        if (b.is(Kind::Class)) {
            if (a.same_payload(b)) return true;
            for (const Value& base : c->mro_rest) {
                if (base.same_payload(b)) return true;
            }
            return registered_subclass(a, b);
        }
        if (class_name_text(b) == "object") return true;
        if (b.is(Kind::Type))
            if (auto abstract = classes::class_is_abc_subclass(a, class_name_text(b)))
                return *abstract;
        if (c->builtin_base == "type" && class_name_text(b) == "type") return true;
        // An enum of a data type (IntEnum, class E(float, Enum)) derives from that type.
        if (const auto data = classes::enum_data_type(*c);
            data && !b.is(Kind::ExceptionType) &&
            types::issubclass_builtin(*data, class_name_text(b)).value_or(false))
            return true;
        // Named-tuple classes derive from tuple, whose values their instances are.
        if (c->named_tuple)
            return !b.is(Kind::ExceptionType) &&
                   types::issubclass_builtin("tuple", class_name_text(b)).value_or(false);
        if (!c->body_type.is_none())
            return !b.is(Kind::ExceptionType) &&
                   types::issubclass_builtin(c->builtin_base, class_name_text(b)).value_or(false);
        return b.is(Kind::ExceptionType) && !c->builtin_base.empty() &&
               exceptions::class_derives_exception(*c, class_name_text(b));
    }
    if (b.is(Kind::Class)) return registered_subclass(a, b);
    if (a.is(Kind::ExceptionType) && b.is(Kind::ExceptionType))
        return exceptions::exception_type_issubclass(class_name_text(a), class_name_text(b));
    if (class_name_text(b) == "object") return true;
    if (a.is(Kind::ExceptionType) || b.is(Kind::ExceptionType)) return false;
    return types::issubclass_builtin(class_name_text(a), class_name_text(b)).value_or(false);
}

Result<Value> b_issubclass(const Args& args) {
    QV_TRY(check({"issubclass", 2, 2, Wording::Expected}, args));
    return Value::from_bool(QV_TRY(is_subclass(args.positional[0], args.positional[1])));
}

Result<Value> b_type(const Args& args) {
    // type(x) refuses keywords; any other count but the three of type(name, bases, dict) is
    // refused before keywords are looked at.
    const std::size_t n = args.positional.size();
    if (n == 3) return type_new(args);
    if (n != 1) return raise_error(Exc::TypeError, "type() takes 1 or 3 arguments");
    QV_TRY(check({"type", 1, 1, Wording::Exact}, args));
    const Value& v = args.positional[0];
    switch (v.kind()) {
    case Kind::Instance: {
        const Value& cls = v.as<value::InstanceObject>()->cls;
        // object() values are of the builtin object.
        if (cls.same_payload(state::current().object_class)) return builtin_value("object");
        return cls;
    }
    case Kind::Exception: return value::exception_object(v)->type;
    case Kind::EnumMember: return v.as<value::EnumMemberObject>()->cls;
    case Kind::Class:
        if (!v.as<value::ClassObject>()->metaclass.is_none())
            return v.as<value::ClassObject>()->metaclass;
        break;
    default: break;
    }
    if (auto cls = QV_TRY(classes::module_class_of(v))) return *cls;
    const std::string_view name = type_name(v);
    Value builtin = builtin_value(name);
    if (!builtin.is_none()) return builtin;
    return value::make_str(name, Kind::Type);
}

constexpr Builtin TABLE[] = {
    {"print", b_print},
    {"input", b_input},
    {"len", b_len},
    {"range", b_range},
    {"repr", b_repr},
    {"str", b_str},
    {"int", b_int},
    {"float", b_float},
    {"bool", b_bool},
    {"list", b_list},
    {"tuple", b_tuple},
    {"dict", b_dict},
    {"set", b_set},
    {"isinstance", b_isinstance},
    {"issubclass", b_issubclass},
    {"type", b_type},
    {"abs", b_abs},
    {"round", b_round},
    {"pow", b_pow},
    {"divmod", b_divmod},
    {"sum", b_sum},
    {"min", b_min},
    {"max", b_max},
    {"sorted", b_sorted},
    {"any", b_any},
    {"all", b_all},
    {"frozenset", b_frozenset},
    {"bytes", b_bytes},
    {"bytearray", b_bytearray},
    {"complex", b_complex},
    {"chr", b_chr},
    {"ord", b_ord},
    {"hex", b_hex},
    {"oct", b_oct},
    {"bin", b_bin},
    {"hash", b_hash},
    {"id", b_id},
    {"callable", b_callable},
    {"ascii", b_ascii},
    {"format", b_format},
    {"reversed", b_reversed},
    {"iter", b_iter},
    {"next", b_next},
    {"map", b_map},
    {"filter", b_filter},
    {"zip", b_zip},
    {"enumerate", b_enumerate},
    {"slice", b_slice},
    {"getattr", b_getattr},
    {"hasattr", b_hasattr},
    {"setattr", b_setattr},
    {"delattr", b_delattr},
    {"vars", b_vars},
    {"memoryview", b_memoryview},
    {"property", b_property},
    {"staticmethod", b_staticmethod},
    {"classmethod", b_classmethod},
    {"super", b_super},
    {"object", b_object},
    {"aiter", b_aiter},
    {"anext", b_anext},
};

constexpr std::uint16_t COUNT = sizeof(TABLE) / sizeof(TABLE[0]);

Value value_at(std::uint16_t i) {
    return Value::static_name(Kind::BuiltinName, TABLE[i].name, i);
}

} // namespace

Result<Value> type_instance_check(const Value& cls, const Value& v, bool subclass) {
    if (subclass && !is_class_value(v))
        return raise_error(Exc::TypeError, "issubclass() arg 1 must be a class");
    // A user class answers by the MRO of the class alone, without its metaclass's hooks or the
    // classes registered with it.
    if (cls.is(Kind::Class)) {
        const Value t = subclass ? v : QV_TRY(b_type(Args{std::span<const Value>(&v, 1), {}}));
        return Value::from_bool(t.is(Kind::Class) &&
                                (t.same_payload(cls) || classes::is_subclass_of(t, cls)));
    }
    return Value::from_bool(subclass ? QV_TRY(is_subclass(v, cls)) : QV_TRY(is_instance(v, cls)));
}

bool is_class_value(const Value& v) {
    if (v.is(Kind::Class) || v.is(Kind::ExceptionType) || v.is(Kind::Type)) return true;
    if (v.is(Kind::ModuleFunction)) {
        const auto* fn = modules::function_of(v);
        return fn && !fn->instance_type.empty();
    }
    return v.is(Kind::BuiltinName) && value::is_builtin_type_name(value::name_text(v));
}

std::span<const Builtin> builtin_table() {
    return TABLE;
}

namespace detail {
const std::span<const Builtin> BUILTIN_ENTRIES{TABLE};
} // namespace detail

Result<Value> call_builtin(const Value& builtin, const Args& args) {
    // Builtins inspect their arguments: pending tool results are waited for first.
    if (tools::any_pending(args)) [[unlikely]] {
        std::vector<Value> positional;
        std::vector<Kwarg> keywords;
        for (const Value& v : args.positional) positional.push_back(QV_TRY(tools::resolve(v)));
        for (const Kwarg& k : args.keywords)
            keywords.push_back({k.name, QV_TRY(tools::resolve(k.value))});
        return call_builtin(builtin, {positional, keywords});
    }
    if (const BuiltinFn fn = builtin_function(builtin)) [[likely]]
        return fn(args);
    const std::uint16_t i = builtin.aux16();
    if (i < COUNT && TABLE[i].name == value::name_text(builtin)) return TABLE[i].fn(args);
    return raise_error(Exc::TypeError,
                       fill("'{}' object is not callable", value::name_text(builtin)));
}

Value builtin_value(std::string_view name) {
    for (std::uint16_t i = 0; i < COUNT; ++i) {
        if (TABLE[i].name == name) return value_at(i);
    }
    return Value();
}

namespace {

// What names mean when no variable has them, built once per process and shared by every
// interpreter: the names' symbols and their values by symbol id. Every value here is static
// (no counted object), so threads may read them at once.
struct BuiltinNames {
    std::unique_ptr<SharedSymbols> symbols;
    std::vector<Value> values;
};

BuiltinNames make_builtin_names() {
    std::vector<std::pair<std::string_view, Value>> entries;
    for (std::uint16_t i = 0; i < EXC_COUNT; ++i) {
        const Exc kind = static_cast<Exc>(i);
        if (exc_name(kind).find('.') == std::string_view::npos)
            entries.emplace_back(exc_name(kind), exc_type_value(kind));
    }
    for (const exceptions::ExceptionTypeAlias& a : exceptions::exception_type_aliases())
        entries.emplace_back(a.name, exc_type_value(*find_exc(a.target)));
    for (std::uint16_t i = 0; i < COUNT; ++i) entries.emplace_back(TABLE[i].name, value_at(i));
    // Three modules read as values without an import.
    for (std::string_view name : {"re", "datetime", "json"})
        entries.emplace_back(name, modules::module_value(*modules::find_module(name)));
    // __debug__ is True, as CPython runs without -O: assert statements are kept.
    for (const auto& [name, v] : {std::pair{"Ellipsis", Value::ellipsis()},
                                  std::pair{"NotImplemented", Value::not_implemented()},
                                  std::pair{"__debug__", Value::from_bool(true)}})
        entries.emplace_back(name, v);
    // The library sources' names follow, so a library copy keeps the ids of its source; the
    // values stop at the last builtin name's.
    const std::vector<std::string> library = modules::library::library_source_names();
    std::vector<std::string_view> names;
    names.reserve(entries.size() + library.size());
    for (const auto& e : entries) names.push_back(e.first);
    names.insert(names.end(), library.begin(), library.end());
    BuiltinNames out;
    out.symbols = std::make_unique<SharedSymbols>(names);
    SymbolTable lookup(*out.symbols);
    for (auto& [name, v] : entries) {
        const Symbol s = lookup.intern(name);
        if (s.id >= out.values.size()) out.values.resize(s.id + 1);
        out.values[s.id] = std::move(v);
    }
    return out;
}

const BuiltinNames& builtin_names() {
    static const BuiltinNames names = make_builtin_names();
    return names;
}

} // namespace

const SharedSymbols& builtin_symbols() {
    return *builtin_names().symbols;
}

void install_builtin_names(state::InterpreterState& s) {
    s.fallback_names = builtin_names().values;
    classes::install_class_hooks(s);
    protocol::install_protocol_hooks(s);
    install_mapping_hooks(s);
    s.hooks.generator_next = generator_next;
    s.hooks.call = call_value;
    s.hooks.call_method = [](const Value& receiver, Symbol name,
                             const Args& args) -> Result<Value> {
        return call_value(QV_TRY(get_attribute(receiver, name)), args);
    };
    s.hooks.percent_format = format::percent_format;
    s.hooks.resolve_pending = [](const Value& v) { return tools::resolve(v); };
}

} // namespace quorvane::eval::functions
