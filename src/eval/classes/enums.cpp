// Enum classes: a class deriving from enum.Enum (or IntEnum, StrEnum, Flag, IntFlag) turns the
// plain entries of its namespace into members in definition order, enum.auto() taking the next
// value; a second name for a member's value is an alias of it. The class is looked up by value
// (a call) and by name (a subscript), iterates over its members and has their number as
// length.
#include "eval/str_symbol.hpp"
#include "objects/dict_body.hpp"
#include <algorithm>

#include "eval/api/core.hpp"
#include "eval/api/python_method.hpp"
#include "eval/classes/class_lookup.hpp"
#include "eval/classes/enum_body.hpp"
#include "eval/functions/builtins.hpp"
#include "eval/functions/builtins_support.hpp"
#include "eval/functions/call.hpp"
#include "eval/internal.hpp"
#include "eval/iterate.hpp"
#include "eval/modules/module.hpp"
#include "eval/protocol/protocol.hpp"
#include "eval/typing/generic_alias.hpp"
#include "objects/class_object.hpp"
#include "objects/descriptor_objects.hpp"
#include "objects/exception_value.hpp"
#include "objects/str_object.hpp"
#include "objects/tuple.hpp"
#include "objects/value_equal.hpp"
#include "objects/value_key.hpp"
#include "runtime/charged_text.hpp"
#include "runtime/check_point.hpp"
#include "runtime/state.hpp"
#include "runtime/symbol_names.hpp"
#include "text/fill.hpp"
#include "text/value_text.hpp"

namespace quorvane::eval::classes {

using value::ClassObject;
using value::EnumKind;
using value::EnumMemberObject;

namespace {

bool is_flag_kind(EnumKind k) {
    return k == EnumKind::Flag || k == EnumKind::IntFlag;
}

Symbol sym(std::string_view name) {
    return state::current().symbols.intern(name);
}

// _ignore_ and the names it lists leave the namespace (a class body never stored the names).
Result<void> drop_ignored(ClassObject& c) {
    Value names;
    if (!c.dict.remove(sym("_ignore_"), &names)) return {};
    class_namespace_changed(c);
    if (names.is(Kind::String)) {
        std::string text(value::str_view(names));
        std::replace(text.begin(), text.end(), ',', ' ');
        for (std::size_t pos = 0; pos < text.size();) {
            const std::size_t end = std::min(text.find(' ', pos), text.size());
            if (end > pos) c.dict.remove(sym(std::string_view(text).substr(pos, end - pos)));
            pos = end + 1;
        }
        class_namespace_changed(c);
        return {};
    }
    Walk walk = QV_TRY(Walk::start(names));
    Value item;
    while (QV_TRY(walk.next_charged(item))) {
        if (!item.is(Kind::String)) continue;
        c.dict.remove(sym(value::str_view(item)));
        class_namespace_changed(c);
    }
    return {};
}

// The _generate_next_value_ of the class or its bases; None for the kind's own.
Value inherited_generator(const ClassObject& c) {
    const Symbol name = sym("_generate_next_value_");
    const Value* entry = c.dict.find(name);
    for (std::size_t i = 0; !entry && i < c.mro_rest.size(); ++i)
        entry = c.mro_rest[i].as<ClassObject>()->dict.find(name);
    if (entry && entry->is(Kind::Property) &&
        entry->as<value::PropertyObject>()->descriptor == value::DescriptorKind::StaticMethod)
        return entry->as<value::PropertyObject>()->getter;
    return entry ? *entry : Value();
}

// The member `name` of value `v`: made by the class's own __new__ when it has one (called with
// the value as its arguments, a tuple spread; the value is what it sets as _value_, else `v`).
Result<Value> new_member(const Value& cls, Symbol name, const Value& v, EnumKind kind) {
    const Value* make = lookup_in_mro(cls, SYM___new__);
    if (!make) return value::make_enum_member(cls, std::string(symbol_text(name)), v, kind);
    std::vector<Value> args{cls};
    if (v.is(Kind::Tuple))
        args.insert(args.end(), value::tuple_items(v).begin(), value::tuple_items(v).end());
    else
        args.push_back(v);
    const Value fn = QV_TRY(bind_entry(Value(*make), Value(), cls, SYM___new__));
    Value member = QV_TRY(functions::call_value(fn, Args{args, {}}));
    if (!member.is(Kind::EnumMember) || !member.as<EnumMemberObject>()->cls.same_payload(cls))
        return value::raise_error(Exc::TypeError,
                                  fill("{}.__new__() must return a member of {}",
                                       cls.as<ClassObject>()->name, cls.as<ClassObject>()->name));
    auto* m = member.as<EnumMemberObject>();
    m->name = std::string(symbol_text(name));
    m->flags &= static_cast<std::uint8_t>(~value::OBJ_HASHED);
    m->enum_kind = kind;
    if (m->value.is_none()) m->value = v;
    return member;
}

// The class's own __init__ runs on each new member with the member's value as its arguments
// (a tuple spread).
Result<void> init_member(const Value& member, const Value& v) {
    const Value* init = find_special(member, SYM___init__);
    if (!init) return {};
    std::vector<Value> args;
    if (v.is(Kind::Tuple))
        args.assign(value::tuple_items(v).begin(), value::tuple_items(v).end());
    else
        args.push_back(v);
    QV_TRY(call_special(member, Value(*init), SYM___init__, Args{args, {}}));
    return {};
}

// Enters a new member under its value in `by_value`, the members by value that a class's making
// keeps, unless the value is unhashable.
Result<void> remember_member(const Value& by_value, const Value& member) {
    const Value& v = member.as<EnumMemberObject>()->value;
    auto found = value::dict_find(*value::dict_body(by_value), v);
    if (!found) {
        if (protocol::is_type_error(found.error())) return {};
        return std::unexpected(std::move(found).error());
    }
    if (*found) return {};
    return value::dict_set(*value::dict_body(by_value), v, member);
}

// The member made before whose value equals `v`, of which a new member is an alias: found by
// hash, or for an unhashable value by comparing with each member, as CPython finds it.
Result<std::optional<Value>> member_of_value(const ClassObject& c, const Value& by_value,
                                             const Value& v) {
    auto found = value::dict_find(*value::dict_body(by_value), v);
    if (found) {
        if (*found) return (*found)->value;
        return std::nullopt;
    }
    if (!protocol::is_type_error(found.error())) return std::unexpected(std::move(found).error());
    for (const Value& m : c.enum_members)
        if (QV_TRY(value::values_equal(m.as<EnumMemberObject>()->value, v))) return m;
    return std::nullopt;
}

} // namespace

Result<void> make_enum_members(const Value& cls) {
    ClassObject& c = *cls.as<ClassObject>();
    // A str or int mixin base has set the kind already.
    std::optional<EnumKind> kind = c.enum_kind;
    for (const Value& b : c.mro_rest) {
        const ClassObject& base = *b.as<ClassObject>();
        if (!base.enum_kind) continue;
        if (!base.enum_members.empty())
            return value::raise_error(
                Exc::TypeError, fill("<enum '{}'> cannot extend <enum '{}'>", c.name, base.name));
        if (!kind) kind = base.enum_kind;
    }
    if (!kind) return {};
    c.enum_kind = kind;
    QV_TRY(drop_ignored(c));
    const Value generate = inherited_generator(c);
    std::vector<Value> last_values;
    Value by_value = QV_TRY(value::make_dict());
    c.enum_index = by_value;
    c.value_map = Value();
    for (const Value& m : c.enum_members) {
        last_values.push_back(m.as<EnumMemberObject>()->value);
        QV_TRY(remember_member(by_value, m));
    }
    value::AttrMap::Entries entries = c.dict.entries();
    std::size_t step = 0;
    for (auto& [name, v] : entries) {
        QV_TRY(value::check_step(step++));
        if (auto plain = enum_wrapped(v, "enum.nonmember")) {
            QV_TRY(class_set_attribute(cls, name, std::move(*plain)));
            continue;
        }
        if (!is_enum_member_entry(c.name, name, v)) continue;
        Value member_value = enum_wrapped(v, "enum.member").value_or(v);
        if (auto given = auto_given_value(v))
            member_value = std::move(*given);
        else if (is_module_class(user_type_of(v), "enum.auto"))
            member_value =
                QV_TRY(next_enum_value(*kind, generate, name, c.enum_members.size(), last_values));
        last_values.push_back(member_value);
        const Value given = member_value;
        // A str mixin (class C(str, Enum)) makes each value the str of it, as str() would, a
        // tuple being the arguments of str().
        if (c.enum_mixin && *kind == EnumKind::Str && !member_value.is(Kind::String)) {
            const auto parts = member_value.is(Kind::Tuple)
                                   ? value::tuple_items(member_value)
                                   : std::span<const Value>(&member_value, 1);
            member_value =
                QV_TRY(functions::call_value(functions::builtin_value("str"), Args{parts, {}}));
        }
        // A float mixin makes each value the float of it, a tuple being the arguments of float().
        if (*kind == EnumKind::Float && !member_value.is(Kind::Float)) {
            const auto parts = member_value.is(Kind::Tuple)
                                   ? value::tuple_items(member_value)
                                   : std::span<const Value>(&member_value, 1);
            member_value =
                QV_TRY(functions::call_value(functions::builtin_value("float"), Args{parts, {}}));
        }
        // StrEnum takes strs only, or the arguments of str() as a tuple.
        if (!c.enum_mixin && *kind == EnumKind::Str && !member_value.is(Kind::String)) {
            const bool tuple = member_value.is(Kind::Tuple);
            const auto parts =
                tuple ? value::tuple_items(member_value) : std::span<const Value>(&member_value, 1);
            if (parts.size() > 3)
                return value::raise_error(Exc::TypeError, fill("too many arguments for str(): {}",
                                                               QV_TRY(value::repr(member_value))));
            if (parts.size() == 1 && !parts[0].is(Kind::String))
                return value::raise_error(
                    Exc::TypeError, fill("{} is not a string", QV_TRY(value::repr(parts[0]))));
            member_value =
                QV_TRY(functions::call_value(functions::builtin_value("str"), Args{parts, {}}));
        }
        // An int mixin makes each value the int of it, a tuple being the arguments of int().
        if ((*kind == EnumKind::Int || *kind == EnumKind::IntFlag) && !member_value.is(Kind::Int) &&
            !member_value.is(Kind::BigInt)) {
            const auto parts = member_value.is(Kind::Tuple)
                                   ? value::tuple_items(member_value)
                                   : std::span<const Value>(&member_value, 1);
            member_value =
                QV_TRY(functions::call_value(functions::builtin_value("int"), Args{parts, {}}));
        }
        // Flags are kept in 64 bits.
        if (*kind == EnumKind::IntFlag && member_value.is(Kind::BigInt))
            return value::raise_error(Exc::ValueError,
                                      fill("invalid literal for int() with base 10: {}",
                                           QV_TRY(value::repr(member_value))));
        Value member = QV_TRY(new_member(cls, name, member_value, *kind));
        if (auto canonical =
                QV_TRY(member_of_value(c, by_value, member.as<EnumMemberObject>()->value)))
            member = std::move(*canonical);
        if (member.as<EnumMemberObject>()->name == symbol_text(name)) {
            c.enum_members.push_back(member);
            QV_TRY(remember_member(by_value, member));
            QV_TRY(init_member(member, given));
        }
        QV_TRY(class_set_attribute(cls, name, std::move(member)));
    }
    c.flag_mask = protocol::flag_mask_of(c);
    c.member_map = QV_TRY(enum_member_map(cls));
    return {};
}

Result<void> index_enum_members(const Value& cls) {
    ClassObject& c = *cls.as<ClassObject>();
    c.enum_index = QV_TRY(value::make_dict());
    c.value_map = Value();
    for (const Value& m : c.enum_members) QV_TRY(remember_member(c.enum_index, m));
    c.flag_mask = protocol::flag_mask_of(c);
    c.member_map = QV_TRY(enum_member_map(cls));
    return {};
}

Result<Value> enum_member_map(const Value& cls) {
    Value made = QV_TRY(value::make_dict());
    for (const auto& [key, v] : cls.as<ClassObject>()->dict.entries()) {
        if (value::is_member_of(v, cls))
            QV_TRY(value::dict_set(*value::dict_body(made),
                                   QV_TRY(value::make_str(symbol_text(key))), v));
    }
    return made;
}

namespace {

// Enum("Color", "RED GREEN"), Enum("Color", ["RED", "GREEN"]), with (name, value) pairs or a
// dict, module=..., qualname=..., start=1: a new enum class deriving from `base`. Names
// without values take what the base's _generate_next_value_ makes of them (numbers from
// `start`, flags by powers of two, StrEnum's lower-cased names), and a name given twice is
// refused as in a class body.
Result<Value> functional_enum(const Value& base, const Value& name, const Value& names,
                              const Value* module, const Value* qualname, const Value* type,
                              const Value* start) {
    value::AttrMap ns;
    StepNames taken;
    std::size_t step = 0;
    auto add = [&](const Value& key, Value v) -> Result<void> {
        QV_TRY(value::check_step(step++));
        if (!key.is(Kind::String))
            return value::raise_error(Exc::TypeError, "enum member names must be strings");
        const Symbol member = taken.take(key);
        if (const Value* before = ns.find(member)) return fail(already_defined(member, *before));
        ns.set(member, std::move(v));
        return {};
    };
    // A list of bare names: their values generated in order.
    std::vector<Value> bare;
    if (names.is(Kind::String)) {
        const std::string_view text = value::str_view(names);
        std::size_t pos = 0;
        while (pos < text.size()) {
            const std::size_t end = std::min(text.find_first_of(" ,\t\n\r\f\v", pos), text.size());
            if (end > pos) bare.push_back(QV_TRY(value::make_str(text.substr(pos, end - pos))));
            pos = end + 1;
        }
    }
    std::vector<Value> pairs;
    if (!names.is(Kind::String) && !names.is(Kind::Dict)) {
        pairs = QV_TRY(collect(names));
        if (!pairs.empty() && pairs[0].is(Kind::String)) bare = std::move(pairs);
    }
    if (!bare.empty()) {
        const Value first = given(start) ? *start : Value::from_int(1);
        std::vector<Value> last_values;
        for (const Value& key : bare) {
            if (!key.is(Kind::String))
                return value::raise_error(Exc::TypeError, "enum member names must be strings");
            const Symbol member = taken.take(key);
            Value v = QV_TRY(
                functional_member_value(base, member, last_values.size(), last_values, first));
            last_values.push_back(v);
            QV_TRY(add(key, std::move(v)));
        }
    } else if (names.is(Kind::Dict)) {
        const value::DictBody& d = *value::dict_body(names);
        std::size_t pos = 0;
        const value::DictEntry* e;
        while (value::dict_next(d, pos, e)) QV_TRY(add(e->key, e->value));
    } else {
        for (const Value& item : pairs) {
            // `member_name, member_value = item`, with that unpacking's errors.
            const auto [key, v] = QV_TRY(unpack_pair(item));
            QV_TRY(add(key, v));
        }
    }
    // The class is made once the names are read, as CPython's type() refuses its name then.
    if (!name.is(Kind::String))
        return value::raise_error(
            Exc::TypeError,
            fill("type.__new__() argument 1 must be str, not {}", argument_type_name(name)));
    ns.set(SYM___module__, given(module) ? *module : QV_TRY(value::make_str("__main__")));
    // type= is a mixin base before the enum, as in class E(str, Enum).
    std::vector<Value> bases{base};
    if (given(type) && !type->is_none()) bases.insert(bases.begin(), *type);
    Value cls = QV_TRY(
        create_class(Value(), value::str_view(name), std::move(bases), std::move(ns), Args{}));
    if (given(qualname) && qualname->is(Kind::String)) {
        ClassObject* c = cls.as<ClassObject>();
        QV_TRY(value::set_charged_text(c, c->qualname, value::str_view(*qualname)));
    }
    return cls;
}

EvalError error_of(Result<Value> made) {
    if (!made) return std::move(made).error();
    return EvalError::raise(std::move(*made));
}

Result<EvalError> not_valid(const Value& cls, const Value& v) {
    return error_of(
        value::new_exception(Exc::ValueError, fill("{} is not a valid {}", QV_TRY(value::repr(v)),
                                                   cls.as<ClassObject>()->qualname)));
}

// The class's _missing_(value): a member of the class is the answer; None, another result
// or an exception it raises fail (with the lookup's ValueError as context).
Result<Value> call_missing(const Value& cls, const Value& missing, const Value& v) {
    const Value hook = QV_TRY(bind_entry(missing, Value(), cls, sym("_missing_")));
    const Value arg[] = {v};
    Result<Value> r = functions::call_value(hook, Args{arg, {}});
    if (!r && !r.error().is_exception()) return r;
    if (r && value::is_member_of(*r, cls)) return r;
    EvalError lookup_error = QV_TRY(not_valid(cls, v));
    if (r && r->is_none()) return fail(std::move(lookup_error));
    EvalError raised =
        r ? error_of(value::new_exception(
                Exc::TypeError,
                fill("error in {}._missing_: returned {} instead of None or a valid member",
                     cls.as<ClassObject>()->name, QV_TRY(value::repr(*r)))))
          : std::move(r).error();
    if (!raised.is_exception()) return fail(std::move(raised));
    if (!protocol::is_raised(raised, Exc::ValueError))
        value::exception_object(raised.value())->context = lookup_error.value();
    return fail(std::move(raised));
}

} // namespace

Result<std::optional<Value>> enum_lookup(const Value& cls, const Args& args) {
    const ClassObject& c = *cls.as<ClassObject>();
    if (!c.enum_kind) return std::nullopt;
    static constexpr Signature CALL{"EnumType.__call__",
                                    "cls, value, names=None, *, module=None, qualname=None, "
                                    "type=None, start=1, boundary=None",
                                    Wording::Python};
    if (c.enum_members.empty()) {
        const auto [_, name, names, module, qualname, type, start, boundary] =
            QV_TRY(bind_method<8>(CALL, cls, args));
        if (!given(names) || names->is_none())
            return value::raise_error(Exc::TypeError,
                                      fill("{} has no members defined", QV_TRY(value::repr(cls))));
        return QV_TRY(functional_enum(cls, *name, *names, module, qualname, type, start));
    }
    const auto [_, value_arg, names] = QV_TRY(bind_method<3>(CALL, cls, args));
    const Value& v = *value_arg;
    if (given(names))
        return value::raise_error(
            Exc::TypeError,
            fill("<enum {}> cannot extend {}", QV_TRY(value::repr(v)), QV_TRY(value::repr(cls))));
    if (value::is_member_of(v, cls)) return v;
    // By the index of values made with the members; an unhashable value is compared with each
    // member's value as it is now.
    auto found = value::dict_find(*value::dict_body(c.enum_index), v);
    if (found && *found) return (*found)->value;
    if (!found) {
        if (!protocol::is_type_error(found.error()))
            return std::unexpected(std::move(found).error());
        for (const Value& m : c.enum_members) {
            if (QV_TRY(value::values_equal(m.as<EnumMemberObject>()->value, v))) return m;
        }
    }
    if (const Value* missing = lookup_in_mro(cls, sym("_missing_")))
        return QV_TRY(call_missing(cls, Value(*missing), v));
    if (is_flag_kind(*c.enum_kind)) return QV_TRY(protocol::flag_lookup(cls, v));
    return fail(QV_TRY(not_valid(cls, v)));
}

Result<Value> class_get_item(const Value& cls, const Value& key) {
    const ClassObject& c = *cls.as<ClassObject>();
    if (c.enum_kind) {
        // Each member and each alias is in the namespace under its name.
        Symbol name;
        if (key.is(Kind::String) && state::current().symbols.find(value::str_view(key), name)) {
            if (const Value* entry = c.dict.find(name); entry && value::is_member_of(*entry, cls))
                return *entry;
        }
        return fail(EvalError::raise(QV_TRY(value::key_error(key))));
    }
    if (!c.metaclass.is_none()) {
        if (const Value* get = lookup_in_mro(c.metaclass, SYM___getitem__)) {
            const Value arg[] = {key};
            return call_special(cls, Value(*get), SYM___getitem__, Args{arg, {}});
        }
    }
    const Symbol class_getitem = state::current().symbols.intern("__class_getitem__");
    if (const Value* get = lookup_in_mro(cls, class_getitem)) {
        const Value fn = QV_TRY(bind_entry(Value(*get), Value(), cls, class_getitem));
        const Value arg[] = {key};
        return functions::call_value(fn, Args{arg, {}});
    }
    if (c.is_generic) return typing::subscript_generic_user_class(cls, key);
    if (auto alias = typing::subscript_generic_class(cls, key)) return std::move(*alias);
    // A protocol class takes Generic's __class_getitem__, which refuses a class of no type
    // variables.
    if (lookup_in_mro(cls, SYM__is_protocol))
        return value::raise_error(Exc::TypeError,
                                  fill("{} is not a generic class", QV_TRY(value::repr(cls))));
    return value::raise_error(
        Exc::TypeError, fill("type '{}' is not subscriptable", *value::class_refusal_name(cls)));
}

Result<Value> class_iteration(const Value& cls) {
    const ClassObject& c = *cls.as<ClassObject>();
    if (c.enum_kind && is_flag_kind(*c.enum_kind))
        return value::make_tuple(protocol::flag_class_members(cls));
    if (c.enum_kind) return value::make_tuple(c.enum_members);
    if (!c.metaclass.is_none()) {
        if (const Value* iter = lookup_in_mro(c.metaclass, SYM___iter__)) {
            Value it = QV_TRY(call_special(cls, Value(*iter), SYM___iter__, Args{}));
            if (it.is(Kind::Class))
                return value::raise_error(
                    Exc::TypeError,
                    fill("iter() returned non-iterator of type '{}'", value::type_name(it)));
            return it;
        }
    }
    return value::raise_error(Exc::TypeError,
                              fill("'{}' object is not iterable", value::type_name(cls)));
}

Result<std::int64_t> class_length(const Value& cls) {
    const ClassObject& c = *cls.as<ClassObject>();
    if (c.enum_kind && is_flag_kind(*c.enum_kind))
        return static_cast<std::int64_t>(protocol::flag_class_members(cls).size());
    if (c.enum_kind) return static_cast<std::int64_t>(c.enum_members.size());
    if (!c.metaclass.is_none()) {
        if (const Value* len = lookup_in_mro(c.metaclass, SYM___len__)) {
            Value n = QV_TRY(call_special(cls, Value(*len), SYM___len__, Args{}));
            if (n.is(Kind::Int)) return n.int_value();
        }
    }
    return value::raise_error(Exc::TypeError,
                              fill("object of type '{}' has no len()", value::type_name(cls)));
}

Result<void> enum_member_set_attribute(const Value& member, Symbol name, Value v) {
    auto* m = member.as<EnumMemberObject>();
    const std::string_view text = symbol_text(name);
    if (text == "_value_") {
        m->value = std::move(v);
        return {};
    }
    if (text == "name" || text == "value" || text == "_name_")
        return value::raise_error(Exc::AttributeError,
                                  fill("<enum 'Enum'> cannot set attribute '{}'", text));
    if (const Value* entry = lookup_in_mro(m->cls, name); entry && is_data_descriptor(*entry))
        return object_set_attribute(member, name, std::move(v));
    const Value* old = m->attrs.find(name);
    std::int64_t delta = static_cast<std::int64_t>(value::inline_size(v));
    delta += old ? -static_cast<std::int64_t>(value::inline_size(*old))
                 : static_cast<std::int64_t>(text.size());
    QV_TRY(value::recharge_object(m, delta));
    m->attrs.set(name, std::move(v));
    return {};
}

Result<void> enum_member_delete_attribute(const Value& member, Symbol name) {
    auto* m = member.as<EnumMemberObject>();
    const std::string_view text = symbol_text(name);
    if (text == "name" || text == "value")
        return value::raise_error(Exc::AttributeError,
                                  fill("<enum 'Enum'> cannot delete attribute '{}'", text));
    Value removed;
    const Value* entry = lookup_in_mro(m->cls, name);
    // A descriptor's __delete__ or deleter runs, and a missing name fails, as for instances.
    if ((entry && is_data_descriptor(*entry)) || !m->attrs.remove(name, &removed))
        return object_delete_attribute(member, name);
    return value::recharge_object(
        m, -static_cast<std::int64_t>(value::inline_size(removed) + text.size()));
}

Result<void> check_enum_rebinding(const Value& cls, Symbol name, bool deleting) {
    const ClassObject& c = *cls.as<ClassObject>();
    if (!c.enum_kind) return {};
    const Value* entry = c.dict.find(name);
    if (!entry || !value::is_member_of(*entry, cls)) return {};
    if (deleting)
        return value::raise_error(Exc::AttributeError, fill("'{}' cannot delete member '{}'.",
                                                            c.name, symbol_text(name)));
    return value::raise_error(Exc::AttributeError,
                              fill("cannot reassign member '{}'", symbol_text(name)));
}

namespace {

// member.__hash__() of a member whose class defines none: the hash that hash(member) gives.
Result<Value> member_hash(const Args& args) {
    static constexpr Signature HASH{"Enum.__hash__", "self", Wording::Python};
    return Value::from_int(QV_TRY(value::hash_value(*QV_TRY(bind<1>(HASH, args))[0])));
}

constexpr modules::Function MEMBER_HASH{{"enum", "__hash__"}, member_hash};

} // namespace

Result<Value> enum_member_attribute(const Value& member, Symbol name) {
    const auto* m = member.as<EnumMemberObject>();
    const std::string_view text = symbol_text(name);
    if (text == "name" || text == "_name_") {
        // A flag combination that holds no member has no name.
        if (m->name.empty()) return Value();
        return value::make_str(m->name);
    }
    if (text == "value" || text == "_value_") return m->value;
    const Value* entry = lookup_in_mro(m->cls, name);
    if (!entry || !is_data_descriptor(*entry)) {
        if (const Value* own = m->attrs.find(name)) return *own;
    }
    auto r = instance_get_attribute(member, name);
    // Members of str, int and float enums have the methods of their values.
    if (!r && is_attribute_error(r.error()) &&
        (m->enum_kind == EnumKind::Str || m->enum_kind == EnumKind::Int ||
         m->enum_kind == EnumKind::IntFlag || m->enum_kind == EnumKind::Float)) {
        // A name the value lacks too is missing on the member's own class.
        Result<Value> own = get_attribute(m->value, name);
        if (own || !is_attribute_error(own.error())) return own;
        return r;
    }
    if (!r && is_attribute_error(r.error()) && name == SYM___hash__)
        return value::make_bound_method(member, modules::function_value(MEMBER_HASH), "__hash__");
    return r;
}

} // namespace quorvane::eval::classes
