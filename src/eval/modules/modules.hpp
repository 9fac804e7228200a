// The records of the modules that have contents, each defined in its own file, and what the
// framework shares between its files.
#pragma once

#include <string_view>

#include "eval/modules/module.hpp"

namespace quorvane::eval::modules {

extern const Module ARRAY_MODULE;
extern const Module ASYNCIO_MODULE;
namespace base64 {
extern const Module BASE64_MODULE;
}
extern const Module BISECT_MODULE;
extern const Module CALENDAR_MODULE;
namespace collections {
extern const Module COLLECTIONS_MODULE;
}
namespace contextlib {
extern const Module CONTEXTLIB_MODULE;
}
extern const Module COPY_MODULE;
namespace datetime {
extern const Module DATETIME_MODULE;
}
namespace decimal {
extern const Module DECIMAL_MODULE;
}
extern const Module FRACTIONS_MODULE;
namespace functools {
extern const Module FUNCTOOLS_MODULE;
}
namespace hashlib {
extern const Module HASHLIB_MODULE;
}
extern const Module HEAPQ_MODULE;
extern const Module IO_MODULE;
namespace itertools {
extern const Module ITERTOOLS_MODULE;
}
extern const Module JSON_MODULE;
namespace cmath {
extern const Module CMATH_MODULE;
}
namespace math {
extern const Module MATH_MODULE;
}
extern const Module OPERATOR_MODULE;
namespace random {
extern const Module RANDOM_MODULE;
}
namespace re {
extern const Module RE_MODULE;
}
extern const Module STRUCT_MODULE;
extern const Module FUTURE_MODULE;
extern const Module NUMBERS_MODULE;
extern const Module PPRINT_MODULE;
extern const Module STATISTICS_MODULE;
extern const Module STRING_MODULE;
extern const Module SYS_MODULE;
namespace textwrap {
extern const Module TEXTWRAP_MODULE;
}
extern const Module TYPING_MODULE;
extern const Module DATACLASSES_MODULE;
extern const Module ENUM_MODULE;
namespace abc {
extern const Module ABC_MODULE;
}

// re.error(msg, pattern=None, pos=None) and json.JSONDecodeError(msg, doc, pos) called by the
// program: exceptions with the attributes the modules' own errors carry.
namespace re {
Result<Value> new_re_error(const Args& args);
}
Result<Value> new_json_decode_error(const Args& args);

namespace functools {
// `dispatcher.register`: the partial of functools' registration bound to the dispatcher.
Result<Value> dispatcher_register(const Value& dispatcher);
// `dispatcher.dispatch`: the partial of functools' implementation lookup bound to it.
Result<Value> dispatcher_dispatch(const Value& dispatcher);
} // namespace functools

// The pseudo-module "collections.abc" and its twenty abstract classes (Type values named
// "collections.abc.Mapping", ...).
Value collections_abc_value();
// typing.Any taken as a base: the class CPython 3.11 makes it, of metaclass _AnyMeta.
Result<Value> typing_any_class();
bool is_abstract_class_name(std::string_view name);
Result<Value> abstract_class_value(std::string_view name);
// X.register of a collections.abc class X (its registration of virtual subclasses) and
// X.__abstractmethods__; nothing for other names and values.
namespace abc {
Result<std::optional<Value>> abstract_class_attribute(const Value& type, std::string_view name);
}

} // namespace quorvane::eval::modules
