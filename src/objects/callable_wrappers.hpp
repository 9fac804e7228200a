// The callables functools and operator make around others: partial, itemgetter, attrgetter,
// methodcaller, lru_cache and singledispatch.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "objects/attr_map.hpp"
#include "objects/error.hpp"
#include "objects/value.hpp"

namespace quorvane::value {

struct PartialObject : Object {
    Value function;
    std::vector<Value> args;
    std::vector<std::pair<Value, Value>> keywords; // (name str, value) in order
    AttrMap attrs;         // the attributes a script set on it, as on a function
    bool has_dict = false; // an attribute was set once: its state holds a dict, empty or not
    PartialObject() : Object(ObjType::Partial) {}
};

enum class GetterKind : std::uint8_t { Item, Attr, Method };

struct OperatorGetterObject : Object {
    GetterKind getter = GetterKind::Item;
    std::vector<Value> items;                    // Item: the keys; Method: the arguments
    std::vector<std::vector<std::string>> paths; // Attr: each dotted name split at its dots
    std::string method;                          // Method: the name
    std::vector<std::pair<Value, Value>> kwargs; // Method: keyword arguments
    OperatorGetterObject() : Object(ObjType::OperatorGetter) {}
};

struct LruCacheObject : Object {
    Value function;
    std::optional<std::uint64_t> maxsize; // none: unbounded
    Value cache;                          // a Dict from argument tuples to results
    std::uint64_t hits = 0;
    std::uint64_t misses = 0;
    bool typed = false;
    // Made by the decorating function of lru_cache(maxsize, typed) or by cache, whose
    // cache_parameters lambda CPython names after that function.
    bool decorated = false;
    LruCacheObject() : Object(ObjType::LruCache) {}
};

struct SingleDispatchObject : Object {
    // The function's name, as the message of a call without arguments says it; a function
    // without one gives NAMELESS_DISPATCHER.
    std::string name;
    Value default_function;
    std::vector<std::pair<Value, Value>> registry; // (type, implementation) in order
    // Where each type is in `registry`: a Dict from a key of the type to its place, made by the
    // first registration or call that needs it (None before), so neither walks the registry.
    Value registry_places;
    // The implementations chosen so far by type (a Dict, or None), valid while `cache_token`
    // is the token of virtual-subclass registrations it was made under.
    Value cache;
    std::uint64_t cache_token = 0;
    SingleDispatchObject() : Object(ObjType::SingleDispatch) {}
};

inline constexpr std::string_view NAMELESS_DISPATCHER = "singledispatch function";

// The __name__ and __qualname__ of a dispatcher, as update_wrapper gives CPython's wrapper: the
// function's own, or the wrapper's where the function has none.
std::string_view dispatcher_name(const SingleDispatchObject& sd);
std::string_view dispatcher_qualname(const SingleDispatchObject& sd);

// Each maker charges the memory account first.
Result<Value> make_partial(Value function, std::vector<Value> args,
                           std::vector<std::pair<Value, Value>> keywords);

} // namespace quorvane::value
