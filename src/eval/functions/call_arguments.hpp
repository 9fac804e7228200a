// The arguments of a call with `*` or `**` unpacking, gathered in the order they are evaluated.
// The callee names itself in the errors of a bad unpacking or a repeated keyword, as CPython's
// messages do ("__main__.f() argument after * must be an iterable, not int"): a callable value,
// or the method `method` of the builtin value `receiver`.
#pragma once

#include <span>
#include <vector>

#include "objects/args.hpp"
#include "objects/error.hpp"

namespace quorvane::eval::functions {

class UnpackedArguments {
public:
    UnpackedArguments(const Value& callee, const Value* receiver, Symbol method)
        : callee_(callee), receiver_(receiver), method_(method) {}

    void push(Value v) { positional_.push_back(std::move(v)); }
    // The items of `v`, the value after a `*`.
    Result<void> push_starred(const Value& v);
    Result<void> push_keyword(Symbol name, Value v);
    // The entries of `v`, the value after a `**`.
    Result<void> push_mapping(const Value& v);

    std::span<const Value> positional() const { return positional_; }
    std::span<const Kwarg> keywords() const { return keywords_; }
    Args args() const { return Args{positional_, keywords_}; }

private:
    const Value& callee_;
    const Value* receiver_;
    Symbol method_;
    std::vector<Value> positional_;
    std::vector<Kwarg> keywords_;
};

} // namespace quorvane::eval::functions
