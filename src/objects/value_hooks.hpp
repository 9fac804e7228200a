// What the value model asks of the evaluator: the behaviour of values whose class is a user
// class (instances, exceptions of user exception classes, enum members), which may run user
// dunder methods. The evaluator fills one table per interpreter (`Heap::hooks`); plain function
// pointers keep the hot paths free of virtual calls. Each hook answers nothing (an empty
// optional, or false) when the class defines no such method, and the value model then uses the
// builtin behaviour (identity equality and hash, the default text).
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "objects/args.hpp"
#include "objects/error.hpp"

namespace quorvane::types {
enum class CompareOp : std::uint8_t;
}
namespace quorvane::value {
struct DictBody;
}

namespace quorvane {

struct ValueHooks {
    // a == b where at least one operand has a user class: __eq__, then the reflected one.
    Result<std::optional<bool>> (*user_eq)(const Value& a, const Value& b) = nullptr;
    // hash(v): __hash__; TypeError "unhashable type: '{}'" when the class disables hashing.
    Result<std::optional<std::int64_t>> (*user_hash)(const Value& v) = nullptr;
    // repr(v) / str(v) appended to `out`: true when a user method wrote it.
    Result<bool> (*user_repr)(std::string& out, const Value& v) = nullptr;
    Result<bool> (*user_str)(std::string& out, const Value& v) = nullptr;
    // format(v, spec) through __format__ along the class's MRO: nothing when no user class
    // defines one, else what the method returned (the formatter checks that it is a str).
    Result<std::optional<Value>> (*user_format)(const Value& v, std::string_view spec) = nullptr;
    // v.__index__() of an instance whose class defines it, as an int; nothing otherwise.
    // Slice bounds and other integer arguments of the builtin layer take instances with it.
    Result<std::optional<Value>> (*user_index)(const Value& v) = nullptr;
    // float(v) of an instance through __float__, else __index__, as CPython's PyFloat_AsDouble
    // reads it; nothing when its class defines neither. Arrays of floats store such items.
    Result<std::optional<Value>> (*user_float)(const Value& v) = nullptr;
    // The truth of `a op b` (an ordering) where at least one operand has a user class: the
    // operator protocol's full comparison, reflected methods included, else CPython's
    // TypeError. The builtin layer orders container elements and sort keys with it.
    Result<bool> (*user_order)(types::CompareOp op, const Value& a, const Value& b) = nullptr;
    // The same comparison's result as the methods returned it, which tuples and lists give as
    // their own when those elements decide.
    Result<Value> (*user_order_result)(types::CompareOp op, const Value& a,
                                       const Value& b) = nullptr;
    // bool(v) of any value: a user __bool__ or __len__ runs.
    Result<bool> (*user_truth)(const Value& v) = nullptr;
    // One step of a generator for the builtin layer's iteration: the next item, or nothing
    // once it is exhausted.
    Result<std::optional<Value>> (*generator_next)(const Value& generator) = nullptr;
    // A call of any callable value: sort keys, defaultdict factories.
    Result<Value> (*call)(const Value& callable, const Args& args) = nullptr;
    // receiver.name(*args): the methods of the tzinfo objects times and datetimes hold.
    Result<Value> (*call_method)(const Value& receiver, Symbol name, const Args& args) = nullptr;
    // The item protocol of a ChainMap's map that is no dict of a builtin kind, as the evaluator
    // runs it (a dict subclass's overrides, a user mapping's methods, any other value's own
    // errors): map[key], nothing when that raises KeyError; key in map; map[key] = v;
    // del map[key], false when that raises KeyError; and each key `for key in map` gives,
    // added to `into` (with None) unless `into` holds it.
    Result<std::optional<Value>> (*map_lookup)(const Value& map, const Value& key) = nullptr;
    Result<bool> (*map_contains)(const Value& map, const Value& key) = nullptr;
    Result<void> (*map_store)(const Value& map, const Value& key, const Value& v) = nullptr;
    Result<bool> (*map_delete)(const Value& map, const Value& key) = nullptr;
    Result<void> (*map_keys_into)(const Value& map, value::DictBody& into) = nullptr;
    // The dotted name of the class a module-function value stands for ("datetime.date"), or
    // nothing for a plain function: such values print as classes.
    std::optional<std::string> (*module_class_name)(const Value& module_function) = nullptr;
    // `a % b` for a str, bytes or bytearray `a`: printf-style formatting.
    Result<Value> (*percent_format)(const Value& a, const Value& b) = nullptr;
    // A pending tool result waited for: the tool's value, or its failure.
    Result<Value> (*resolve_pending)(const Value& proxy) = nullptr;
};

} // namespace quorvane

namespace quorvane::value {

// `v` itself, or for a pending tool result (a `LazyProxy`, inside a container that is printed,
// compared or hashed) the tool's value, waited for through the hook.
Result<Value> resolve_pending(const Value& v);

} // namespace quorvane::value
