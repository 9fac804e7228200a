// The arguments of a call with `*` or `**` unpacking, gathered in the order they are evaluated.
// The callee names itself in the errors of a bad unpacking or a repeated keyword, as CPython's
// messages do ("__main__.f() argument after * must be an iterable, not int"): a callable value,
// or the method `method` of the builtin value `receiver`.
#pragma once

#include <memory>
#include <span>
#include <unordered_set>
#include <vector>

#include "objects/args.hpp"
#include "objects/error.hpp"
#include "runtime/held_charge.hpp"

namespace quorvane::eval::functions {

// Values gathered in order: the first N in place, all of them in a vector once there are more,
// so the common forwarding call (`f(*args, **kwargs)` of a few) allocates nothing. The vector
// doubles, each growth charged to `held` before it is made.
template <typename T, std::size_t N>
class Gathered {
public:
    Gathered() = default;
    Gathered(const Gathered&) = delete;
    Gathered& operator=(const Gathered&) = delete;
    ~Gathered() {
        if (count_ <= N) std::destroy_n(data(), count_);
    }

    [[gnu::always_inline]] Result<void> push(T v, value::HeldCharge& held) {
        if (count_ < N) [[likely]] {
            ::new (data() + count_++) T(std::move(v));
            return {};
        }
        if (spilled_.size() == spilled_.capacity()) [[unlikely]]
            QV_TRY(grow(held));
        spilled_.push_back(std::move(v));
        ++count_;
        return {};
    }
    std::size_t size() const { return count_; }
    std::span<const T> view() const {
        return count_ <= N ? std::span<const T>(data(), count_) : std::span<const T>(spilled_);
    }

private:
    Result<void> grow(value::HeldCharge& held) {
        const std::size_t capacity = count_ == N ? 2 * N : 2 * spilled_.capacity();
        QV_TRY(held.add((capacity - spilled_.capacity()) * sizeof(T)));
        spilled_.reserve(capacity);
        if (count_ == N) {
            spilled_.assign(std::make_move_iterator(data()), std::make_move_iterator(data() + N));
            std::destroy_n(data(), N);
        }
        return {};
    }
    T* data() { return reinterpret_cast<T*>(raw_); }
    const T* data() const { return reinterpret_cast<const T*>(raw_); }

    alignas(T) unsigned char raw_[N * sizeof(T)];
    std::size_t count_ = 0; // in place while at most N
    std::vector<T> spilled_;
};

// Whether a call of `callee` (or of the method `method` of `*receiver`) keeps no keyword's
// symbol past the call: user functions, methods and classes bind keywords to parameters or make
// `**kwargs` keys of their text; dict(), Counter(), OrderedDict() and a dict's update() make
// keys of their text; functools.partial() keeps strs of their text, and a partial passes them
// on to its function. The keys of a `**` mapping passed to one are counted names (see
// SymbolTable), held by the call.
bool keeps_no_keyword(const Value& callee, const Value* receiver, Symbol method);

class UnpackedArguments {
public:
    UnpackedArguments(const Value& callee, const Value* receiver, Symbol method)
        : callee_(callee), receiver_(receiver), method_(method) {}
    UnpackedArguments(const UnpackedArguments&) = delete;
    UnpackedArguments& operator=(const UnpackedArguments&) = delete;
    ~UnpackedArguments() {
        if (!held_.empty()) [[unlikely]]
            release_held();
    }

    Result<void> push(Value v) { return positional_.push(std::move(v), held_bytes_); }
    // The items of `v`, the value after a `*`; `lone` when it is the call's one positional
    // argument, whose refusal names the callee as CPython's call names it (a `*` among others
    // is refused as the list they are gathered in refuses it).
    Result<void> push_starred(const Value& v, bool lone);
    Result<void> push_keyword(Symbol name, Value v);
    // The entries of `v`, the value after a `**`. A key that is no str is refused by
    // `check_keys` once the call's arguments are all gathered, as the call itself refuses it.
    Result<void> push_mapping(const Value& v);
    // Refuses the call when a `**` mapping had a key that is no str.
    Result<void> check_keys() const;

    std::span<const Value> positional() const { return positional_.view(); }
    std::span<const Kwarg> keywords() const { return keywords_.view(); }
    Args args() const { return Args{positional_.view(), keywords_.view()}; }

private:
    // `name` after the keywords so far, refused if one of them has it.
    Result<void> add_keyword(Symbol name, Value v);
    // The symbol of `key`, a str key of a `**` mapping.
    Result<Symbol> keyword_name(const Value& key);
    // Gives up the call's hold on the names in `held_`.
    void release_held();

    const Value& callee_;
    const Value* receiver_;
    Symbol method_;
    Gathered<Value, 8> positional_;
    Gathered<Kwarg, 8> keywords_;
    // The keywords' names once there are more than a few: a `**` of many entries then finds
    // a repeated name by a look-up, not by a scan of all those before.
    std::unordered_set<std::uint32_t> names_;
    // The counted names of keys of `**` mappings, which the call holds.
    std::vector<Symbol> held_;
    // What the gathered arguments take beside their values, held until the call returns.
    value::HeldCharge held_bytes_;
    bool key_not_str_ = false;
};

} // namespace quorvane::eval::functions
