// How the formatters reach attributes, items and dunder methods of values: through the same
// paths as ordinary code (the blocked-attribute check, the `getattr` builtin called by
// `call_value`, the builtin item access), so a format field reaches nothing that ordinary
// attribute or item access could not.
#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "objects/error.hpp"

namespace quorvane::eval::format {

// v.name, refused with SecurityError for a blocked attribute name.
Result<Value> get_attribute(const Value& v, std::string_view name);

// container[key]: the builtin item access, or the class's __getitem__ for user classes.
Result<Value> get_item(const Value& container, const Value& key);

// v.name(*args) when v has that attribute; nothing when the lookup raises AttributeError.
Result<std::optional<Value>> call_dunder(const Value& v, std::string_view name,
                                         std::span<const Value> args);

// ascii(v): the repr with every non-ASCII character escaped.
Result<std::string> ascii_text(const Value& v);

// Refuses a result text whose buffer (`bytes`, its capacity) would pass the memory limit, before
// it grows further: a template can multiply its size by the field widths.
Result<void> check_text_size(std::size_t bytes);
// Makes room for `more` bytes in `out` before they are appended, as far as the limit allows
// (value::reserve_checked). `held` counts the bytes of a converted text held beside the buffer
// while it is appended.
Result<void> make_text_room(std::string& out, std::size_t more, std::size_t held = 0);
// Appends `text` to `out` once its room (and `held`) is known to fit the limit.
Result<void> append_text(std::string& out, std::string_view text, std::size_t held = 0);

// True for a value whose class is a user class (its dunders may be user code).
bool has_user_class(const Value& v);
// The data a value holds for the tests of its kind: an instance's body, or the value of a member
// of an enum that mixes in int, str or float; the value itself otherwise. Messages still name
// the value's own type.
const Value& data_value(const Value& v);

// True when `e` is the exception `type` (a raised builtin one, or the host-facing kind).
bool is_error_of(const EvalError& e, std::string_view type);

} // namespace quorvane::eval::format
