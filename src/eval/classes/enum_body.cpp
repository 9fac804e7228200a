// Enum class bodies, as CPython 3.11's enum namespace treats assignments.
#include "eval/classes/enum_body.hpp"

#include <algorithm>
#include <bit>

#include "eval/classes/class_lookup.hpp"
#include "eval/classes/property.hpp"
#include "eval/functions/call.hpp"
#include "eval/internal.hpp"
#include "eval/iterate.hpp"
#include "objects/class_object.hpp"
#include "objects/descriptor_objects.hpp"
#include "objects/exception_value.hpp"
#include "objects/list_body.hpp"
#include "objects/str_object.hpp"
#include "objects/tuple.hpp"
#include "runtime/state.hpp"
#include "runtime/symbol_names.hpp"
#include "text/fill.hpp"
#include "text/value_text.hpp"

namespace quorvane::eval::classes {

using value::EnumKind;

namespace {

// The _sunder_ names enum gives a meaning; any other is reserved.
constexpr std::string_view SUNDER_NAMES[] = {
    "_order_",  "_generate_next_value_", "_numeric_repr_",         "_missing_",
    "_ignore_", "_iter_member_",         "_iter_member_by_value_", "_iter_member_by_def_"};

// The length test keeps a name made only of four underscores from counting as a dunder.
bool is_dunder(std::string_view name) {
    return name.size() > 4 && name.starts_with("__") && name.ends_with("__");
}

// Exactly one underscore at each end: `_x_` passes, while `__x_` and `_x__` do not.
bool is_sunder(std::string_view name) {
    return name.size() > 2 && name.front() == '_' && name.back() == '_' && name[1] != '_' &&
           name[name.size() - 2] != '_';
}

// A name mangled in the class body (`__x` written in class C is `_C__x`).
bool is_private(std::string_view class_name, std::string_view name) {
    const std::string prefix = fill("_{}__", class_name);
    // A name that also ends in two underscores, such as `_C__x__`, is not private, matching
    // Python's rule that such names are not mangled.
    return name.starts_with(prefix) && !name.ends_with("__");
}

// Functions, properties, staticmethod and classmethod objects and instances of classes with
// __get__, __set__ or __delete__ or deriving from property stay plain attributes.
bool is_descriptor(const Value& v) {
    switch (v.kind()) {
    case Kind::Function:
    case Kind::Lambda:
    case Kind::Property: return true;
    case Kind::Instance:
        return find_special(v, SYM___get__) || find_special(v, SYM___set__) ||
               find_special(v, SYM___delete__) || property_body(v);
    default: return false;
    }
}

} // namespace

// An empty result means `v` is not an instance of the class `dotted`. A wrapper without a `value`
// attribute gives None instead, so callers can test for the wrapper by whether a result is
// present.
std::optional<Value> enum_wrapped(const Value& v, std::string_view dotted) {
    if (!v.is(Kind::Instance) || !is_module_class(user_type_of(v), dotted)) return std::nullopt;
    const Value* held = v.as<value::InstanceObject>()->attrs.find(SYM_value);
    return held ? *held : Value();
}

// The value an auto() object already carries. The result is empty when the object has no `value`
// or still holds an instance of `_auto_null`, and resolve_autos then generates one.
std::optional<Value> auto_given_value(const Value& v) {
    if (!v.is(Kind::Instance) || !is_module_class(user_type_of(v), "enum.auto"))
        return std::nullopt;
    const Value* held = v.as<value::InstanceObject>()->attrs.find(SYM_value);
    if (!held) return std::nullopt;
    const Value type = user_type_of(*held);
    if (type.is(Kind::Class) && type.as<value::ClassObject>()->name == "_auto_null")
        return std::nullopt;
    return *held;
}

namespace {

bool is_auto(const Value& v) {
    return v.is(Kind::Instance) && is_module_class(user_type_of(v), "enum.auto");
}

Symbol sym(std::string_view name) {
    return state::current().symbols.intern(name);
}

// The body's _generate_next_value_, else the first base's that has one; None for none.
Value generator_of(const EnumBody& body, const value::AttrMap& ns) {
    const Symbol name = sym("_generate_next_value_");
    const Value* entry = ns.find(name);
    // The bases are tried in order and the search stops at the first hit; a definition in the body
    // itself skips them altogether.
    for (std::size_t i = 0; !entry && i < body.bases.size(); ++i) {
        if (body.bases[i].is(Kind::Class)) entry = lookup_in_mro(body.bases[i], name);
    }
    if (!entry) return Value();
    // A staticmethod is held as a property object whose getter is the plain function, so it is
    // unwrapped here to give something that can be called directly.
    if (entry->is(Kind::Property) &&
        entry->as<value::PropertyObject>()->descriptor == value::DescriptorKind::StaticMethod)
        return entry->as<value::PropertyObject>()->getter;
    return *entry;
}

// Enum's own rule: one more than the largest value when they are all integers, else one
// more than the last value that is a number, else 1.
Value next_plain_value(const std::vector<Value>& last_values) {
    const bool all_ints = std::all_of(last_values.begin(), last_values.end(),
                                      [](const Value& v) { return v.is(Kind::Int); });
    // The emptiness test is needed because all_of is true for an empty list, and the first element
    // is read next. Values 5, 2 give 6, from the largest and not the last.
    if (all_ints && !last_values.empty()) {
        std::int64_t top = last_values[0].int_value();
        for (const Value& v : last_values) top = std::max(top, v.int_value());
        return Value::from_int(top + 1);
    }
    // For mixed values the scan runs backwards and skips what is not a number: 5, 'a', 2 gives 3.
    // A bool counts as 0 or 1, so True gives 2.
    for (auto it = last_values.rbegin(); it != last_values.rend(); ++it) {
        if (it->is(Kind::Int)) return Value::from_int(it->int_value() + 1);
        if (it->is(Kind::Bool)) return Value::from_int(it->bool_value() + 1);
        if (it->is(Kind::Float)) return Value::from_float(it->float_value() + 1);
    }
    return Value::from_int(1);
}

// Flag's rule: the next power of two above the highest bit used.
Result<Value> next_flag_value(std::size_t count, const std::vector<Value>& last_values) {
    // The first member gets 1, whatever else is recorded.
    if (count == 0 || last_values.empty()) return Value::from_int(1);
    std::int64_t top = 0;
    for (const Value& v : last_values) {
        if (!v.is(Kind::Int) || v.int_value() < 0)
            return value::raise_error(Exc::TypeError,
                                      fill("invalid flag value {}", QV_TRY(value::repr(v))));
        top = std::max(top, v.int_value());
    }
    // For values 1 and 4 the top is 4, its highest bit is 2 and the result is 8; for 3 it is 4. A
    // top of 0 has 64 leading zeros, which makes high_bit -1 and the result 1.
    const int high_bit = 63 - std::countl_zero(static_cast<std::uint64_t>(top));
    return Value::from_int(std::int64_t(1) << (high_bit + 1));
}

// Takes either a string of names separated by commas or whitespace, or an iterable of strings, and
// replaces the body's list of ignored names.
Result<void> read_ignore(EnumBody& body, const Value& names) {
    std::vector<Value> items;
    if (names.is(Kind::String)) {
        std::string text(value::str_view(names));
        std::replace(text.begin(), text.end(), ',', ' ');
        std::size_t pos = 0;
        while (pos < text.size()) {
            const std::size_t end = std::min(text.find_first_of(" \t\n", pos), text.size());
            // Adjacent separators, as in `a, b` once the comma is a space, leave an empty piece
            // that is skipped.
            if (end > pos) items.push_back(QV_TRY(value::make_str(text.substr(pos, end - pos))));
            pos = end + 1;
        }
    } else {
        items = QV_TRY(collect(names));
    }
    // A later `_ignore_` replaces the earlier list and does not add to it. The names were
    // collected first, so a failure while iterating leaves the old list in place.
    body.ignored.clear();
    for (const Value& item : items) {
        if (!item.is(Kind::String))
            return value::raise_error(Exc::TypeError, "_ignore_ names must be strings");
        const Symbol name = sym(value::str_view(item));
        // A name that is already a member cannot be ignored after the fact, since its value has
        // been recorded for the members that follow.
        if (std::find(body.member_names.begin(), body.member_names.end(), name) !=
            body.member_names.end())
            return value::raise_error(Exc::ValueError,
                                      "_ignore_ cannot specify already set names: {" +
                                          QV_TRY(value::repr(item)) + "}");
        body.ignored.push_back(name);
    }
    return {};
}

// An auto() marker, or a tuple holding some, with the markers' values filled in.
Result<Value> resolve_autos(EnumBody& body, const value::AttrMap& ns, Symbol name, Value v,
                            bool& stored) {
    // A lone marker is treated as a list of one so that it shares the loop with tuples. Any other
    // value leaves the list empty and is returned unchanged, with `stored` untouched.
    const bool single = is_auto(v);
    std::vector<Value> items;
    if (single)
        items.push_back(v);
    else if (v.is(Kind::Tuple))
        items.assign(value::tuple_items(v).begin(), value::tuple_items(v).end());
    if (std::none_of(items.begin(), items.end(), is_auto)) return v;
    for (Value& item : items) {
        if (!is_auto(item)) continue;
        if (auto given = auto_given_value(item)) {
            item = std::move(*given);
        } else {
            const Value generate = generator_of(body, ns);
            item = QV_TRY(next_enum_value(body.kind, generate, name, body.member_names.size(),
                                          body.last_values));
        }
        body.auto_called = true;
        // Recorded inside the loop so that the next marker in the same tuple sees it: `(auto(),
        // auto())` as the first member of a plain enum without a generator becomes (1, 2).
        body.last_values.push_back(item);
    }
    // Tells enum_body_store that the values are already in last_values, so it does not add the
    // finished value again.
    stored = true;
    return single ? items[0] : QV_TRY(value::make_tuple(std::move(items)));
}

} // namespace

std::optional<EnumBody> open_enum_body(std::string_view class_name, std::span<const Value> bases) {
    for (const Value& b : bases) {
        if (!b.is(Kind::Class)) continue;
        // The base's own kind wins, else the nearest one along its MRO. The first base that yields
        // a kind settles it for the body; with none the class is not an enum.
        std::optional<EnumKind> kind = b.as<value::ClassObject>()->enum_kind;
        for (std::size_t i = 0; !kind && i < b.as<value::ClassObject>()->mro_rest.size(); ++i)
            kind = b.as<value::ClassObject>()->mro_rest[i].as<value::ClassObject>()->enum_kind;
        if (!kind) continue;
        EnumBody body;
        body.kind = *kind;
        body.class_name = class_name;
        body.bases.assign(bases.begin(), bases.end());
        return body;
    }
    return std::nullopt;
}

// Handles one assignment in the body. The order of the tests matters: private and dunder names are
// stored freely, then reserved names are checked, then clashes with members, then plain
// attributes, and only what remains becomes a member.
Result<void> enum_body_store(EnumBody& body, value::AttrMap& ns, Symbol name, Value v) {
    const std::string_view text = symbol_text(name);
    if (is_private(body.class_name, text) || is_dunder(text)) {
        ns.set(name, std::move(v));
        return {};
    }
    if (is_sunder(text)) {
        if (std::find(std::begin(SUNDER_NAMES), std::end(SUNDER_NAMES), text) ==
            std::end(SUNDER_NAMES))
            return value::raise_error(
                Exc::ValueError,
                fill("_sunder_ names, such as '{}', are reserved for future Enum use", text));
        // Once an auto() has been resolved, a new generator would apply to only some of the
        // members, so it is refused.
        if (text == "_generate_next_value_" && body.auto_called)
            return value::raise_error(Exc::TypeError,
                                      "_generate_next_value_ must be defined before members");
        if (text == "_ignore_") QV_TRY(read_ignore(body, v));
        ns.set(name, std::move(v));
        return {};
    }
    // Tested before the plain-attribute branch, so a method or property cannot take over the name
    // of a member either.
    if (std::find(body.member_names.begin(), body.member_names.end(), name) !=
        body.member_names.end())
        return fail(already_defined(name, *ns.find(name)));
    // Ignored names are bound while the body runs and dropped when the class is made; so is
    // a nonmember(), which the class unwraps. A member() makes a member of any value.
    const bool wrapped = enum_wrapped(v, "enum.member") || enum_wrapped(v, "enum.nonmember");
    if (std::find(body.ignored.begin(), body.ignored.end(), name) != body.ignored.end() ||
        (!wrapped && is_descriptor(v)) || enum_wrapped(v, "enum.nonmember")) {
        ns.set(name, std::move(v));
        return {};
    }
    // A member cannot reuse the name of a plain attribute: `def f` followed by `f = 1` raises.
    // Plain attributes may rebind each other, as they returned above.
    if (const Value* existing = ns.find(name)) return fail(already_defined(name, *existing));
    // Assigning a member of an enum stores its underlying value, not the member object.
    if (v.is(Kind::EnumMember)) v = v.as<value::EnumMemberObject>()->value;
    bool stored = false;
    v = QV_TRY(resolve_autos(body, ns, name, std::move(v), stored));
    // Added only after the markers are resolved, so the count passed to the generator covers the
    // earlier members and not this one.
    body.member_names.push_back(name);
    // The namespace keeps the member() wrapper, while last_values gets the value inside it, so a
    // following auto() counts on from that value.
    if (!stored) body.last_values.push_back(enum_wrapped(v, "enum.member").value_or(v));
    ns.set(name, std::move(v));
    return {};
}

// Applies the same name and descriptor tests as enum_body_store to a finished entry, but consults
// neither the body's ignored names nor a nonmember() wrapper.
bool is_enum_member_entry(std::string_view class_name, Symbol name, const Value& v) {
    const std::string_view text = symbol_text(name);
    return !is_dunder(text) && !is_sunder(text) && !is_private(class_name, text) &&
           !is_descriptor(v);
}

Result<Value> next_enum_value(EnumKind kind, const Value& generate, Symbol name, std::size_t count,
                              const std::vector<Value>& last_values) {
    // A user generator receives the name, a start of 1, the number of earlier members and a list
    // of their values, and its result is used as it is. The built-in rules below apply only when
    // `generate` is None.
    if (!generate.is_none()) {
        const Value args[] = {QV_TRY(value::make_str(symbol_text(name))), Value::from_int(1),
                              Value::from_int(static_cast<std::int64_t>(count)),
                              QV_TRY(value::make_list(last_values))};
        return functions::call_value(generate, Args{args, {}});
    }
    switch (kind) {
    case EnumKind::Str: {
        std::string lower(symbol_text(name));
        // The cast to unsigned char is required: tolower is undefined for negative values, which
        // bytes above 127 can be where char is signed.
        for (char& ch : lower) ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
        return value::make_str(lower);
    }
    case EnumKind::Flag:
    case EnumKind::IntFlag: return next_flag_value(count, last_values);
    case EnumKind::Plain:
    case EnumKind::Float:
    case EnumKind::Int: return next_plain_value(last_values);
    }
    return Value::from_int(1);
}

// Returns the error for the caller to wrap in fail. If the repr of the existing value itself
// fails, that error is returned in place of the TypeError.
EvalError already_defined(Symbol name, const Value& existing) {
    auto text = value::repr(existing);
    if (!text) return std::move(text).error();
    return value::raise_new(Exc::TypeError,
                            fill("'{}' already defined as {}", symbol_text(name), *text));
}

Result<Value> functional_member_value(const Value& base, Symbol name, std::size_t count,
                                      const std::vector<Value>& last_values, const Value& start) {
    const Symbol hook = sym("_generate_next_value_");
    const Value* entry = lookup_in_mro(base, hook);
    // A hook found along the MRO is given the caller's `start`, unlike next_enum_value, which
    // passes 1.
    if (entry) {
        Value generate = *entry;
        if (generate.is(Kind::Property) &&
            generate.as<value::PropertyObject>()->descriptor == value::DescriptorKind::StaticMethod)
            generate = generate.as<value::PropertyObject>()->getter;
        const Value args[] = {QV_TRY(value::make_str(symbol_text(name))), start,
                              Value::from_int(static_cast<std::int64_t>(count)),
                              QV_TRY(value::make_list(last_values))};
        return functions::call_value(generate, Args{args, {}});
    }
    // Without a hook, `base` must carry an enum kind of its own, since the optional is
    // dereferenced unchecked and its MRO is not searched.
    const EnumKind kind = *base.as<value::ClassObject>()->enum_kind;
    // The first member takes `start` itself and later ones count on from the values so far: a
    // plain enum starting at 5 gives 5, 6, 7. String enums skip this because their values are the
    // lowercased names.
    if (last_values.empty() && kind != EnumKind::Str) return start;
    return next_enum_value(kind, Value(), name, count, last_values);
}

// The builtin data type the members of an enum class are values of, if any.
std::optional<std::string_view> enum_data_type(const value::ClassObject& c) {
    // Only the kind set on this class is read, without a walk along its MRO. Flag has no data type
    // here, whereas IntFlag members are ints.
    if (!c.enum_kind) return std::nullopt;
    switch (*c.enum_kind) {
    case EnumKind::Int:
    case EnumKind::IntFlag: return "int";
    case EnumKind::Str: return "str";
    case EnumKind::Float: return "float";
    case EnumKind::Plain:
    case EnumKind::Flag: return std::nullopt;
    }
    return std::nullopt;
}

} // namespace quorvane::eval::classes
