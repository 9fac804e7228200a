// Parts of the library written in the sandboxed language: a source defining one name (a class
// or a function) is run once per interpreter on first use, and the value it defines is kept in
// the state under its dotted name, so every use gives the same object.
#pragma once

#include <optional>
#include <string_view>

#include "objects/args.hpp"
#include "objects/error.hpp"

namespace quorvane::eval::modules {

// The value `name` that `source` defines, kept as `dotted` ("collections.UserDict"); the source
// runs in a namespace of its own, never among the script's variables.
Result<Value> library_definition(std::string_view dotted, std::string_view name,
                                 std::string_view source);

// The maker function `name` that `source` defines (as library_definition keeps it): what it
// defines when called is named as the module's own, without the maker's "<locals>".
Result<Value> library_maker(std::string_view dotted, std::string_view name,
                            std::string_view source);

// Makes the classes and functions of `names` (a dict a maker function of a library source
// returned) the module's own: their qualified names, and those of the classes' methods, lose
// the "maker.<locals>." prefix.
void own_library_names(const Value& names, std::string_view maker);

// The value `name` in the dict of names that the maker function `maker` of `source` returns
// when called with `maker_args`; the dict is made once per interpreter and kept under `key`,
// and each class in it under its dotted name ("itertools.chain").
// Nothing when the dict has no such name.
Result<std::optional<Value>> library_member(std::string_view key, std::string_view maker,
                                            std::string_view source, const Args& maker_args,
                                            std::string_view name);

// The dict of names library_member keeps under `key`; None before its maker has run.
Value kept_library_names(std::string_view key);

// The value `name` in such a dict of names; nothing when it has no such name.
Result<std::optional<Value>> library_name(const Value& names, std::string_view name);

} // namespace quorvane::eval::modules
