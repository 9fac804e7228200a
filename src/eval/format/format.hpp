// String formatting: the format mini-language, str.format and printf-style `%`.
#pragma once

#include <string>
#include <string_view>

#include "objects/args.hpp"
#include "objects/error.hpp"

namespace quorvane::eval::format {

// format(v, spec): a user class's __format__ first (through `ValueHooks::user_format`), then
// the builtin formatting of the kind. What f-string fields and the `format` builtin call.
Result<std::string> format_value(const Value& v, std::string_view spec);

// format(v, spec) as the builtin returns it: what a user __format__ returned, an instance of
// a class deriving from str among them, as it is; a new str of the builtin formatting otherwise.
Result<Value> format_object(const Value& v, std::string_view spec);

// One replacement field of an f-string or of str.format: the conversion ('s', 'r', 'a', or 0
// for none; others are ValueError "Unknown conversion specifier"), then format_value.
Result<std::string> format_field(const Value& v, char32_t conversion, std::string_view spec);

// The builtin __format__ of v's kind, never a user method: what `int.__format__`,
// `object.__format__` and the other builtin __format__ methods do.
Result<std::string> format_builtin(const Value& v, std::string_view spec);

// format_value of the data `data` that `shown` holds (an instance's body, an enum member's
// value): an unknown format code is told naming the type of `shown`, as its __format__ does.
Result<std::string> format_as(const Value& data, std::string_view spec, const Value& shown);
// The failure `e` of formatting `data` by the format text `spec`, told naming the type of `shown`
// when it is an unknown format code.
EvalError named_format_error(EvalError e, const Value& data, std::string_view spec,
                             const Value& shown);

// `format % args` for a str, bytes or bytearray `format`: a str, bytes or bytearray result.
Result<Value> percent_format(const Value& format, const Value& args);

// template.format(*args, **kwargs): the str made, or the formatted value itself when the
// template is one field whose value's __format__ gave a value of a str subclass.
Result<Value> str_format(std::string_view tmpl, const Args& args);
// template.format_map(mapping): names are looked up by item access on the mapping.
Result<Value> str_format_map(std::string_view tmpl, const Value& mapping);

} // namespace quorvane::eval::format
