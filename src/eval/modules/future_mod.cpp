// __future__: the feature records `from __future__ import annotations` binds, as CPython's
// module defines them. The compiler reads the imports themselves (the annotations feature
// keeps annotations as text); this module only answers the names.
#include "eval/internal.hpp"
#include "eval/modules/library/library_source.hpp"
#include "eval/modules/modules.hpp"
#include "objects/dict_body.hpp"
#include "objects/str_object.hpp"

namespace quorvane::eval::modules {

namespace {

// Answers attribute lookups on `__future__` from a table written in Python. FEATURES_SOURCE
// defines a small class and a dict of names; future_constant obtains that dict through
// library_definition and looks the requested name up in it. FUTURE_MODULE has an empty function
// table, so every name the module offers comes through that lookup. Inside the source, _Feature
// has to come before _NAMES, because building the dict already calls the class.
const library::LibrarySource FEATURES_SOURCE = R"(
class _Feature:
    def __init__(self, optionalRelease, mandatoryRelease, compiler_flag):
        self.optional = optionalRelease
        self.mandatory = mandatoryRelease
        self.compiler_flag = compiler_flag

    def getOptionalRelease(self):
        return self.optional

    def getMandatoryRelease(self):
        return self.mandatory

    def __repr__(self):
        return "_Feature" + repr((self.optional, self.mandatory, self.compiler_flag))

_NAMES = {
    "CO_NESTED": 0x0010,
    "CO_GENERATOR_ALLOWED": 0,
    "CO_FUTURE_DIVISION": 0x20000,
    "CO_FUTURE_ABSOLUTE_IMPORT": 0x40000,
    "CO_FUTURE_WITH_STATEMENT": 0x80000,
    "CO_FUTURE_PRINT_FUNCTION": 0x100000,
    "CO_FUTURE_UNICODE_LITERALS": 0x200000,
    "CO_FUTURE_BARRY_AS_BDFL": 0x400000,
    "CO_FUTURE_GENERATOR_STOP": 0x800000,
    "CO_FUTURE_ANNOTATIONS": 0x1000000,
    "_Feature": _Feature,
    "all_feature_names": [
        "nested_scopes", "generators", "division", "absolute_import", "with_statement",
        "print_function", "unicode_literals", "barry_as_FLUFL", "generator_stop", "annotations",
    ],
    "nested_scopes": _Feature((2, 1, 0, "beta", 1), (2, 2, 0, "alpha", 0), 0x0010),
    "generators": _Feature((2, 2, 0, "alpha", 1), (2, 3, 0, "final", 0), 0),
    "division": _Feature((2, 2, 0, "alpha", 2), (3, 0, 0, "alpha", 0), 0x20000),
    "absolute_import": _Feature((2, 5, 0, "alpha", 1), (3, 0, 0, "alpha", 0), 0x40000),
    "with_statement": _Feature((2, 5, 0, "alpha", 1), (2, 6, 0, "alpha", 0), 0x80000),
    "print_function": _Feature((2, 6, 0, "alpha", 2), (3, 0, 0, "alpha", 0), 0x100000),
    "unicode_literals": _Feature((2, 6, 0, "alpha", 2), (3, 0, 0, "alpha", 0), 0x200000),
    "barry_as_FLUFL": _Feature((3, 1, 0, "alpha", 2), (4, 0, 0, "alpha", 0), 0x400000),
    "generator_stop": _Feature((3, 5, 0, "beta", 1), (3, 7, 0, "alpha", 0), 0x800000),
    "annotations": _Feature((3, 7, 0, "beta", 1), None, 0x1000000),
}
)";

// A name that is a key of the dict gives its value: "division" gives the _Feature whose flag is
// 0x20000, "all_feature_names" gives a list. Names of the Python source that are not keys, such as
// "_NAMES" itself, stay unknown.
Result<std::optional<Value>> future_constant(std::string_view name) {
    const Value names =
        QV_TRY(library::library_definition("__future__._NAMES", "_NAMES", FEATURES_SOURCE));
    const Value key = QV_TRY(value::make_str(name));
    // A null entry means the key is absent, which is different from a failed lookup: QV_TRY passes
    // a failure on as an error.
    if (value::DictEntry* e = QV_TRY(value::dict_find(*value::dict_body(names), key)))
        return std::optional<Value>(e->value);
    // An empty optional reports an unknown name without raising anything here.
    return std::nullopt;
}

} // namespace

// The empty braces are the function table; names are answered by future_constant.
const Module FUTURE_MODULE{"__future__", {}, future_constant};

} // namespace quorvane::eval::modules
