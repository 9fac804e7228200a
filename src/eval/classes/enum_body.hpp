// The namespace of an enum class body as enum's own namespace class keeps it: an assignment
// of auto() takes its value there and then (so later statements of the body see it), through
// _generate_next_value_ (the body's, a base's, or the kind's own); a member name may not be
// bound twice; _ignore_ names are no members (the class drops them); reserved _sunder_ names
// are refused.
#pragma once

#include <optional>
#include <span>
#include <string_view>
#include <vector>

#include "objects/attr_map.hpp"
#include "objects/error.hpp"
#include "objects/value.hpp"
#include "runtime/symbol.hpp"

namespace quorvane::value {
struct ClassObject;
} // namespace quorvane::value

namespace quorvane::eval::classes {

struct EnumBody {
    value::EnumKind kind = value::EnumKind::Plain;
    std::string_view class_name;
    std::vector<Value> bases;
    std::vector<Symbol> member_names;
    std::vector<Value> last_values;
    std::vector<Symbol> ignored;
    bool auto_called = false;
};

// The body state of a class with these bases, when one of them is an enum class.
std::optional<EnumBody> open_enum_body(std::string_view class_name, std::span<const Value> bases);
// Binds `name` in the namespace of an enum body.
Result<void> enum_body_store(EnumBody& body, value::AttrMap& ns, Symbol name, Value v);

// The value given to an enum.auto marker (auto(5)); nothing for auto() and other values.
std::optional<Value> auto_given_value(const Value& v);
// The value an enum.member or enum.nonmember wrapper holds, when `v` is one of `dotted`.
std::optional<Value> enum_wrapped(const Value& v, std::string_view dotted);

// Whether a namespace entry `name` holding `v` of enum class `class_name` becomes a member:
// not a dunder, _sunder_ or private name, nor a descriptor (function, property, ...).
bool is_enum_member_entry(std::string_view class_name, Symbol name, const Value& v);
// The value auto() stands for in an enum of `kind` whose `_generate_next_value_` is
// `generate` (None for the kind's own), after `count` members with `last_values`.
Result<Value> next_enum_value(value::EnumKind kind, const Value& generate, Symbol name,
                              std::size_t count, const std::vector<Value>& last_values);
// The value the functional API gives the `count`th member `name` of an enum deriving from
// `base`: its `_generate_next_value_` (or the kind's own rule) with the members' values so far,
// the first counting from `start`.
Result<Value> functional_member_value(const Value& base, Symbol name, std::size_t count,
                                      const std::vector<Value>& last_values, const Value& start);
// TypeError "'{}' already defined as {}", raised.
EvalError already_defined(Symbol name, const Value& existing);

// The builtin data type ("int", "str", "float") the members of an enum class are values of,
// if any.
std::optional<std::string_view> enum_data_type(const value::ClassObject& c);

} // namespace quorvane::eval::classes
