// Parts of the library written in the sandboxed language: a source defining one name (a class
// or a function) is run once per interpreter on first use, and the value it defines is kept in
// the state under its dotted name, so every use gives the same object.
#pragma once

#include <array>
#include <cstddef>
#include <optional>
#include <span>
#include <string_view>

#include "eval/modules/library/library_sources.hpp"
#include "objects/args.hpp"
#include "objects/error.hpp"

namespace quorvane {
struct ValueHooks;
}

namespace quorvane::eval::modules::library {

// Library code runs with the evaluator's hooks, also where its caller has set them aside (a
// state snapshot being read finds a library member and so runs its source): for the scope of
// one of these.
class LibraryHooks {
public:
    LibraryHooks();
    ~LibraryHooks();
    LibraryHooks(const LibraryHooks&) = delete;
    LibraryHooks& operator=(const LibraryHooks&) = delete;

private:
    const ValueHooks* saved_;
};

// The value `name` that `source` defines, kept as `dotted` ("collections.UserDict"); the source
// runs in a namespace of its own, never among the script's variables.
Result<Value> library_definition(std::string_view dotted, std::string_view name,
                                 std::string_view source);

class LibraryKey;
// The same, kept as `key` too, so that a later read is an index.
Result<Value> library_definition(const LibraryKey& key, std::string_view name,
                                 std::string_view source);

// The maker function `name` that `source` defines (as library_definition keeps it): what it
// defines when called is named as the module's own, without the maker's "<locals>".
Result<Value> library_maker(std::string_view dotted, std::string_view name,
                            std::string_view source);
// The same, kept as `key` too, so that a later read is an index.
Result<Value> library_maker(const LibraryKey& key, std::string_view name, std::string_view source);

// Makes the classes and functions of `names` (a dict a maker function of a library source
// returned) the module's own: their qualified names, and those of the classes' methods, lose
// the "maker.<locals>." prefix.
void own_library_names(const Value& names, std::string_view maker);

// The key a dict of names of a library maker is kept under ("heapq.__library__"), numbered
// once per process by its text: a later read of a member finds the dict by that number, an
// index into the interpreter's state. Made before main or as a static of a function.
class LibraryKey {
public:
    explicit LibraryKey(std::string_view text);
    std::string_view text;
    std::size_t slot;
};

// The dict of names that the maker function `maker` of `source` returns when called with
// `maker_args`, made now and kept under `key`, and each class in it under its dotted name
// ("itertools.chain").
Result<Value> make_library_names(const LibraryKey& key, std::string_view maker,
                                 std::string_view source, const Args& maker_args);

// The dict of names kept under `key`; None before its maker has run.
Value kept_library_names(const LibraryKey& key);
// Keeps `names` under `key` for the rest of the interpreter's life.
void keep_library_names(const LibraryKey& key, const Value& names);

// The value `name` in such a dict of names; nothing when it has no such name.
Result<std::optional<Value>> library_name(const Value& names, std::string_view name);

// The value `name` in the dict kept under `key`, made at the first read with the maker's
// arguments `helpers()` gives (a span of values, or a Result of one): a later read builds
// none of them. Nothing when the dict has no such name.
template <typename Helpers>
Result<std::optional<Value>> library_member(const LibraryKey& key, std::string_view maker,
                                            std::string_view source, Helpers&& helpers,
                                            std::string_view name) {
    Value names = kept_library_names(key);
    if (names.is_none()) {
        auto made = helpers();
        if constexpr (requires { made.has_value(); }) {
            if (!made) return fail(std::move(made).error());
            names = QV_TRY(make_library_names(key, maker, source, Args{*made, {}}));
        } else {
            names = QV_TRY(make_library_names(key, maker, source, Args{made, {}}));
        }
    }
    return library_name(names, name);
}

// A maker called with no arguments.
inline Result<std::optional<Value>> library_member(const LibraryKey& key, std::string_view maker,
                                                   std::string_view source, std::string_view name) {
    return library_member(
        key, maker, source, [] { return std::span<const Value>{}; }, name);
}

} // namespace quorvane::eval::modules::library
