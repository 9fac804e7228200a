// Exception objects. An exception is a shared body like any Python object: `e2 = e;
// e2.add_note('x')` changes `e`, and a raised exception travels in EvalError by reference.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "objects/attr_map.hpp"
#include "objects/error.hpp"
#include "objects/exception_kind.hpp"
#include "objects/value.hpp"

namespace quorvane::value {

struct ExceptionObject : Object {
    // The class: an `ExceptionType` value (a builtin exception class by name, such as
    // "ValueError" or "json.decoder.JSONDecodeError") or a `Class` value (a user exception
    // class).
    Value type;
    Value args;       // a Tuple
    Value cause;      // __cause__: None or an exception
    Value context;    // __context__: None or an exception
    Value exceptions; // exception groups: the Tuple of member exceptions; None otherwise
    Value notes;      // __notes__: None or a List of str
    AttrMap attrs;    // other attributes (those a user exception class sets, ...)
    std::uint32_t stamped_line = 0; // the first line the exception left a statement at; 0: none
    bool suppress_context = false;
    // Made from a limit error that a handler caught: raised out of the run, it is that limit
    // error again, so a limit hit inside an asyncio task reaches the host as one.
    bool from_limit = false;

    ExceptionObject() : Object(ObjType::Exception) {}
};

inline ExceptionObject* exception_object(const Value& v) {
    return v.as<ExceptionObject>();
}

// The charge of an exception: 32 + its type name + its message.
inline constexpr std::uint64_t EXCEPTION_BASE = 32;

// The class name ("ValueError", "JSONDecodeError" for a dotted builtin name keeps its dots
// here, a user class its name).
std::string_view exception_type_name(const ExceptionObject& e);

// A new exception of a builtin exception class: args = (message,), or () when the message is
// empty.
Result<Value> new_exception(Exc type, std::string_view message);
// The same with a given args tuple (`args` must be a Tuple).
Result<Value> new_exception_args(Value type, Value args);
// An exception group: args = (message, [members]) and exceptions = (members...).
Result<Value> new_exception_group(Value type, std::string_view message, std::vector<Value> members);
// KeyError(key): args = (key,), and str() shows repr(key).
Result<Value> key_error(const Value& key);
// IndexError "{} index out of range".
Result<Value> index_error(std::string_view what);

// A raised exception of a builtin class, as an EvalError (the memory-limit error when even the
// exception cannot be made).
EvalError raise_new(Exc type, std::string message);
// `raise_new` raised as `raise type(message) from cause` in a handler of `cause`.
EvalError raise_new_from(Exc type, std::string message, const Value& cause);
// `raise_new` as a failed Result, for `return raise_error(...)`.
inline std::unexpected<EvalError> raise_error(Exc type, std::string message) {
    return std::unexpected<EvalError>(raise_new(type, std::move(message)));
}

// An index, size or count given as `given` (or by its __index__) that no index-sized int holds:
// "cannot fit 'int' into an index-sized integer" naming its type, raised as `type` (IndexError
// for a subscript, OverflowError for a size or a count).
std::unexpected<EvalError> index_size_refused(Exc type, const Value& given);

// The first builtin exception class of the exception's MRO: the one whose __init__ reads the
// arguments (StopIteration's value, SystemExit's code).
Exc builtin_kind(const ExceptionObject& e);

// What str() of the exception shows, by CPython's rules for its class: no args '', one arg
// str(arg) (repr(arg) for KeyError), several str(args); a group "msg (n sub-exceptions)";
// OSError "[Errno {}] {}" with its filenames.
Result<std::string> exception_message(const Value& exception);
// BaseException.__str__, whatever the class: '', str(arg) or str(args).
Result<std::string> base_exception_str(const Value& exception);

} // namespace quorvane::value
