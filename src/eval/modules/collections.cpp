// collections: the container classes deque, Counter, OrderedDict, defaultdict and ChainMap,
// and the namedtuple class builder.
// Each constructor makes the empty container and fills it through the container's own
// `update` (or by iteration), so construction and update agree on every argument form.
#include "eval/builtin_bases.hpp"
#include "eval/functions/builtins_support.hpp"
#include "eval/functions/method_dispatch.hpp"
#include "eval/iterate.hpp"
#include "eval/modules/modules.hpp"
#include "eval/modules/namedtuple.hpp"
#include "eval/modules/user_collections.hpp"
#include "objects/chainmap_body.hpp"
#include "objects/deque_body.hpp"
#include "objects/dict_body.hpp"
#include "objects/exception_value.hpp"
#include "runtime/symbol_names.hpp"
#include "text/fill.hpp"

namespace quorvane::eval::modules {

namespace {

// `container.update(*positional, **keywords)`; CPython's count message for a surplus.
Result<Value> fill_by_update(Value container, std::string_view what, Args args) {
    // A surplus is refused before the container is touched, so the message carries the
    // constructor's name. OrderedDict(a, b) reports "OrderedDict expected at most 1 arguments, got
    // 2".
    if (args.positional.size() > 1)
        return value::raise_error(Exc::TypeError, fill("{} expected at most 1 arguments, got {}",
                                                       what, args.positional.size()));
    // Keywords alone are enough to call update. With no arguments at all the call is skipped and
    // the container stays empty; a failing update ends the construction with its error.
    if (!args.positional.empty() || !args.keywords.empty())
        QV_TRY(functions::call_method(container, SYM_update, args));
    // What update returns is dropped: the entries have to land in the container itself.
    return container;
}

Result<Value> counter_new(Args args) {
    // Checked here because Counter words its surplus differently from the shared helper. The + 1
    // counts self, as a Python method would: Counter(a, b) reports that 3 were given.
    if (args.positional.size() > 1)
        return value::raise_error(Exc::TypeError,
                                  fill("Counter.__init__() takes from 1 to 2 positional arguments "
                                       "but {} were given",
                                       args.positional.size() + 1));
    return fill_by_update(QV_TRY(value::make_dict(Kind::Counter)), "Counter", args);
}

Result<Value> ordereddict_new(Args args) {
    return fill_by_update(QV_TRY(value::make_dict(Kind::OrderedDict)), "OrderedDict", args);
}

bool is_callable_or_none(const Value& v) {
    if (v.is_none()) return true;
    // The one value is viewed as a span of length 1, so no argument list is built for the call.
    auto callable = functions::b_callable(Args{std::span<const Value>(&v, 1), {}});
    // A failed callable() test counts as not callable; its error is dropped and the caller raises
    // its own TypeError.
    return callable && callable->bool_value();
}

// OrderedDict.fromkeys(iterable, value=None), through the dict method on an empty one.
Result<Value> ordereddict_fromkeys(Args args) {
    // The empty dict serves as the receiver that selects the method; the result is whatever
    // fromkeys returns.
    Value empty = QV_TRY(value::make_dict(Kind::OrderedDict));
    return functions::call_method(empty, SYM_fromkeys, args);
}

// Counter.fromkeys: refused by the method itself.
Result<Value> counter_fromkeys(Args args) {
    Value empty = QV_TRY(value::make_dict(Kind::Counter));
    return functions::call_method(empty, SYM_fromkeys, args);
}

// ChainMap.fromkeys(iterable, *args): one map, made by dict.fromkeys.
Result<Value> chainmap_fromkeys(Args args) {
    Value empty = QV_TRY(value::make_dict());
    return value::make_chainmap({QV_TRY(functions::call_method(empty, SYM_fromkeys, args))});
}

// defaultdict(default_factory=None, /, *args, **kwargs).
Result<Value> defaultdict_new(Args args) {
    // Without a positional argument the factory stays a default-made Value and takes the same road
    // as an explicit one.
    Value factory;
    if (!args.positional.empty()) factory = args.positional[0];
    if (!is_callable_or_none(factory))
        return value::raise_error(Exc::TypeError, "first argument must be callable or None");
    Value d = QV_TRY(value::make_defaultdict(std::move(factory)));
    // The factory is taken off before the count check and the update. In defaultdict(int, {'a':
    // 1}, b=2) the rest is one positional and the keyword b. An empty span is passed on as it is,
    // since subspan(1) needs at least one element.
    const Args rest{args.positional.empty() ? args.positional : args.positional.subspan(1),
                    args.keywords};
    return fill_by_update(std::move(d), "defaultdict", rest);
}

// deque(iterable=(), maxlen=None).
Result<Value> deque_new(Args args) {
    static constexpr std::string_view NAMES[] = {"iterable", "maxlen"};
    // The slots follow NAMES: out[0] is the iterable, out[1] is maxlen, and an absent argument
    // leaves its slot empty.
    std::optional<Value> out[2];
    QV_TRY(functions::bind_args("deque", args, NAMES, 0, out));
    std::optional<std::uint64_t> maxlen;
    if (out[1]) out[1] = eval::without_body(*out[1]);
    if (out[1] && !out[1]->is_none()) {
        // A bool is accepted as an integer, so maxlen=True bounds the deque to one item.
        if (!out[1]->is(Kind::Int) && !out[1]->is(Kind::Bool))
            return value::raise_error(Exc::TypeError, "an integer is required");
        const std::int64_t n = out[1]->int_value();
        // The sign is tested before the cast to unsigned, which would turn -1 into 2^64 - 1.
        if (n < 0) return value::raise_error(Exc::ValueError, "maxlen must be non-negative");
        maxlen = static_cast<std::uint64_t>(n);
    }
    std::vector<Value> items;
    // The iterable is walked after maxlen has been accepted, so a refused maxlen consumes nothing
    // from an iterator.
    if (out[0]) items = QV_TRY(collect(*out[0]));
    return value::make_deque(std::move(items), maxlen);
}

// ChainMap(*maps): one empty dict when none is given.
Result<Value> chainmap_new(Args args) {
    QV_TRY(functions::no_keywords("ChainMap", args));
    std::vector<Value> maps(args.positional.begin(), args.positional.end());
    // A chain made here thus has at least one map, and maps that were given keep their order.
    if (maps.empty()) maps.push_back(QV_TRY(value::make_dict()));
    return value::make_chainmap(std::move(maps));
}

Result<std::optional<Value>> collections_constant(std::string_view name) {
    // nullopt tells the caller that the name is no constant of this module, which is distinct from
    // an error while making the class.
    if (!is_user_collection(name)) return std::nullopt;
    return user_collection(name);
}

// The alternate constructors are listed under dotted names such as "OrderedDict.fromkeys", beside
// the classes they belong to.
constexpr Function COLLECTIONS_FUNCTIONS[] = {
    {{"collections", "deque"}, deque_new, "deque"},
    {{"collections", "Counter"}, counter_new, "Counter"},
    {{"collections", "OrderedDict"}, ordereddict_new, "OrderedDict"},
    {{"collections", "OrderedDict.fromkeys"}, ordereddict_fromkeys},
    {{"collections", "Counter.fromkeys"}, counter_fromkeys},
    {{"collections", "ChainMap.fromkeys"}, chainmap_fromkeys},
    {{"collections", "defaultdict"}, defaultdict_new, "defaultdict"},
    {{"collections", "ChainMap"}, chainmap_new, "ChainMap"},
    {{"collections", "namedtuple"}, namedtuple_new},
};

} // namespace

const Module COLLECTIONS_MODULE{"collections", COLLECTIONS_FUNCTIONS, collections_constant};

} // namespace quorvane::eval::modules
