// Exception groups: construction with CPython's checks, and the split that keeps the nesting
// of the groups (split, subgroup and except* are built on it).
#pragma once

#include <span>
#include <vector>

#include "objects/error.hpp"

namespace quorvane::eval::exceptions {

// A new exception of the class `type` (an ExceptionType or a user exception class) called
// with `args`; the group classes check their (message, exceptions) arguments, and
// BaseExceptionGroup of Exceptions only is an ExceptionGroup.
Result<Value> construct_exception(const Value& type, std::span<const Value> args);

// True when the exception's class derives from BaseExceptionGroup.
bool is_exception_group(const Value& exception);
// True when the class value (an ExceptionType or Class) derives from BaseExceptionGroup.
bool is_group_class(const Value& cls);

// BaseExceptionGroup.derive: a group of the members of `seq` with `group`'s message.
Result<Value> base_derive(const Value& group, const Value& seq);
// A group of `members` made by `group`'s derive (a user override included), carrying the
// group's __cause__, __context__ and a copy of its __notes__.
Result<Value> derive_group(const Value& group, std::vector<Value> members);
// The group ExceptionGroup('', members), or BaseExceptionGroup when one is no Exception.
Result<Value> new_group(std::vector<Value> members);

// How split decides: an exception class or tuple of them, or a predicate called with each
// exception (groups first, then their members).
struct GroupMatcher {
    Value matcher;
    bool by_type = true;
};
// TypeError "expected a function, exception type or tuple of exception types" for others.
Result<GroupMatcher> group_matcher(const Value& v);

struct GroupSplit {
    Value match; // None when nothing matched
    Value rest;  // None when everything matched
};
// The matching part and the rest of `exception`, each keeping the nesting of the groups; an
// exception that matches as a whole is its own match.
Result<GroupSplit> split_group(const Value& exception, const GroupMatcher& m);

} // namespace quorvane::eval::exceptions
