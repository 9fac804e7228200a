// copy: shallow and deep copies. Immutable values are their own copies; containers and
// instances are rebuilt, a deep copy keeping a memo so shared and cyclic parts are copied once
// and keep their shape. User classes may define __copy__ and __deepcopy__.
#include <optional>
#include <unordered_map>
#include <vector>

#include "eval/api/core.hpp"
#include "eval/classes/class_lookup.hpp"
#include "eval/functions/builtins.hpp"
#include "eval/internal.hpp"
#include "eval/iterate.hpp"
#include "eval/modules/library/library_source.hpp"
#include "eval/modules/modules.hpp"
#include "eval/protocol/protocol.hpp"
#include "objects/array_body.hpp"
#include "objects/callable_wrappers.hpp"
#include "objects/class_object.hpp"
#include "objects/cycle.hpp"
#include "objects/datetime_value.hpp"
#include "objects/deque_body.hpp"
#include "objects/dict_body.hpp"
#include "objects/iterator_object.hpp"
#include "objects/list_body.hpp"
#include "objects/set_body.hpp"
#include "objects/str_object.hpp"
#include "objects/stringio_body.hpp"
#include "objects/tuple.hpp"
#include "objects/value_equal.hpp"
#include "runtime/stack.hpp"
#include "runtime/state.hpp"
#include "runtime/symbol_names.hpp"
#include "text/fill.hpp"
#include "text/value_text.hpp"
#include "types/types.hpp"

namespace quorvane::eval::modules {

namespace {

using value::InstanceObject;

Result<Value> shallow_copy(const Value& x);

// The method `name` defined by the instance's class or a base of it.
bool class_defines(const Value& instance, std::string_view name) {
    Symbol s;
    if (!state::current().symbols.find(name, s)) return false;
    return classes::lookup_in_mro(instance.as<InstanceObject>()->cls, s) != nullptr;
}

Result<Value> call_own_method(const Value& instance, std::string_view name,
                              std::span<const Value> args) {
    const Value method = QV_TRY(get_attribute(instance, state::current().symbols.intern(name)));
    return functions::call_value(method, Args{args, {}});
}

// A new instance of the same class holding the attributes (their values copied by `each`).
template <typename F>
Result<Value> rebuild_instance(const Value& instance, F&& each) {
    const auto* from = instance.as<InstanceObject>();
    Value copy = QV_TRY(value::make_instance(from->cls));
    auto& to = *copy.as<InstanceObject>();
    if (!from->body.is_none()) to.body = QV_TRY(shallow_copy(from->body));
    const auto entries = from->attrs.entries();
    for (const auto& [name, v] : entries)
        QV_TRY(value::instance_set_attr(to, name, QV_TRY(each(copy, v))));
    return copy;
}

// Copies through the pickle protocol, as copy's _reconstruct makes them: an instance whose class
// defines __reduce_ex__, __reduce__, __getstate__ or __setstate__ is rebuilt from its
// reduction (callable, arguments, state, list items, dict items), the state handed to
// __setstate__ or merged into the new instance's attributes. Deep copies copy the arguments
// and the state with the memo.
const library::LibrarySource RECONSTRUCT = R"(
def _newobj(cls):
    new = getattr(cls, '__new__', None)
    return object.__new__(cls) if new is None else new(cls)

def _copy_reduced(x, rv, memo):
    if isinstance(rv, str):
        return x
    if not hasattr(rv, '__iter__'):
        raise TypeError(f'Value after * must be an iterable, not {type(rv).__name__}')
    return _reconstruct(x, memo, *rv)

def _reconstruct(x, memo, func, args, state=None, listiter=None, dictiter=None):
    import copy
    deep = memo is not None
    if deep and args:
        args = copy.deepcopy(args, memo)
    y = func(*args)
    if deep:
        memo[id(x)] = y
    if state is not None:
        if deep:
            state = copy.deepcopy(state, memo)
        if hasattr(y, '__setstate__'):
            y.__setstate__(state)
        else:
            if isinstance(state, tuple) and len(state) == 2:
                state, slotstate = state
            else:
                slotstate = None
            if state is not None:
                for key, value in state.items():
                    setattr(y, key, value)
            if slotstate is not None:
                for key, value in slotstate.items():
                    setattr(y, key, value)
    if listiter is not None:
        for item in listiter:
            y.append(copy.deepcopy(item, memo) if deep else item)
    if dictiter is not None:
        for key, value in dictiter:
            if deep:
                key = copy.deepcopy(key, memo)
                value = copy.deepcopy(value, memo)
            y[key] = value
    return y
)";

bool reduces_itself(const Value& instance) {
    for (std::string_view name : {"__reduce_ex__", "__reduce__", "__getstate__", "__setstate__"}) {
        if (class_defines(instance, name)) return true;
    }
    return false;
}

// The reduction of an instance: its own __reduce_ex__(4) or __reduce__(), else object's
// (a new instance of the class, with __getstate__() or the attributes as its state).
Result<Value> reduction(const Value& instance) {
    if (class_defines(instance, "__reduce_ex__")) {
        const Value protocol = Value::from_int(4);
        return call_own_method(instance, "__reduce_ex__", {&protocol, 1});
    }
    if (class_defines(instance, "__reduce__")) return call_own_method(instance, "__reduce__", {});
    const auto* from = instance.as<InstanceObject>();
    Value state;
    if (class_defines(instance, "__getstate__")) {
        state = QV_TRY(call_own_method(instance, "__getstate__", {}));
    } else if (!from->attrs.entries().empty()) {
        state = QV_TRY(value::make_dict());
        for (const auto& [name, v] : from->attrs.entries())
            QV_TRY(value::dict_set(*value::dict_body(state),
                                   QV_TRY(value::make_str(symbol_text(name))), v));
    }
    const Value newobj =
        QV_TRY(library::library_definition("copy._newobj", "_newobj", RECONSTRUCT));
    return value::make_tuple({newobj, QV_TRY(value::make_tuple({from->cls})), std::move(state)});
}

// The copy of `instance` rebuilt from `reduced`, its reduction by default; `memo` is None for a
// shallow copy.
Result<Value> reconstruct(const Value& instance, const Value& memo, Value reduced = Value()) {
    const Value rebuild =
        QV_TRY(library::library_definition("copy._copy_reduced", "_copy_reduced", RECONSTRUCT));
    if (reduced.is_none()) reduced = QV_TRY(reduction(instance));
    const Value call_args[] = {instance, std::move(reduced), memo};
    return functions::call_value(rebuild, Args{call_args, {}});
}

Result<Value> call_builtin_on(std::string_view name, const Value& v) {
    return functions::call_builtin(functions::builtin_value(name),
                                   Args{std::span<const Value>(&v, 1), {}});
}

// The attributes of an instance as the state its reduction carries, None when it has none.
Result<Value> attribute_state(const Value& instance) {
    const auto* from = instance.as<InstanceObject>();
    if (from->attrs.entries().empty()) return Value::none();
    Value state = QV_TRY(value::make_dict());
    for (const auto& [name, v] : from->attrs.entries())
        QV_TRY(value::dict_set(*value::dict_body(state), QV_TRY(value::make_str(symbol_text(name))),
                               v));
    return state;
}

// The reduction CPython's types give an instance of a class deriving from them (none for other
// bodies): a list's and a dict's, object's with the instance's own iter() or items() as the items
// to store; a set's, its class called with list(x); OrderedDict's and a deque's, the class called
// bare with the state and the items; Counter's, the class called with dict(x), without the
// attributes; defaultdict's, the class called with the factory, then the items, without them.
Result<std::optional<Value>> body_reduction(const Value& instance) {
    const auto* from = instance.as<InstanceObject>();
    const Value& cls = from->cls;
    const Value& body = from->body;
    const Value none = Value::none();
    const auto items = [&]() -> Result<Value> {
        return call_builtin_on("iter", QV_TRY(call_own_method(instance, "items", {})));
    };
    switch (body.kind()) {
    case Kind::List:
    case Kind::Dict: {
        const Value newobj =
            QV_TRY(library::library_definition("copy._newobj", "_newobj", RECONSTRUCT));
        const Value state = QV_TRY(attribute_state(instance));
        if (body.is(Kind::List))
            return value::make_tuple({newobj, QV_TRY(value::make_tuple({cls})), state,
                                      QV_TRY(call_builtin_on("iter", instance))});
        return value::make_tuple(
            {newobj, QV_TRY(value::make_tuple({cls})), state, none, QV_TRY(items())});
    }
    case Kind::Set:
    case Kind::Frozenset:
        return value::make_tuple(
            {cls, QV_TRY(value::make_tuple({QV_TRY(call_builtin_on("list", instance))})),
             QV_TRY(attribute_state(instance))});
    case Kind::OrderedDict:
        return value::make_tuple({cls, QV_TRY(value::make_tuple(std::span<const Value>())),
                                  QV_TRY(attribute_state(instance)), none, QV_TRY(items())});
    case Kind::Deque: {
        const auto& maxlen = body.as<value::DequeBody>()->maxlen;
        const Value args =
            maxlen
                ? QV_TRY(value::make_tuple({QV_TRY(value::make_tuple(std::span<const Value>())),
                                            Value::from_int(static_cast<std::int64_t>(*maxlen))}))
                : QV_TRY(value::make_tuple(std::span<const Value>()));
        return value::make_tuple({cls, args, QV_TRY(attribute_state(instance)),
                                  QV_TRY(call_builtin_on("iter", instance))});
    }
    case Kind::Counter:
        return value::make_tuple(
            {cls, QV_TRY(value::make_tuple({QV_TRY(call_builtin_on("dict", instance))}))});
    case Kind::DefaultDict: {
        const Value& factory =
            static_cast<value::DefaultDictBody*>(value::dict_body(body))->factory;
        const Value args = factory.is_none() ? QV_TRY(value::make_tuple(std::span<const Value>()))
                                             : QV_TRY(value::make_tuple({factory}));
        return value::make_tuple({cls, args, none, none, QV_TRY(items())});
    }
    default: return std::nullopt;
    }
}

// copy.copy() of an instance of a class deriving from deque or defaultdict: their __copy__,
// which calls the class with the value (and its maxlen, or its factory first); none for others.
Result<std::optional<Value>> body_copy(const Value& instance) {
    const auto* from = instance.as<InstanceObject>();
    const Value& body = from->body;
    if (body.is(Kind::Deque)) {
        const auto& maxlen = body.as<value::DequeBody>()->maxlen;
        if (!maxlen) return QV_TRY(functions::call_value(from->cls, Args{{&instance, 1}, {}}));
        const Value args[] = {instance, Value::from_int(static_cast<std::int64_t>(*maxlen))};
        return QV_TRY(functions::call_value(from->cls, Args{args, {}}));
    }
    if (body.is(Kind::DefaultDict)) {
        const Value args[] = {static_cast<value::DefaultDictBody*>(value::dict_body(body))->factory,
                              instance};
        return QV_TRY(functions::call_value(from->cls, Args{args, {}}));
    }
    return std::nullopt;
}

// Modules, generators, coroutines, async generators and dict views have no copies: CPython's copy
// falls back on pickling them, which refuses.
bool uncopyable(const Value& x) {
    switch (x.kind()) {
    case Kind::Module:
    case Kind::Generator:
    case Kind::Coroutine:
    case Kind::AsyncGenerator:
    case Kind::AsyncGenStep:
    case Kind::DictView: return true;
    default: return false;
    }
}

EvalError cannot_pickle(const Value& x) {
    return value::raise_new(Exc::TypeError, fill("cannot pickle '{}' object", value::type_name(x)));
}

// A builtin iterator copied as CPython's reduction rebuilds it: the same walk at the same
// point, over the same source and inner iterators.
Result<Value> copy_iterator(const Value& x) {
    const auto& from = *x.as<value::IteratorObject>();
    value::IteratorObject* it = QV_TRY(value::new_iterator(from.name, from.parts.size()));
    it->exhausted = from.exhausted;
    it->strict = from.strict;
    it->reverse = from.reverse;
    it->source = from.source;
    it->function = from.function;
    it->parts = from.parts;
    it->position = from.position;
    it->expected_size = from.expected_size;
    return value::iterator_value(it);
}

// A StringIO with the same text, position and newline mode.
Result<Value> copy_stringio(const Value& x) {
    const auto& from = *x.as<value::StringIoBody>();
    QV_TRY(value::stringio_check_open(from));
    Value out = QV_TRY(value::make_stringio(from.buf));
    auto& to = *out.as<value::StringIoBody>();
    to.pos = from.pos;
    to.newline = from.newline;
    to.translate = from.translate;
    return out;
}

Result<Value> shallow_copy(const Value& x) {
    if (uncopyable(x)) return fail(cannot_pickle(x));
    switch (x.kind()) {
    case Kind::List: {
        const std::vector<Value>& items = value::list_body(x)->items;
        return value::make_list_slice(items, 0, static_cast<std::int64_t>(items.size()), 1);
    }
    case Kind::Dict:
    case Kind::OrderedDict:
    case Kind::Counter:
    case Kind::DefaultDict:
    case Kind::Set:
    case Kind::ByteArray:
    case Kind::Deque: return functions::call_method(x, SYM_copy, Args{});
    case Kind::Array:
        return value::make_array(value::array_typecode(x), value::array_body(x)->bytes);
    case Kind::BuiltinIter: return copy_iterator(x);
    case Kind::StringIO: return copy_stringio(x);
    case Kind::Partial: {
        // A new partial of the same function and arguments, as its reduction rebuilds it.
        const auto* p = x.as<value::PartialObject>();
        return value::make_partial(p->function, p->args, p->keywords);
    }
    case Kind::Instance:
        if (class_defines(x, "__copy__")) return call_own_method(x, "__copy__", {});
        if (reduces_itself(x)) return reconstruct(x, Value());
        if (x.as<InstanceObject>()->body.is_object()) {
            if (auto copied = QV_TRY(body_copy(x))) return std::move(*copied);
            if (auto reduced = QV_TRY(body_reduction(x)))
                return reconstruct(x, Value(), std::move(*reduced));
        }
        return rebuild_instance(x, [](const Value&, const Value& v) -> Result<Value> { return v; });
    default: return x;
    }
}

// The memo is CPython's: a mapping from id(original) to its copy, read with `memo.get(id,
// nil)` and written with `memo[id] = copy`, plus under id(memo) the list of originals kept
// alive so their ids stay unique. A dict memo is read and written directly; any other object
// is asked through its own get and item assignment. Without a memo from the caller the copy
// keeps its own table, and turns it into such a dict when a __deepcopy__ method is to see it.
class DeepCopy {
public:
    DeepCopy(Value memo, Value nil) : memo_(std::move(memo)), nil_(std::move(nil)) {}

    // One operation per value met, scalars too: a deep copy of a million ints is a walk of
    // a million items.
    Result<Value> copy(const Value& x) {
        value::note_work(1);
        if (std::optional<Value> known = QV_TRY(recall(x))) return *known;
        if (uncopyable(x)) return fail(cannot_pickle(x));
        // A time or datetime holding a script's zone holds a copy of it, as CPython's do.
        if (value::holds_zone_object(x))
            return value::with_zone(
                x, QV_TRY(value::hold_zone_object(QV_TRY(copy(value::tzinfo_of(x))))));
        if (!x.is_object()) return x;
        cycle::DepthGuard depth(2);
        if (!depth.ok())
            return value::raise_error(
                Exc::RecursionError,
                "maximum recursion depth exceeded while calling a Python object");
        QV_TRY(depth.charge(1));
        Value y = QV_TRY(grow_stack([&] { return copy_new(x); }));
        if (!value::is_same(y, x)) {
            QV_TRY(remember(x, y));
            QV_TRY(keep_alive(x));
        }
        return y;
    }

private:
    struct Entry {
        Value original;
        Value copy;
    };

    bool own_table() const { return memo_.is_none(); }

    Result<std::optional<Value>> recall(const Value& x) {
        if (own_table()) {
            if (!x.is_object()) return std::optional<Value>();
            auto it = index_.find(x.object());
            if (it == index_.end()) return std::optional<Value>();
            return std::optional<Value>(entries_[it->second].copy);
        }
        const Value id = types::object_id(x);
        if (memo_.is(Kind::Dict)) {
            const value::DictEntry* e = QV_TRY(value::dict_find(*value::dict_body(memo_), id));
            if (!e) return std::optional<Value>();
            return std::optional<Value>(e->value);
        }
        const Value get = QV_TRY(get_attribute(memo_, SYM_get));
        const Value call_args[] = {id, nil_};
        Value y = QV_TRY(functions::call_value(get, Args{call_args, {}}));
        if (value::is_same(y, nil_)) return std::optional<Value>();
        return std::optional<Value>(std::move(y));
    }

    Result<Value> remember(const Value& x, Value copy) {
        if (own_table()) {
            auto [it, added] = index_.emplace(x.object(), entries_.size());
            if (added)
                entries_.push_back({x, copy});
            else
                entries_[it->second].copy = copy;
            return copy;
        }
        QV_TRY(store(types::object_id(x), copy));
        return copy;
    }

    Result<void> store(const Value& key, Value v) {
        if (memo_.is(Kind::Dict)) return value::dict_set(*value::dict_body(memo_), key, v);
        return set_item(memo_, key, std::move(v));
    }

    Result<void> keep_alive(const Value& x) {
        if (own_table()) {
            if (kept_.empty()) kept_at_ = entries_.size();
            kept_.push_back(x);
            return {};
        }
        const Value key = types::object_id(memo_);
        Result<Value> kept = get_item(memo_, key);
        if (!kept) {
            if (!protocol::is_raised(kept.error(), Exc::KeyError))
                return fail(std::move(kept.error()));
            return store(key, QV_TRY(value::make_list(std::vector<Value>{x})));
        }
        const Value append = QV_TRY(get_attribute(*kept, SYM_append));
        QV_TRY(functions::call_value(append, Args{{&x, 1}, {}}));
        return {};
    }

    // The memo as a dict holding what the own table holds, in the order CPython's would; the
    // copy goes on with that dict.
    Result<Value> shared_memo() {
        if (!own_table()) return memo_;
        Value memo = QV_TRY(value::make_dict());
        value::DictBody& body = *value::dict_body(memo);
        for (std::size_t k = 0; k <= entries_.size(); ++k) {
            if (!kept_.empty() && k == kept_at_)
                QV_TRY(
                    value::dict_set(body, types::object_id(memo), QV_TRY(value::make_list(kept_))));
            if (k < entries_.size())
                QV_TRY(value::dict_set(body, types::object_id(entries_[k].original),
                                       entries_[k].copy));
        }
        memo_ = memo;
        index_.clear();
        entries_.clear();
        kept_.clear();
        return memo;
    }

    template <typename Items>
    Result<Items> copy_all(const Items& items) {
        Items out;
        out.reserve(items.size());
        for (const Value& v : items) out.push_back(QV_TRY(copy(v)));
        return out;
    }

    Result<Value> copy_dict(const Value& x) {
        Value d;
        if (x.is(Kind::DefaultDict))
            d = QV_TRY(value::make_defaultdict(x.as<value::DefaultDictBody>()->factory));
        else
            d = QV_TRY(value::make_dict(x.kind()));
        QV_TRY(remember(x, d));
        std::vector<value::DictEntry> entries;
        std::size_t pos = 0;
        const value::DictEntry* e;
        while (value::dict_next(*value::dict_body(x), pos, e)) entries.push_back(*e);
        for (const value::DictEntry& entry : entries)
            QV_TRY(value::dict_set(*value::dict_body(d), QV_TRY(copy(entry.key)),
                                   QV_TRY(copy(entry.value))));
        return d;
    }

    Result<Value> copy_new(const Value& x) {
        switch (x.kind()) {
        case Kind::List: {
            Value list = QV_TRY(value::make_list());
            QV_TRY(remember(x, list));
            const std::vector<Value> items = value::list_body(x)->items;
            for (const Value& v : items)
                QV_TRY(value::list_append(*value::list_body(list), QV_TRY(copy(v))));
            return list;
        }
        case Kind::Tuple: {
            const auto items = value::tuple_items(x);
            std::vector<Value> copies;
            bool same = true;
            for (const Value& v : items) {
                copies.push_back(QV_TRY(copy(v)));
                same = same && copies.back().same_payload(v);
            }
            // A cycle through the tuple may have copied it meanwhile.
            if (std::optional<Value> known = QV_TRY(recall(x))) return *known;
            if (same) return x;
            return value::make_tuple(std::move(copies));
        }
        case Kind::Dict:
        case Kind::OrderedDict:
        case Kind::Counter:
        case Kind::DefaultDict: return copy_dict(x);
        case Kind::Set:
        case Kind::Frozenset: {
            std::vector<Value> items;
            Value item;
            Walk walk = QV_TRY(Walk::start(x));
            while (QV_TRY(walk.next_charged(item))) items.push_back(QV_TRY(copy(item)));
            return value::make_set_from(x.kind(), items);
        }
        case Kind::Deque: {
            const auto* d = x.as<value::DequeBody>();
            Value out = QV_TRY(value::make_deque({}, d->maxlen));
            QV_TRY(remember(x, out));
            const std::vector<Value> items(d->items.begin(), d->items.end());
            for (const Value& v : items)
                QV_TRY(value::deque_push(*out.as<value::DequeBody>(), QV_TRY(copy(v)), false));
            return out;
        }
        case Kind::ByteArray:
        case Kind::Array:
        case Kind::StringIO: return shallow_copy(x);
        case Kind::Partial: {
            const auto* p = x.as<value::PartialObject>();
            std::vector<std::pair<Value, Value>> keywords;
            for (const auto& [name, v] : p->keywords) keywords.emplace_back(name, QV_TRY(copy(v)));
            return value::make_partial(QV_TRY(copy(p->function)), QV_TRY(copy_all(p->args)),
                                       std::move(keywords));
        }
        case Kind::BuiltinIter: {
            Value out = QV_TRY(copy_iterator(x));
            QV_TRY(remember(x, out));
            auto& it = *out.as<value::IteratorObject>();
            it.source = QV_TRY(copy(it.source));
            it.function = QV_TRY(copy(it.function));
            it.parts = QV_TRY(copy_all(it.parts));
            return out;
        }
        case Kind::Instance: {
            if (class_defines(x, "__deepcopy__")) {
                const Value memo = QV_TRY(shared_memo());
                return call_own_method(x, "__deepcopy__", {&memo, 1});
            }
            if (reduces_itself(x)) return reconstruct(x, QV_TRY(shared_memo()));
            if (x.as<InstanceObject>()->body.is_object())
                if (auto reduced = QV_TRY(body_reduction(x)))
                    return reconstruct(x, QV_TRY(shared_memo()), std::move(*reduced));
            const auto* from = x.as<InstanceObject>();
            Value out = QV_TRY(value::make_instance(from->cls));
            QV_TRY(remember(x, out));
            if (!from->body.is_none()) out.as<InstanceObject>()->body = QV_TRY(copy(from->body));
            const auto entries = from->attrs.entries();
            for (const auto& [name, v] : entries)
                QV_TRY(value::instance_set_attr(*out.as<InstanceObject>(), name, QV_TRY(copy(v))));
            return out;
        }
        default: return x;
        }
    }

    Value memo_;
    Value nil_;
    std::unordered_map<const value::Object*, std::size_t> index_;
    std::vector<Entry> entries_;
    std::vector<Value> kept_;
    std::size_t kept_at_ = 0;
};

Result<Value> copy(const Args& args) {
    static constexpr Signature COPY{"copy", "x", Wording::Python};
    const Bound<1> x = QV_TRY(bind<1>(COPY, args));
    return shallow_copy(*x[0]);
}

Result<Value> deepcopy(const Args& args) {
    static constexpr Signature DEEPCOPY{"deepcopy", "x, memo=None, _nil=[]", Wording::Python};
    const Bound<3> a = QV_TRY(bind<3>(DEEPCOPY, args));
    Value nil = a[2] ? *a[2] : QV_TRY(value::make_list());
    return DeepCopy(a[1] ? *a[1] : Value(), std::move(nil)).copy(*a[0]);
}

constexpr Function COPY_FUNCTIONS[] = {
    {{"copy", "copy"}, copy},
    {{"copy", "deepcopy"}, deepcopy},
};

// copy.Error (also named copy.error), the exception class of the module.
const library::LibrarySource ERROR_CLASS = R"(
class Error(Exception):
    pass
Error.__module__ = 'copy'
)";

Result<std::optional<Value>> copy_constant(std::string_view name) {
    if (name == "Error" || name == "error")
        return QV_TRY(library::library_definition("copy.Error", "Error", ERROR_CLASS));
    return std::nullopt;
}

} // namespace

const Module COPY_MODULE{"copy", COPY_FUNCTIONS, copy_constant};

} // namespace quorvane::eval::modules
