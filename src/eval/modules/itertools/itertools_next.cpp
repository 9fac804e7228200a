// The __next__ of the most used lazy itertools in C++: each step does what the class's own
// __next__ does, reading and writing the same attributes in the same order, so the instance
// stays the object the library class describes (its attributes, export, subclasses). A step
// declines an instance whose attributes are not of the kinds the class gives them, before it
// reads an item, and the class's own __next__ runs instead.
#include "eval/modules/itertools/itertools_next.hpp"

#include <atomic>
#include <cstdint>
#include <limits>
#include <utility>

#include "eval/builtins/builtin_step.hpp"
#include "eval/builtins/native_methods.hpp"
#include "eval/functions/call.hpp"
#include "eval/functions/generators.hpp"
#include "eval/internal.hpp"
#include "eval/iterate.hpp"
#include "eval/modules/library/library_source.hpp"
#include "eval/operators.hpp"
#include "eval/protocol/protocol.hpp"
#include "objects/class_object.hpp"
#include "objects/exception_value.hpp"
#include "objects/function_object.hpp"
#include "objects/list_body.hpp"
#include "objects/tuple.hpp"
#include "runtime/memory.hpp"
#include "runtime/state.hpp"
#include "runtime/symbol_names.hpp"
#include "text/fill.hpp"
#include "text/value_text.hpp"

namespace quorvane::eval::modules::itertools {

using value::InstanceObject;
using value::NativeOutcome;

namespace {

// Where a step last found each attribute it reads in its instances' maps, direct-mapped by
// symbol: the instances of a class set their attributes in one order, so a guess nearly always
// holds and the read takes no search. The guesses are hints shared by the interpreters of every
// thread: a wrong one costs a search.
class Places {
public:
    [[gnu::always_inline]] Value* find(InstanceObject& inst, Symbol name) {
        std::atomic<std::uint32_t>& guess = offsets_[name.id % SLOTS];
        if (Value* v = inst.attrs.value_at(guess.load(std::memory_order_relaxed), name)) [[likely]]
            return v;
        Value* v = inst.attrs.find(name);
        if (v) guess.store(inst.attrs.offset_of_value(v), std::memory_order_relaxed);
        return v;
    }
    [[gnu::always_inline]] const Value* find(const InstanceObject& inst, Symbol name) {
        return find(const_cast<InstanceObject&>(inst), name);
    }

private:
    static constexpr std::size_t SLOTS = 16;
    std::atomic<std::uint32_t> offsets_[SLOTS] = {};
};

// `self.name`: the instance's own attribute, or whatever reading it does when the attribute
// went away during the step.
[[gnu::always_inline]] inline Result<Value> read(Places& places, const Value& self, Symbol name) {
    if (const Value* v = places.find(builtins::native_self(self), name)) [[likely]]
        return *v;
    return get_attribute(self, name);
}

// `self.name = v`: in place when the attribute is there and no vars() dict follows the
// attributes, the instance charged the difference of the two values' inline sizes as a rebinding
// charges it.
[[gnu::always_inline]] inline Result<void> write(Places& places, const Value& self, Symbol name,
                                                 Value v) {
    InstanceObject& inst = builtins::native_self(self);
    if (Value* slot = places.find(inst, name); slot && inst.vars.is_none()) {
        if (const std::uint64_t size = value::inline_size(v), old = value::inline_size(*slot);
            size != old) [[unlikely]]
            QV_TRY(value::recharge_object(&inst, static_cast<std::int64_t>(size) -
                                                     static_cast<std::int64_t>(old)));
        // The value replaced goes once the map holds the new one.
        const Value replaced = std::exchange(*slot, std::move(v));
        return {};
    }
    return value::instance_set_attr(inst, name, std::move(v));
}

// Whether an attribute found is a non-negative int.
bool is_count(const Value* v) {
    return v && v->is(Kind::Int) && v->int_value() >= 0;
}

bool holds(Places& places, const Value& self, Symbol name, Kind kind) {
    const Value* v = places.find(builtins::native_self(self), name);
    return v && v->is(kind);
}

bool has(Places& places, const Value& self, Symbol name) {
    return places.find(builtins::native_self(self), name);
}

// next(it, missing): false at the end.
Result<bool> next_of(const Value& it, Value& item) {
    switch (it.kind()) {
    case Kind::Generator: return functions::generator_step(it, item);
    case Kind::BuiltinIter: return builtins::step_builtin_quick(it, item);
    // Its __next__, or "not an iterator" without one.
    case Kind::Instance: return protocol::user_next(it, item);
    default: break;
    }
    if (!is_iterator(it))
        return value::raise_error(Exc::TypeError,
                                  fill("'{}' object is not an iterator", value::type_name(it)));
    std::optional<Value> v = QV_TRY(next_item(it));
    if (!v) return false;
    item = std::move(*v);
    return true;
}

// The next item of `it`, an iterator taken before (its __iter__ is not called again): false at
// the end.
Result<bool> first_of(const Value& it, Value& item) {
    if (it.is(Kind::Generator) || it.is(Kind::BuiltinIter)) return next_of(it, item);
    Walk walk = QV_TRY(Walk::stepping(it));
    return walk.next(item);
}

Result<Value> add(const Value& a, const Value& b) {
    std::int64_t sum;
    if (a.is(Kind::Int) && b.is(Kind::Int) &&
        !__builtin_add_overflow(a.int_value(), b.int_value(), &sum))
        return Value::from_int(sum);
    return binary_op(ast::Operator::Add, a, b);
}

Result<bool> compare(ast::CmpOp op, const Value& a, const Value& b) {
    if (a.is(Kind::Int) && b.is(Kind::Int))
        return op == ast::CmpOp::Gt ? a.int_value() > b.int_value()
                                    : a.int_value() >= b.int_value();
    return truthy(QV_TRY(compare_op(op, a, b)));
}

Result<NativeOutcome> ended(Places& places, const Value& self, Symbol name) {
    QV_TRY(write(places, self, name, Value()));
    return NativeOutcome::End;
}

Result<NativeOutcome> chain_next(const Value& self, std::span<const Value>, Value& item) {
    static Places places;
    if (!has(places, self, SYM__active) || !has(places, self, SYM__sources))
        return NativeOutcome::Decline;
    for (;;) {
        Value active = QV_TRY(read(places, self, SYM__active));
        if (active.is_none()) {
            Value source;
            if (!QV_TRY(next_of(QV_TRY(read(places, self, SYM__sources)), source)))
                return NativeOutcome::End;
            QV_TRY(write(places, self, SYM__active, QV_TRY(make_iterator(source))));
            active = QV_TRY(read(places, self, SYM__active));
        }
        if (QV_TRY(first_of(active, item))) return NativeOutcome::Done;
        QV_TRY(write(places, self, SYM__active, Value()));
        // Each pass is charged, so that a chain of empty iterables ends at a limit.
        QV_TRY(state::current().increment_ops());
    }
}

// advance(it, n): up to n items read, as a walk of `it` reads them (one operation for each item
// of a builtin iterator); the number read. A generator, a builtin iterator and an iterator
// instance of a library class are stepped as they are, with no walk begun for each skip.
Result<std::int64_t> advance(const Value& it, std::int64_t n) {
    if (it.is(Kind::Generator) || it.is(Kind::BuiltinIter) ||
        (it.is(Kind::Instance) && protocol::library_steps(protocol::UserIteration{it, false}))) {
        state::InterpreterState& s = state::current();
        const bool charged = it.is(Kind::BuiltinIter);
        Value item;
        std::int64_t read = 0;
        while (read < n && QV_TRY(next_of(it, item))) {
            ++read;
            if (charged) QV_TRY(s.increment_ops());
        }
        return read;
    }
    Walk walk = QV_TRY(Walk::stepping(it));
    Value item;
    std::int64_t read = 0;
    while (read < n && QV_TRY(walk.next_charged(item))) ++read;
    return read;
}

// The int attribute `name` when the instance holds it as one and has no vars() dict to keep in
// step, so that it may be changed in place.
[[gnu::always_inline]] inline Value* int_in_place(Places& places, InstanceObject& inst,
                                                  Symbol name) {
    Value* v = places.find(inst, name);
    return v && v->is(Kind::Int) && inst.vars.is_none() ? v : nullptr;
}

Result<NativeOutcome> islice_next(const Value& self, std::span<const Value>, Value& item) {
    static Places places;
    InstanceObject& inst = builtins::native_self(self);
    // Nothing runs before the item's step: what is found here is read in place until then.
    const Value* stop_at = places.find(inst, SYM__stop);
    const Value* it_at = places.find(inst, SYM__it);
    const Value* next_at = places.find(inst, SYM__next);
    const Value* index_at = places.find(inst, SYM__index);
    const Value* step_at = places.find(inst, SYM__step);
    if (!stop_at || !(stop_at->is_none() || stop_at->is(Kind::Int)) || !it_at ||
        !is_count(next_at) || !is_count(index_at) || !is_count(step_at))
        return NativeOutcome::Decline;
    if (it_at->is_none()) return NativeOutcome::End;
    const Value it = *it_at, stop = *stop_at;
    const std::int64_t index = index_at->int_value();
    const std::int64_t skip = next_at->int_value() - index;
    if (skip > 0) {
        const std::int64_t read_count = QV_TRY(advance(it, skip));
        QV_TRY(write(
            places, self, SYM__index,
            QV_TRY(add(QV_TRY(read(places, self, SYM__index)), Value::from_int(read_count)))));
        if (read_count < skip) return ended(places, self, SYM__it);
    }
    // With nothing skipped no code has run since the index was found.
    if (!stop.is_none() &&
        (skip > 0 ? QV_TRY(compare(ast::CmpOp::GtE, QV_TRY(read(places, self, SYM__index)), stop))
                  : index >= stop.int_value()))
        return ended(places, self, SYM__it);
    if (std::int64_t next_after;
        skip == 0 && inst.vars.is_none() &&
        !__builtin_add_overflow(index, step_at->int_value(), &next_after) &&
        index < std::numeric_limits<std::int64_t>::max() &&
        builtins::quick_builtin_item(it, item)) {
        // A list, tuple or ASCII str iterator's item read in place ran no code: the attributes
        // found above are where they were, and the index and the next one to give move there.
        if (stop.is(Kind::Int) && next_after > stop.int_value()) next_after = stop.int_value();
        *const_cast<Value*>(index_at) = Value::from_int(index + 1);
        *const_cast<Value*>(next_at) = Value::from_int(next_after);
        return NativeOutcome::Done;
    }
    if (!QV_TRY(next_of(it, item))) return ended(places, self, SYM__it);
    // What the item's step ran may have changed the attributes: they are found again.
    Value* index_now = int_in_place(places, inst, SYM__index);
    Value* next_now = int_in_place(places, inst, SYM__next);
    const Value* step_now = places.find(inst, SYM__step);
    std::int64_t index_after, next_after;
    if (index_now && next_now && step_now && step_now->is(Kind::Int) &&
        !__builtin_add_overflow(index_now->int_value(), 1, &index_after) &&
        !__builtin_add_overflow(next_now->int_value(), step_now->int_value(), &next_after)) {
        if (stop.is(Kind::Int) && next_after > stop.int_value()) next_after = stop.int_value();
        *index_now = Value::from_int(index_after);
        *next_now = Value::from_int(next_after);
        return NativeOutcome::Done;
    }
    QV_TRY(write(places, self, SYM__index,
                 QV_TRY(add(QV_TRY(read(places, self, SYM__index)), Value::from_int(1)))));
    QV_TRY(write(
        places, self, SYM__next,
        QV_TRY(add(QV_TRY(read(places, self, SYM__next)), QV_TRY(read(places, self, SYM__step))))));
    if (!stop.is_none() &&
        QV_TRY(compare(ast::CmpOp::Gt, QV_TRY(read(places, self, SYM__next)), stop)))
        QV_TRY(write(places, self, SYM__next, stop));
    return NativeOutcome::Done;
}

Result<NativeOutcome> takewhile_next(const Value& self, std::span<const Value>, Value& item) {
    static Places places;
    const Value* stopped_at = places.find(builtins::native_self(self), SYM__stopped);
    const Value* it_at = places.find(builtins::native_self(self), SYM__it);
    if (!stopped_at || !stopped_at->is(Kind::Bool) || !it_at ||
        !places.find(builtins::native_self(self), SYM__predicate))
        return NativeOutcome::Decline;
    if (stopped_at->bool_value()) return NativeOutcome::End;
    // The item's step may change the attributes: the predicate is read after it.
    if (!QV_TRY(next_of(Value(*it_at), item))) return NativeOutcome::End;
    const Value predicate = QV_TRY(read(places, self, SYM__predicate));
    if (QV_TRY(truthy(QV_TRY(functions::call_value(predicate, Args{{&item, 1}, {}})))))
        return NativeOutcome::Done;
    QV_TRY(write(places, self, SYM__stopped, Value::from_bool(true)));
    return NativeOutcome::End;
}

Result<NativeOutcome> dropwhile_next(const Value& self, std::span<const Value>, Value& item) {
    static Places places;
    if (!holds(places, self, SYM__dropping, Kind::Bool) || !has(places, self, SYM__it) ||
        !has(places, self, SYM__predicate))
        return NativeOutcome::Decline;
    for (;;) {
        if (!QV_TRY(next_of(QV_TRY(read(places, self, SYM__it)), item))) return NativeOutcome::End;
        if (!QV_TRY(truthy(QV_TRY(read(places, self, SYM__dropping))))) return NativeOutcome::Done;
        const Value predicate = QV_TRY(read(places, self, SYM__predicate));
        if (!QV_TRY(truthy(QV_TRY(functions::call_value(predicate, Args{{&item, 1}, {}}))))) {
            QV_TRY(write(places, self, SYM__dropping, Value::from_bool(false)));
            return NativeOutcome::Done;
        }
        QV_TRY(state::current().increment_ops());
    }
}

Result<NativeOutcome> filterfalse_next(const Value& self, std::span<const Value>, Value& item) {
    static Places places;
    if (!has(places, self, SYM__it) || !has(places, self, SYM__predicate))
        return NativeOutcome::Decline;
    const Value predicate = QV_TRY(read(places, self, SYM__predicate));
    for (;;) {
        if (!QV_TRY(next_of(QV_TRY(read(places, self, SYM__it)), item))) return NativeOutcome::End;
        const bool kept =
            predicate.is_none()
                ? QV_TRY(truthy(item))
                : QV_TRY(truthy(QV_TRY(functions::call_value(predicate, Args{{&item, 1}, {}}))));
        if (!kept) return NativeOutcome::Done;
        QV_TRY(state::current().increment_ops());
    }
}

Result<NativeOutcome> accumulate_next(const Value& self, std::span<const Value>, Value& item) {
    static Places places;
    if (!holds(places, self, SYM__initial, Kind::Bool) ||
        !holds(places, self, SYM__started, Kind::Bool) || !has(places, self, SYM__it) ||
        !has(places, self, SYM__func) || !has(places, self, SYM__total))
        return NativeOutcome::Decline;
    if (QV_TRY(read(places, self, SYM__initial)).bool_value()) {
        QV_TRY(write(places, self, SYM__initial, Value::from_bool(false)));
        item = QV_TRY(read(places, self, SYM__total));
        return NativeOutcome::Done;
    }
    Value next;
    if (!QV_TRY(next_of(QV_TRY(read(places, self, SYM__it)), next))) return NativeOutcome::End;
    if (!QV_TRY(truthy(QV_TRY(read(places, self, SYM__started))))) {
        QV_TRY(write(places, self, SYM__started, Value::from_bool(true)));
        QV_TRY(write(places, self, SYM__total, std::move(next)));
    } else if (const Value func = QV_TRY(read(places, self, SYM__func)); func.is_none()) {
        QV_TRY(write(places, self, SYM__total,
                     QV_TRY(add(QV_TRY(read(places, self, SYM__total)), next))));
    } else {
        const Value args[] = {QV_TRY(read(places, self, SYM__total)), std::move(next)};
        QV_TRY(
            write(places, self, SYM__total, QV_TRY(functions::call_value(func, Args{args, {}}))));
    }
    item = QV_TRY(read(places, self, SYM__total));
    return NativeOutcome::Done;
}

Result<NativeOutcome> starmap_next(const Value& self, std::span<const Value>, Value& item) {
    static Places places;
    if (!has(places, self, SYM__func) || !has(places, self, SYM__it)) return NativeOutcome::Decline;
    const Value func = QV_TRY(read(places, self, SYM__func));
    Value args;
    if (!QV_TRY(next_of(QV_TRY(read(places, self, SYM__it)), args))) return NativeOutcome::End;
    if (args.is(Kind::Tuple)) {
        item = QV_TRY(functions::call_value(func, Args{value::tuple_items(args), {}}));
    } else {
        const std::vector<Value> items = QV_TRY(collect(args));
        item = QV_TRY(functions::call_value(func, Args{items, {}}));
    }
    return NativeOutcome::Done;
}

// The library class `name` that the __next__ of the class `cls` names, held in a cell of that
// function: `_missing`, the mark of no item the classes share, and groupby's `_grouper`.
const Value* closure_class(const Value& cls, std::string_view name) {
    const Value* next = cls.as<value::ClassObject>()->dict.find(SYM___next__);
    if (!next || !next->is(Kind::Function)) return nullptr;
    for (const auto& cell : next->as<value::FunctionObject>()->closure)
        if (cell && cell->value.is(Kind::Class) &&
            cell->value.as<value::ClassObject>()->name == name)
            return &cell->value;
    return nullptr;
}

// What closure_class found for a class in the state its version names, kept by each step for
// the class it last ran on: a version is never given to another class or state.
struct KeptClass {
    std::uint64_t version = 0;
    const Value* found = nullptr;
};

const Value* kept_closure_class(const Value& cls, std::string_view name, KeptClass& kept) {
    const std::uint64_t version = cls.as<value::ClassObject>()->version;
    if (kept.version != version) {
        kept.found = closure_class(cls, name);
        kept.version = version;
    }
    return kept.found;
}

const Value* missing_mark(const Value& self, KeptClass& kept) {
    return kept_closure_class(builtins::native_self(self).cls, "_missing", kept);
}

bool is_mark(const Value& v, const Value& mark) {
    return v.is(Kind::Class) && v.as<value::ClassObject>() == mark.as<value::ClassObject>();
}

Result<NativeOutcome> pairwise_next(const Value& self, std::span<const Value>, Value& item) {
    static Places places;
    static thread_local KeptClass kept_mark;
    const Value* mark_at = missing_mark(self, kept_mark);
    const Value* last_at = places.find(builtins::native_self(self), SYM__last);
    const Value* it_at = places.find(builtins::native_self(self), SYM__it);
    if (!mark_at || !last_at || !it_at) return NativeOutcome::Decline;
    const Value mark = *mark_at;
    Value it = *it_at;
    if (it.is_none()) return NativeOutcome::End;
    if (is_mark(*last_at, mark)) {
        Value first;
        if (!QV_TRY(next_of(it, first))) first = mark;
        QV_TRY(write(places, self, SYM__last, first));
        if (is_mark(QV_TRY(read(places, self, SYM__last)), mark))
            return ended(places, self, SYM__it);
        // The first item's step may have changed the attributes.
        it = QV_TRY(read(places, self, SYM__it));
    }
    Value next;
    if (!QV_TRY(next_of(it, next))) {
        QV_TRY(write(places, self, SYM__it, Value()));
        QV_TRY(write(places, self, SYM__last, mark));
        return NativeOutcome::End;
    }
    item = QV_TRY(value::make_tuple({QV_TRY(read(places, self, SYM__last)), next}));
    QV_TRY(write(places, self, SYM__last, std::move(next)));
    return NativeOutcome::Done;
}

Result<NativeOutcome> compress_next(const Value& self, std::span<const Value>, Value& item) {
    static Places places;
    if (!has(places, self, SYM__data) || !has(places, self, SYM__selectors))
        return NativeOutcome::Decline;
    for (;;) {
        if (!QV_TRY(next_of(QV_TRY(read(places, self, SYM__data)), item)))
            return NativeOutcome::End;
        Value selector;
        if (!QV_TRY(next_of(QV_TRY(read(places, self, SYM__selectors)), selector)))
            return NativeOutcome::End;
        if (QV_TRY(truthy(selector))) return NativeOutcome::Done;
        QV_TRY(state::current().increment_ops());
    }
}

// The row of zip_longest: each iterator of `_its` stepped in turn, the fill value for those
// that ended; the end once the last one still active ends.
Result<NativeOutcome> zip_longest_next(const Value& self, std::span<const Value>, Value& item) {
    static Places places;
    if (!holds(places, self, SYM__its, Kind::List) ||
        !holds(places, self, SYM__active, Kind::Int) || !has(places, self, SYM__fill))
        return NativeOutcome::Decline;
    const Value its = QV_TRY(read(places, self, SYM__its));
    value::ListBody& body = *value::list_body(its);
    if (body.items.empty() || QV_TRY(read(places, self, SYM__active)).int_value() == 0)
        return NativeOutcome::End;
    // A row of up to this many items is stepped into a local array, with nothing allocated but
    // its tuple.
    constexpr std::size_t INLINE_ROW = 4;
    const std::size_t n = body.items.size();
    Value inline_row[INLINE_ROW];
    std::vector<Value> wide;
    if (n > INLINE_ROW) wide.resize(n);
    const std::span<Value> row =
        n > INLINE_ROW ? std::span<Value>(wide) : std::span<Value>(inline_row, n);
    for (std::size_t index = 0; index < n; ++index) {
        if (index >= body.items.size())
            return value::raise_error(Exc::IndexError, "list index out of range");
        const Value it = body.items[index];
        Value& next = row[index];
        if (it.is_none()) {
            next = QV_TRY(read(places, self, SYM__fill));
            continue;
        }
        if (!QV_TRY(next_of(it, next))) {
            const Value active =
                QV_TRY(add(QV_TRY(read(places, self, SYM__active)), Value::from_int(-1)));
            QV_TRY(write(places, self, SYM__active, active));
            if (!QV_TRY(truthy(active))) return NativeOutcome::End;
            if (index >= body.items.size())
                return value::raise_error(Exc::IndexError, "list assignment index out of range");
            QV_TRY(value::list_set(body, index, Value()));
            next = QV_TRY(read(places, self, SYM__fill));
        }
    }
    Value made;
    item = QV_TRY(value::reuse_tuple(made, row));
    return NativeOutcome::Done;
}

// A tee's step: the item of its link, read from the shared iterator into a new link when no
// other tee of the group has read it yet.
Result<NativeOutcome> tee_next(const Value& self, std::span<const Value>, Value& item) {
    static Places places;
    static thread_local KeptClass kept_mark;
    const Value* mark_at = missing_mark(self, kept_mark);
    if (!mark_at || !holds(places, self, SYM__link, Kind::List) || !has(places, self, SYM__it))
        return NativeOutcome::Decline;
    const Value link = QV_TRY(read(places, self, SYM__link));
    value::ListBody& body = *value::list_body(link);
    if (body.items.size() != 2) return NativeOutcome::Decline;
    if (body.items[1].is_none()) {
        Value next;
        if (!QV_TRY(next_of(QV_TRY(read(places, self, SYM__it)), next))) return NativeOutcome::End;
        if (body.items.size() != 2)
            return value::raise_error(Exc::IndexError, "list assignment index out of range");
        QV_TRY(value::list_set(body, 0, std::move(next)));
        QV_TRY(value::list_set(body, 1, QV_TRY(value::make_list({*mark_at, Value()}))));
    }
    if (body.items.size() != 2)
        return value::raise_error(Exc::IndexError, "list index out of range");
    QV_TRY(write(places, self, SYM__link, body.items[1]));
    item = body.items[0];
    return NativeOutcome::Done;
}

// `a == b`, or `a != b` when `op` is NotEq, as a truth.
Result<bool> equal(const Value& a, const Value& b, ast::CmpOp op = ast::CmpOp::Eq) {
    if (a.is(Kind::Int) && b.is(Kind::Int))
        return (a.int_value() == b.int_value()) == (op == ast::CmpOp::Eq);
    return truthy(QV_TRY(compare_op(op, a, b)));
}

// groupby._step: the next item and its key; false at the input's end.
Result<bool> group_step(const Value& self) {
    static Places places;
    Value item;
    if (!QV_TRY(next_of(QV_TRY(read(places, self, SYM__it)), item))) return false;
    const Value keyfunc = QV_TRY(read(places, self, SYM__keyfunc));
    Value key =
        keyfunc.is_none() ? item : QV_TRY(functions::call_value(keyfunc, Args{{&item, 1}, {}}));
    QV_TRY(write(places, self, SYM__key, std::move(key)));
    QV_TRY(write(places, self, SYM__value, std::move(item)));
    return true;
}

Result<NativeOutcome> groupby_next(const Value& self, std::span<const Value>, Value& item) {
    static Places places;
    const InstanceObject& inst = builtins::native_self(self);
    static thread_local KeptClass kept_mark, kept_grouper;
    const Value* mark_at = missing_mark(self, kept_mark);
    const Value* grouper_at = kept_closure_class(inst.cls, "_grouper", kept_grouper);
    for (const Symbol name :
         {SYM__it, SYM__keyfunc, SYM__target, SYM__key, SYM__value, SYM__group, SYM__groups})
        if (!places.find(inst, name)) return NativeOutcome::Decline;
    if (!mark_at || !grouper_at) return NativeOutcome::Decline;
    const Value mark = *mark_at, grouper = *grouper_at;
    state::InterpreterState& s = state::current();
    QV_TRY(write(places, self, SYM__group, Value::from_int(0)));
    for (;; QV_TRY(s.increment_ops())) {
        if (!is_mark(QV_TRY(read(places, self, SYM__key)), mark)) {
            const Value target = QV_TRY(read(places, self, SYM__target));
            if (is_mark(target, mark) ||
                !QV_TRY(equal(target, QV_TRY(read(places, self, SYM__key)))))
                break;
        }
        if (!QV_TRY(group_step(self))) return NativeOutcome::End;
    }
    QV_TRY(write(places, self, SYM__target, QV_TRY(read(places, self, SYM__key))));
    QV_TRY(write(places, self, SYM__groups,
                 QV_TRY(add(QV_TRY(read(places, self, SYM__groups)), Value::from_int(1)))));
    QV_TRY(write(places, self, SYM__group, QV_TRY(read(places, self, SYM__groups))));
    const Value args[] = {self, QV_TRY(read(places, self, SYM__target)),
                          QV_TRY(read(places, self, SYM__groups))};
    Value group = QV_TRY(functions::call_value(grouper, Args{args, {}}));
    item = QV_TRY(value::make_tuple({QV_TRY(read(places, self, SYM__key)), std::move(group)}));
    return NativeOutcome::Done;
}

// Whether `v` is an instance of a class whose __next__ the library's groupby step stands for:
// found once for the class in the state its version names, as each group's step asks it.
bool steps_as_groupby(const Value& v) {
    if (!v.is(Kind::Instance)) return false;
    const auto& c = *v.as<InstanceObject>()->cls.as<value::ClassObject>();
    static thread_local struct {
        std::uint64_t version = 0;
        bool steps = false;
    } kept;
    if (kept.version != c.version) {
        const Value* next = c.dict.find(SYM___next__);
        const auto* fn =
            next && next->is(Kind::Function) ? next->as<value::FunctionObject>() : nullptr;
        kept = {c.version, fn && fn->native == groupby_next && fn->native_version == c.version};
    }
    return kept.steps;
}

Result<NativeOutcome> grouper_next(const Value& self, std::span<const Value>, Value& item) {
    static Places places, parent_places;
    const InstanceObject& inst = builtins::native_self(self);
    static thread_local KeptClass kept_mark;
    const Value* parent_at = places.find(inst, SYM__parent);
    const Value* mark_at = missing_mark(self, kept_mark);
    if (!parent_at || !steps_as_groupby(*parent_at) || !mark_at || !places.find(inst, SYM__key) ||
        !places.find(inst, SYM__number))
        return NativeOutcome::Decline;
    const Value parent = *parent_at, mark = *mark_at;
    if (QV_TRY(equal(QV_TRY(read(parent_places, parent, SYM__group)),
                     QV_TRY(read(places, self, SYM__number)), ast::CmpOp::NotEq)))
        return NativeOutcome::End;
    if (is_mark(QV_TRY(read(parent_places, parent, SYM__value)), mark) &&
        !QV_TRY(group_step(parent)))
        return NativeOutcome::End;
    if (!QV_TRY(equal(QV_TRY(read(places, self, SYM__key)),
                      QV_TRY(read(parent_places, parent, SYM__key)))))
        return NativeOutcome::End;
    item = QV_TRY(read(parent_places, parent, SYM__value));
    QV_TRY(write(parent_places, parent, SYM__value, mark));
    return NativeOutcome::Done;
}

struct FastClass {
    std::string_view name;
    value::NativeMethod step;
};

constexpr FastClass FAST_CLASSES[] = {
    {"chain", chain_next},
    {"islice", islice_next},
    {"takewhile", takewhile_next},
    {"dropwhile", dropwhile_next},
    {"filterfalse", filterfalse_next},
    {"accumulate", accumulate_next},
    {"starmap", starmap_next},
    {"pairwise", pairwise_next},
    {"compress", compress_next},
    {"zip_longest", zip_longest_next},
    {"_tee", tee_next},
    {"groupby", groupby_next},
};

} // namespace

void install_fast_nexts(const Value& names) {
    if (!names.is(Kind::Dict)) return;
    for (const FastClass& fast : FAST_CLASSES) {
        const std::optional<Value> cls =
            library::library_name(names, fast.name).value_or(std::nullopt);
        if (!cls) continue;
        builtins::install_native_method(*cls, SYM___next__, fast.step);
        // groupby's groups are instances of a class that only its __next__ names.
        if (fast.name == "groupby" && cls->is(Kind::Class))
            if (const Value* grouper = closure_class(*cls, "_grouper"))
                builtins::install_native_method(*grouper, SYM___next__, grouper_next);
    }
}

} // namespace quorvane::eval::modules::itertools
