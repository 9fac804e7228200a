// String formatting: the format-spec mini-language, str.format and printf-style `%`.
#pragma once

#include <string>
#include <string_view>

#include "error.hpp"
#include "eval/args.hpp"

namespace quorvane::eval::format {

// format(v, spec) for builtin kinds.
Result<std::string> format_value(const Value& v, std::string_view spec);

// `format % args` for a str or bytes `format`.
Result<Value> percent_format(const Value& format, const Value& args);

// template.format(*args, **kwargs).
Result<std::string> str_format(std::string_view tmpl, Args args);

} // namespace quorvane::eval::format
