// The __init__ of the lazy itertools made most often in C++, for calls with positional
// arguments whose values the class's own __init__ takes as they are: each sets the attributes
// its class's __init__ sets, in its order, from iter() of the same arguments. Any other call
// (keywords, a count or a bound the library checks or converts) is declined before anything
// runs, and the class's own __init__ runs instead, with its errors.
#include "eval/modules/itertools/itertools_init.hpp"

#include <cstdint>
#include <optional>
#include <utility>

#include "eval/builtins/native_methods.hpp"
#include "eval/iterate.hpp"
#include "eval/modules/library/library_source.hpp"
#include "objects/class_object.hpp"
#include "objects/tuple.hpp"
#include "runtime/symbol_names.hpp"

namespace quorvane::eval::modules::itertools {

using value::InstanceObject;
using value::NativeOutcome;

namespace {

struct Set {
    Symbol name;
    Value value;
};

// The attributes of a fresh instance, in order.
Result<NativeOutcome> set_all(const Value& self, std::initializer_list<Set> attributes) {
    InstanceObject& inst = builtins::native_self(self);
    for (const Set& a : attributes) QV_TRY(value::instance_add_attr(inst, a.name, a.value));
    return NativeOutcome::Done;
}

// A bound islice keeps as it is given: a plain int in 0..sys.maxsize.
bool plain_count(const Value& v) {
    return v.is(Kind::Int) && v.int_value() >= 0;
}

Result<NativeOutcome> islice_init(const Value& self, std::span<const Value> args, Value&) {
    const std::size_t n = args.size();
    if (n < 2 || n > 4) return NativeOutcome::Decline;
    const Value& stop = n == 2 ? args[1] : args[2];
    const Value& start = n == 2 ? Value::none() : args[1];
    const Value& step = n == 4 ? args[3] : Value::none();
    if (!(stop.is_none() || plain_count(stop)) || !(start.is_none() || plain_count(start)) ||
        !(step.is_none() || (plain_count(step) && step.int_value() > 0)))
        return NativeOutcome::Decline;
    Value it = QV_TRY(make_iterator(args[0]));
    return set_all(self, {{SYM__it, std::move(it)},
                          {SYM__next, start.is_none() ? Value::from_int(0) : start},
                          {SYM__stop, stop},
                          {SYM__step, step.is_none() ? Value::from_int(1) : step},
                          {SYM__index, Value::from_int(0)}});
}

Result<NativeOutcome> chain_init(const Value& self, std::span<const Value> args, Value&) {
    Value sources = QV_TRY(make_iterator(QV_TRY(value::make_tuple(args))));
    return set_all(self, {{SYM__sources, std::move(sources)}, {SYM__active, Value()}});
}

Result<NativeOutcome> accumulate_init(const Value& self, std::span<const Value> args, Value&) {
    if (args.empty() || args.size() > 2) return NativeOutcome::Decline;
    Value it = QV_TRY(make_iterator(args[0]));
    return set_all(self, {{SYM__it, std::move(it)},
                          {SYM__func, args.size() == 2 ? args[1] : Value()},
                          {SYM__total, Value()},
                          {SYM__started, Value::from_bool(false)},
                          {SYM__initial, Value::from_bool(false)}});
}

Result<NativeOutcome> starmap_init(const Value& self, std::span<const Value> args, Value&) {
    if (args.size() != 2) return NativeOutcome::Decline;
    const Value func = args[0];
    QV_TRY(value::instance_add_attr(builtins::native_self(self), SYM__func, func));
    Value it = QV_TRY(make_iterator(args[1]));
    return set_all(self, {{SYM__it, std::move(it)}});
}

// takewhile, dropwhile and filterfalse: the predicate, the iterator, then the flag (if any).
Result<NativeOutcome> predicate_init(const Value& self, std::span<const Value> args,
                                     std::optional<Set> flag) {
    if (args.size() != 2) return NativeOutcome::Decline;
    QV_TRY(value::instance_add_attr(builtins::native_self(self), SYM__predicate, args[0]));
    Value it = QV_TRY(make_iterator(args[1]));
    QV_TRY(value::instance_add_attr(builtins::native_self(self), SYM__it, std::move(it)));
    if (flag)
        QV_TRY(value::instance_add_attr(builtins::native_self(self), flag->name, flag->value));
    return NativeOutcome::Done;
}

Result<NativeOutcome> takewhile_init(const Value& self, std::span<const Value> args, Value&) {
    return predicate_init(self, args, Set{SYM__stopped, Value::from_bool(false)});
}

Result<NativeOutcome> dropwhile_init(const Value& self, std::span<const Value> args, Value&) {
    return predicate_init(self, args, Set{SYM__dropping, Value::from_bool(true)});
}

Result<NativeOutcome> filterfalse_init(const Value& self, std::span<const Value> args, Value&) {
    return predicate_init(self, args, std::nullopt);
}

Result<NativeOutcome> compress_init(const Value& self, std::span<const Value> args, Value&) {
    if (args.size() != 2) return NativeOutcome::Decline;
    Value data = QV_TRY(make_iterator(args[0]));
    QV_TRY(value::instance_add_attr(builtins::native_self(self), SYM__data, std::move(data)));
    Value selectors = QV_TRY(make_iterator(args[1]));
    return set_all(self, {{SYM__selectors, std::move(selectors)}});
}

struct FastInit {
    std::string_view name;
    value::NativeMethod init;
};

constexpr FastInit FAST_INITS[] = {
    {"islice", islice_init},           {"chain", chain_init},
    {"accumulate", accumulate_init},   {"starmap", starmap_init},
    {"takewhile", takewhile_init},     {"dropwhile", dropwhile_init},
    {"filterfalse", filterfalse_init}, {"compress", compress_init},
};

} // namespace

void install_fast_inits(const Value& names) {
    if (!names.is(Kind::Dict)) return;
    for (const FastInit& fast : FAST_INITS) {
        const std::optional<Value> cls =
            library::library_name(names, fast.name).value_or(std::nullopt);
        if (cls) builtins::install_native_method(*cls, SYM___init__, fast.init);
    }
}

} // namespace quorvane::eval::modules::itertools
