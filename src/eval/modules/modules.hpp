// The records of the modules that have contents, each defined in its own file, and what the
// framework shares between its files.
#pragma once

#include <string_view>

#include "eval/modules/module.hpp"

namespace quorvane::eval::modules {

extern const Module ARRAY_MODULE;
extern const Module ASYNCIO_MODULE;
extern const Module BASE64_MODULE;
extern const Module BISECT_MODULE;
extern const Module CALENDAR_MODULE;
extern const Module COLLECTIONS_MODULE;
extern const Module CONTEXTLIB_MODULE;
extern const Module COPY_MODULE;
extern const Module DATETIME_MODULE;
extern const Module DECIMAL_MODULE;
extern const Module FRACTIONS_MODULE;
extern const Module FUNCTOOLS_MODULE;
extern const Module HASHLIB_MODULE;
extern const Module HEAPQ_MODULE;
extern const Module IO_MODULE;
extern const Module ITERTOOLS_MODULE;
extern const Module JSON_MODULE;
extern const Module CMATH_MODULE;
extern const Module MATH_MODULE;
extern const Module OPERATOR_MODULE;
extern const Module RANDOM_MODULE;
extern const Module RE_MODULE;
extern const Module STRUCT_MODULE;
extern const Module FUTURE_MODULE;
extern const Module STATISTICS_MODULE;
extern const Module STRING_MODULE;
extern const Module SYS_MODULE;
extern const Module TEXTWRAP_MODULE;
extern const Module TYPING_MODULE;
extern const Module DATACLASSES_MODULE;
extern const Module ENUM_MODULE;
extern const Module ABC_MODULE;

// re.error(msg, pattern=None, pos=None) and json.JSONDecodeError(msg, doc, pos) called by the
// program: exceptions with the attributes the modules' own errors carry.
Result<Value> new_re_error(const Args& args);
Result<Value> new_json_decode_error(const Args& args);

// `dispatcher.register`: the partial of functools' registration bound to the dispatcher.
Result<Value> dispatcher_register(const Value& dispatcher);
// `dispatcher.dispatch`: the partial of functools' implementation lookup bound to it.
Result<Value> dispatcher_dispatch(const Value& dispatcher);

// The pseudo-module "collections.abc" and its twenty abstract classes (Type values named
// "collections.abc.Mapping", ...).
Value collections_abc_value();
// typing.Any taken as a base: the class CPython 3.11 makes it, of metaclass _AnyMeta.
Result<Value> typing_any_class();
bool is_abstract_class_name(std::string_view name);
Result<Value> abstract_class_value(std::string_view name);
// X.register of a collections.abc class X (its registration of virtual subclasses) and
// X.__abstractmethods__; nothing for other names and values.
Result<std::optional<Value>> abstract_class_attribute(const Value& type, std::string_view name);

} // namespace quorvane::eval::modules
