// collections: the container classes deque, Counter, OrderedDict, defaultdict and ChainMap,
// and the namedtuple class builder.
// Each constructor makes the empty container and fills it through the container's own
// `update` (or by iteration), so construction and update agree on every argument form.
#include "eval/api/core.hpp"
#include "eval/api/python_method.hpp"
#include "eval/classes/builtin_bases.hpp"
#include "eval/functions/builtins_support.hpp"
#include "eval/functions/method_dispatch.hpp"
#include "eval/iterate.hpp"
#include "eval/modules/collections/namedtuple.hpp"
#include "eval/modules/collections/user_collections.hpp"
#include "eval/modules/library/library_source.hpp"
#include "eval/modules/modules.hpp"
#include "objects/chainmap_body.hpp"
#include "objects/deque_body.hpp"
#include "objects/dict_body.hpp"
#include "objects/exception_value.hpp"
#include "runtime/symbol_names.hpp"
#include "text/fill.hpp"

namespace quorvane::eval::modules::collections {

namespace {

// `container.update(*positional, **keywords)`.
Result<Value> fill_by_update(Value container, const Args& args) {
    if (!args.positional.empty() || !args.keywords.empty())
        QV_TRY(functions::call_method(container, SYM_update, args));
    return container;
}

// Counter(iterable=None, /, **kwds): the keywords are counts.
Result<Value> counter_new(const Args& args) {
    static constexpr Signature INIT{"Counter.__init__", "self, iterable=None, /", Wording::Python};
    QV_TRY(bind_method<2>(INIT, Value::none(), Args{args.positional, {}}));
    return fill_by_update(QV_TRY(value::make_dict(Kind::Counter)), args);
}

Result<Value> ordereddict_new(const Args& args) {
    // OrderedDict's own count check, worded without a name.
    if (args.positional.size() > 1)
        return value::raise_error(
            Exc::TypeError, fill("expected at most 1 arguments, got {}", args.positional.size()));
    return fill_by_update(QV_TRY(value::make_dict(Kind::OrderedDict)), args);
}

bool is_callable_or_none(const Value& v) {
    if (v.is_none()) return true;
    auto callable = functions::b_callable(Args{std::span<const Value>(&v, 1), {}});
    return callable && callable->bool_value();
}

// OrderedDict.fromkeys(iterable, value=None), through the dict method on an empty one.
Result<Value> ordereddict_fromkeys(const Args& args) {
    static constexpr Signature FROMKEYS{"fromkeys", "iterable, value=None", Wording::Keywords};
    QV_TRY(bind<2>(FROMKEYS, args));
    Value empty = QV_TRY(value::make_dict(Kind::OrderedDict));
    return functions::call_method(empty, SYM_fromkeys, args);
}

// defaultdict.fromkeys(iterable, value=None): a defaultdict without a factory, through the
// dict method on an empty one.
Result<Value> defaultdict_fromkeys(const Args& args) {
    Value empty = QV_TRY(value::make_defaultdict(Value::none()));
    return functions::call_method(empty, SYM_fromkeys, args);
}

// Counter.fromkeys: refused by the method itself.
Result<Value> counter_fromkeys(const Args& args) {
    Value empty = QV_TRY(value::make_dict(Kind::Counter));
    return functions::call_method(empty, SYM_fromkeys, args);
}

// ChainMap.fromkeys(iterable, *args): the method a chain has, which reads no receiver.
Result<Value> chainmap_fromkeys(const Args& args) {
    return functions::find_method(Kind::ChainMap, SYM_fromkeys)(Value(), args);
}

// defaultdict(default_factory=None, /, *args, **kwargs).
Result<Value> defaultdict_new(const Args& args) {
    Value factory;
    if (!args.positional.empty()) factory = args.positional[0];
    if (!is_callable_or_none(factory))
        return value::raise_error(Exc::TypeError, "first argument must be callable or None");
    Value d = QV_TRY(value::make_defaultdict(std::move(factory)));
    const Args rest{args.positional.empty() ? args.positional : args.positional.subspan(1),
                    args.keywords};
    QV_TRY(check({"dict", 0, 1, Wording::Expected}, Args{rest.positional, {}}));
    return fill_by_update(std::move(d), rest);
}

// deque(iterable=(), maxlen=None).
Result<Value> deque_new(const Args& args) {
    static constexpr Signature DEQUE{"deque", "iterable=(), maxlen=None", Wording::Keywords};
    const auto [iterable, maxlen_arg] = QV_TRY(bind<2>(DEQUE, args));
    std::optional<std::uint64_t> maxlen;
    if (given(maxlen_arg)) {
        const Value n_value = eval::classes::without_body(*maxlen_arg);
        if (!n_value.is(Kind::Int) && !n_value.is(Kind::Bool) && !n_value.is(Kind::BigInt))
            return value::raise_error(Exc::TypeError, "an integer is required");
        const std::int64_t n = QV_TRY(index_arg(n_value));
        if (n < 0) return value::raise_error(Exc::ValueError, "maxlen must be non-negative");
        maxlen = static_cast<std::uint64_t>(n);
    }
    std::vector<Value> items;
    if (iterable && !maxlen) items = QV_TRY(collect(*iterable));
    Value out = QV_TRY(value::make_deque(std::move(items), maxlen));
    // A bounded deque keeps only its last items: they are pushed one at a time, so a long
    // iterable is never held whole.
    if (iterable && maxlen)
        QV_TRY(each_walked(*iterable, [&](const Value& item) -> Result<bool> {
            QV_TRY(value::deque_push(*out.as<value::DequeBody>(), item, false));
            return true;
        }));
    return out;
}

// ChainMap(*maps): one empty dict when none is given.
Result<Value> chainmap_new(const Args& args) {
    static constexpr Signature INIT{"ChainMap.__init__", "self, *maps", Wording::Python};
    QV_TRY(bind_method<1>(INIT, Value::none(), args));
    std::vector<Value> maps(args.positional.begin(), args.positional.end());
    if (maps.empty()) maps.push_back(QV_TRY(value::make_dict()));
    return value::make_chainmap(std::move(maps));
}

// deque.maxlen read on the class: the read-only descriptor of its instances' maxlen.
const library::LibrarySource MAXLEN = R"(
class getset_descriptor:
    __slots__ = ()

    def __get__(self, obj, cls=None):
        if obj is None:
            return self
        return obj.maxlen

    def __set__(self, obj, value):
        raise AttributeError("attribute 'maxlen' of 'collections.deque' objects is not writable")

    def __repr__(self):
        return "<attribute 'maxlen' of 'collections.deque' objects>"

    @property
    def __name__(self):
        return 'maxlen'

getset_descriptor.__module__ = 'builtins'
maxlen = getset_descriptor()
)";

Result<std::optional<Value>> collections_constant(std::string_view name) {
    if (name == "deque.maxlen") {
        static const library::LibraryKey KEY{"collections.deque.maxlen"};
        return QV_TRY(library::library_definition(KEY, "maxlen", MAXLEN));
    }
    if (!is_user_collection(name)) return std::nullopt;
    return user_collection(name);
}

constexpr Function COLLECTIONS_FUNCTIONS[] = {
    {{"collections", "deque"}, deque_new, "deque"},
    {{"collections", "Counter"}, counter_new, "Counter"},
    {{"collections", "OrderedDict"}, ordereddict_new, "OrderedDict"},
    {{"collections", "OrderedDict.fromkeys"}, ordereddict_fromkeys},
    {{"collections", "Counter.fromkeys"}, counter_fromkeys},
    {{"collections", "defaultdict.fromkeys"}, defaultdict_fromkeys},
    {{"collections", "ChainMap.fromkeys"}, chainmap_fromkeys},
    {{"collections", "defaultdict"}, defaultdict_new, "defaultdict"},
    {{"collections", "ChainMap"}, chainmap_new, "ChainMap"},
    {{"collections", "namedtuple"}, namedtuple_new},
};

} // namespace

const Module COLLECTIONS_MODULE{"collections", COLLECTIONS_FUNCTIONS, collections_constant};

} // namespace quorvane::eval::modules::collections
