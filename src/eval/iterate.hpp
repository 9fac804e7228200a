// Iteration, the one way every consumer steps an iterable: a live walk over an iterable
// (lists by index, items appended during the walk are seen; tuples, strings by code point,
// ranges arithmetically, dicts and sets with CPython's changed-size checks, instances through
// their iteration protocol; other builtin kinds through the builtin semantics' iteration),
// and iterators (builtin ones, generators, user objects with __next__) stepped one item at a
// time.
#pragma once

#include <optional>
#include <vector>

#include "objects/error.hpp"
#include "objects/list_body.hpp"
#include "objects/one_char_str.hpp"
#include "objects/str_object.hpp"
#include "objects/tuple.hpp"
#include "types/types.hpp"

namespace quorvane::state {
class InterpreterState;
} // namespace quorvane::state

namespace quorvane::eval {

namespace functions {
// One step of a generator (eval/functions/generators.hpp): true with the item in `item`,
// false once exhausted.
Result<bool> generator_step(const Value& generator, Value& item);
} // namespace functions

// iter(x): builtin iterables get a builtin iterator; an iterator is its own; an instance's
// __iter__ is called (TypeError "iter() returned non-iterator of type '{}'"), one with only
// __getitem__ is walked by index; otherwise TypeError "'{}' object is not iterable".
Result<Value> make_iterator(const Value& iterable);
// Whether next() accepts the value: builtin iterators, generators, and instances whose class
// has __next__.
bool is_iterator(const Value& v);
// next(it) without a default: the next item, or none at the end (a StopIteration raised by a
// user __next__ is the end). TypeError "'{}' object is not an iterator" for other values.
Result<std::optional<Value>> next_item(const Value& iterator);

class Walk {
public:
    // TypeError "'{}' object is not iterable" when the value cannot be iterated.
    static Result<Walk> start(const Value& iterable);
    // A walk of an iterator taken before, as CPython's itertools step the iterator they took
    // once: an instance with __next__ is stepped by it, its __iter__ not called again; any
    // other value is walked as by start().
    static Result<Walk> stepping(const Value& iterator);
    // The next item, or false at the end. Lists, tuples and ranges step in line; generators
    // are resumed directly.
    [[gnu::always_inline]] Result<bool> next(Value& item) {
        switch (mode_) {
        case Mode::List: {
            const auto& items = value::list_body(iterable_)->items;
            if (pos_ >= items.size()) return false;
            item = items[pos_++];
            return true;
        }
        case Mode::Tuple: {
            const auto* t = iterable_.as<value::TupleObject>();
            if (pos_ >= t->size) return false;
            item = t->items()[pos_++];
            return true;
        }
        case Mode::Range:
            if (step_ > 0 ? current_ >= stop_ : current_ <= stop_) return false;
            item = Value::from_int(current_);
            if (__builtin_add_overflow(current_, step_, &current_)) current_ = stop_;
            return true;
        case Mode::Generator: return functions::generator_step(iterable_, item);
        default:
            // Tested apart from the cases above, which the switch tells by compares.
            if (mode_ == Mode::Str) return next_char(item);
            return next_other(item);
        }
    }
    // next(), charging one operation per item: a builtin that loops over an iterable in C++ is
    // bounded by the operation and time limits and by cancellation, as a loop statement is.
    // Generators and user iterators charge for their own code, so their items are not charged
    // again.
    Result<bool> next_charged(Value& item);
    // What the walk steps: the iterable itself, or what the __iter__ of an instance returned.
    const Value& walked() const { return iterable_; }
    // Whether the walk's items are charged by the code that makes them (generators, user
    // iterators), so next_charged adds nothing.
    bool charges_itself() const { return self_charging_; }

private:
    // Iterator steps an iterator value (builtin iterators; QuickIterator a list, tuple or ASCII
    // str iterator, read in place), Generator resumes a generator
    // directly; UserNext steps an iterator instance by __next__, UserIndex probes __getitem__;
    // both count their calls against the iteration cap, which is unbounded for a method a
    // library source defined. NativeNext runs the method in C++ that stands for the __next__
    // of a library class (the lazy itertools), found once, while the class is unchanged.
    enum class Mode : std::uint8_t {
        List,
        Tuple,
        Str,
        Range,
        DictKeys,
        DictValues,
        DictItems,
        Set,
        Iterator,
        QuickIterator,
        Generator,
        UserNext,
        UserIndex,
        NativeNext,
        Other
    };
    Result<bool> next_other(Value& item);
    Result<bool> next_native(Value& item);
    // A walk of an iterator instance: by its native __next__ when its class has one.
    void step_instance(Value iterator, bool library);
    // The next character of a str: an ASCII one is the heap's shared str of it; the rest in
    // next_other.
    [[gnu::always_inline]] Result<bool> next_char(Value& item) {
        const value::StrObject& s = *value::str_object(iterable_);
        if (pos_ >= s.size) return false;
        const auto lead = static_cast<unsigned char>(s.data()[pos_]);
        value::Object* shared =
            lead < 0x80 ? value::made_one_char(value::current_heap(), lead) : nullptr;
        if (!shared) return next_other(item);
        ++pos_;
        item = Value::share(Kind::String, shared);
        return true;
    }

    Mode mode_ = Mode::Other;
    bool self_charging_ = false;
    Value iterable_;
    std::uint64_t pos_ = 0;
    std::uint64_t size_ = 0; // dicts and sets: the size when the walk began
    std::uint64_t left_ = 0; // dicts: the entries still to give (types::Iteration::left)
    std::int64_t current_ = 0, stop_ = 0, step_ = 0;
    std::optional<types::Iteration> other_;
    // NativeNext: the class's __next__ function; DictItems: the pair given last.
    Value kept_;
    // NativeNext: the state of the run its method runs in.
    state::InterpreterState* state_ = nullptr;
};

// Calls `visit(item)` (giving Result<bool>: false stops) on each item as the walk gives it,
// one operation each (next_charged), holding no item past its visit: a builtin that only
// consumes the items (counting them, adding them to a set) never gathers a str's one-char
// items or a generator's output, and stays inside the time limit. True when every item was
// visited.
template <typename Visit>
Result<bool> each_walked(const Value& iterable, Visit&& visit) {
    Walk w = QV_TRY(Walk::start(iterable));
    Value item;
    while (QV_TRY(w.next_charged(item)))
        if (!QV_TRY(visit(item))) return false;
    return true;
}
// Every item of an iterable, in order: builtin containers read directly, anything else
// through the walk. One operation per item (none again for the items of generators and user
// iterators, which charge for their own code), as every builtin loop charges.
Result<std::vector<Value>> collect(const Value& iterable);
// Charges `n` items' operations at once, for a builtin's fast path over a list, a tuple or a
// range: what stepping them one by one with `next_charged` would charge.
Result<void> charge_items(std::uint64_t n);
// The items of a list or tuple appended to `out` at once, charged one operation each, as a walk
// gathering them with `next_charged` and the room check of each would: false, with nothing done,
// for any other value and for items whose room would pass the memory limit part way, which the
// walk then meets at the item where it does.
Result<bool> append_sequence(std::vector<Value>& out, const Value& v);

} // namespace quorvane::eval
