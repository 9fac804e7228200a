// Calls of the callable values the functools and operator modules make: partials, cache
// wrappers, single-dispatch functions and operator getters, and the attributes they answer.
#include "eval/functions/callables.hpp"
#include "eval/functions/builtins.hpp"

#include <algorithm>

#include "eval/api/signature.hpp"
#include "eval/classes/property.hpp"
#include "eval/functions/call.hpp"
#include "eval/functions/call_arguments.hpp"
#include "eval/functions/method_dispatch.hpp"
#include "eval/in_place.hpp"
#include "eval/internal.hpp"
#include "eval/modules/functools/functools_dispatch.hpp"
#include "eval/modules/functools/functools_partial_state.hpp"
#include "eval/modules/modules.hpp"
#include "eval/str_symbol.hpp"
#include "objects/callable_wrappers.hpp"
#include "objects/class_object.hpp"
#include "objects/dict_body.hpp"
#include "objects/exception_value.hpp"
#include "objects/str_object.hpp"
#include "objects/tuple.hpp"
#include "runtime/memory.hpp"
#include "runtime/stack.hpp"
#include "runtime/state.hpp"
#include "text/fill.hpp"
#include "text/value_text.hpp"

namespace quorvane::eval::functions {

Value keyword_mark() {
    return Value::static_name(Kind::Type, "functools._kwd_mark");
}

namespace {

using value::LruCacheObject;
using value::OperatorGetterObject;
using value::PartialObject;
using value::SingleDispatchObject;

Symbol intern(std::string_view name) {
    return state::current().symbols.intern(name);
}

// The symbol of a stored keyword's name. A str keeps the symbol it names, so a partial called
// again looks none of its names up by text.
Symbol stored_keyword_name(const Value& name) {
    return name.is(Kind::String) ? str_symbol(name) : intern(value::name_text(name));
}

// The stored keywords (name str, value) as call keywords.
std::vector<Kwarg> keywords_of(const std::vector<std::pair<Value, Value>>& stored) {
    std::vector<Kwarg> out;
    out.reserve(stored.size());
    for (const auto& [name, v] : stored) out.push_back({stored_keyword_name(name), v});
    return out;
}

// functools._make_key: one int or str argument is its own key; otherwise a tuple of the
// positional arguments, then the mark and each keyword's name and value in call order, then
// for a typed cache the type of each argument value.
Result<Value> cache_key(const Args& args, bool typed) {
    if (!typed && args.keywords.empty() && args.positional.size() == 1) {
        const Value& only = args.positional[0];
        if (only.is(Kind::Int) || only.is(Kind::BigInt) || only.is(Kind::String)) return only;
    }
    std::vector<Value> key(args.positional.begin(), args.positional.end());
    if (!args.keywords.empty()) {
        key.push_back(keyword_mark());
        for (const Kwarg& k : args.keywords) {
            key.push_back(QV_TRY(value::make_str(state::current().symbols.text(k.name))));
            key.push_back(k.value);
        }
    }
    if (typed) {
        const Value type = builtin_value("type");
        for (const Value& v : args.positional)
            key.push_back(QV_TRY(call_value(type, Args{std::span(&v, 1), {}})));
        for (const Kwarg& k : args.keywords)
            key.push_back(QV_TRY(call_value(type, Args{std::span(&k.value, 1), {}})));
    }
    return value::make_tuple(std::move(key));
}

Result<Value> call_method_of(const Value& receiver, Symbol name, const Args& args) {
    if (has_kind_methods(receiver) && find_method(receiver.kind(), name))
        return call_method(receiver, name, args);
    return call_value(QV_TRY(get_attribute(receiver, name)), args);
}

// The registry as CPython shows it: object first, then the registered types in order.
Result<Value> dispatch_registry(const SingleDispatchObject& sd) {
    Value out = QV_TRY(value::make_dict());
    value::DictBody& d = *value::dict_body(out);
    QV_TRY(value::dict_set(d, builtin_value("object"), sd.default_function));
    for (const auto& [type, registered] : sd.registry) {
        const Value builtin =
            type.is(Kind::Class) ? Value() : builtin_value(value::name_text(type));
        QV_TRY(value::dict_set(d, builtin.is_none() ? type : builtin, registered));
    }
    return out;
}

} // namespace

// The most positional arguments a partial's call gathers on the stack.
constexpr std::size_t GATHERED_ON_STACK = 8;

namespace {

// The keywords of a partial's call: its own, then the call's, each of a name given already
// replacing that one's value; in place when they are few.
class PartialKeywords {
public:
    explicit PartialKeywords(std::size_t most) : in_place_(most <= GATHERED_ON_STACK) {
        if (!in_place_) many_.reserve(most);
    }
    void push(Kwarg k) {
        if (in_place_)
            few_.push(std::move(k));
        else
            many_.push_back(std::move(k));
    }
    // `k` after the keywords so far: the value of the one of its name, or one more.
    void merge(const Kwarg& k) {
        for (Kwarg& same : gathered()) {
            if (same.name == k.name) {
                same.value = k.value;
                return;
            }
        }
        push(k);
    }
    std::span<const Kwarg> view() const {
        return in_place_ ? few_.view() : std::span<const Kwarg>(many_);
    }

private:
    std::span<Kwarg> gathered() { return in_place_ ? few_.moving() : std::span<Kwarg>(many_); }

    bool in_place_;
    InPlace<Kwarg, GATHERED_ON_STACK> few_;
    std::vector<Kwarg> many_;
};

} // namespace

Result<Value> call_partial(const Value& partial, const Args& args) {
    const auto* p = partial.as<PartialObject>();
    // The partial's positional arguments (copied: the call may change the partial's), then the
    // call's: on the stack when they are few.
    InPlace<Value, GATHERED_ON_STACK> few;
    std::vector<Value> many;
    const std::size_t count = p->args.size() + args.positional.size();
    std::span<const Value> positional = args.positional;
    if (!p->args.empty() && count <= GATHERED_ON_STACK) {
        for (const Value& v : p->args) few.push(v);
        for (const Value& v : args.positional) few.push(v);
        positional = few.view();
    } else if (!p->args.empty()) {
        many.reserve(count);
        many.insert(many.end(), p->args.begin(), p->args.end());
        many.insert(many.end(), args.positional.begin(), args.positional.end());
        positional = many;
    }
    if (p->keywords.empty()) return call_value(p->function, Args{positional, args.keywords});
    // Its keywords' names are counted for the call, as those of a `**` mapping are, when the
    // function keeps none.
    PartialKeywords keywords(p->keywords.size() + args.keywords.size());
    StepNames counted;
    if (keeps_no_keyword(p->function, nullptr, Symbol{})) {
        for (const auto& [name, v] : p->keywords) keywords.push({counted.take(name), v});
    } else {
        for (const auto& [name, v] : p->keywords) keywords.push({stored_keyword_name(name), v});
    }
    for (const Kwarg& k : args.keywords) keywords.merge(k);
    return call_value(p->function, Args{positional, keywords.view()});
}

namespace {

// A call through the cache of `c`, which counts hits and misses as CPython's wrapper does.
Result<Value> cached_call(LruCacheObject* c, const Args& args) {
    if (c->maxsize && *c->maxsize == 0) {
        ++c->misses;
        return call_value(c->function, args);
    }
    const Value key = QV_TRY(cache_key(args, c->typed));
    if (c->cache.is_none()) c->cache = QV_TRY(value::make_dict());
    value::DictBody& d = *value::dict_body(c->cache);
    if (value::DictEntry* e = QV_TRY(value::dict_find(d, key))) {
        ++c->hits;
        Value result = e->value;
        // A hit becomes the most recently used entry.
        if (c->maxsize) {
            QV_TRY(value::dict_remove(d, key));
            QV_TRY(value::dict_set(d, key, result));
        }
        return result;
    }
    ++c->misses;
    Value result = QV_TRY(call_value(c->function, args));
    // The call may have filled the cache meanwhile (recursion): the entry is set again.
    QV_TRY(value::dict_set(d, key, result));
    while (c->maxsize && d.size() > *c->maxsize) value::dict_pop_end(d, false);
    return result;
}

} // namespace

Result<Value> call_lru_cache(const Value& wrapper, const Args& args) {
    auto* c = wrapper.as<LruCacheObject>();
    // Each wrapper counts one call level, as its C frame does in CPython, and may continue on
    // a fresh stack segment: the wrapped function may be another wrapper.
    state::InterpreterState& s = state::current();
    const state::CallExit leave{s, QV_TRY(s.enter_call())};
    return grow_stack(s.stack_window, [&] { return cached_call(c, args); });
}

Result<Value> single_dispatch_for(const Value& dispatcher, const Value& type) {
    return modules::functools::dispatch_implementation(*dispatcher.as<SingleDispatchObject>(),
                                                       type);
}

Result<Value> call_single_dispatch(const Value& dispatcher, const Args& args) {
    auto* sd = dispatcher.as<SingleDispatchObject>();
    if (args.positional.empty())
        return value::raise_error(Exc::TypeError,
                                  fill("{} requires at least 1 positional argument", sd->name));
    return call_value(QV_TRY(modules::functools::dispatch_implementation(
                          *sd, modules::functools::dispatch_type_of(args.positional[0]))),
                      args);
}

Result<Value> call_operator_getter(const Value& getter, const Args& args) {
    const auto* g = getter.as<OperatorGetterObject>();
    static constexpr std::string_view NAMES[] = {"itemgetter", "attrgetter", "methodcaller"};
    const std::string_view name = NAMES[static_cast<int>(g->getter)];
    const Value& object = *QV_TRY(one({name, 1, 1, Wording::Expected}, args));
    std::vector<Value> results;
    switch (g->getter) {
    case value::GetterKind::Item:
        for (const Value& key : g->items) results.push_back(QV_TRY(get_item(object, key)));
        break;
    case value::GetterKind::Attr:
        for (const std::vector<std::string>& path : g->paths) {
            Value v = object;
            for (const std::string& part : path) v = QV_TRY(get_attribute(v, intern(part)));
            results.push_back(std::move(v));
        }
        break;
    case value::GetterKind::Method: {
        const std::vector<Kwarg> keywords = keywords_of(g->kwargs);
        return call_method_of(object, intern(g->method), Args{g->items, keywords});
    }
    }
    if (results.size() == 1) return std::move(results[0]);
    return value::make_tuple(std::move(results));
}

namespace {

Result<void> refuse_partial_field(Symbol name) {
    const std::string_view text = symbol_text(name);
    if (text == "func" || text == "args" || text == "keywords")
        return value::raise_error(Exc::AttributeError, "readonly attribute");
    return {};
}

} // namespace

Result<void> partial_set_attribute(const Value& partial, Symbol name, Value v) {
    QV_TRY(refuse_partial_field(name));
    auto* p = partial.as<PartialObject>();
    // Rebinding an attribute replaces its charge, as on a function.
    const Value* old = p->attrs.find(name);
    auto delta = static_cast<std::int64_t>(value::inline_size(v));
    delta -= old ? static_cast<std::int64_t>(value::inline_size(*old))
                 : -static_cast<std::int64_t>(symbol_text(name).size());
    QV_TRY(value::recharge_object(p, delta));
    p->attrs.set(name, std::move(v));
    p->has_dict = true;
    return {};
}

Result<bool> partial_delete_attribute(const Value& partial, Symbol name) {
    QV_TRY(refuse_partial_field(name));
    auto* p = partial.as<PartialObject>();
    const Value* old = p->attrs.find(name);
    if (!old) return false;
    const auto credit =
        static_cast<std::int64_t>(value::inline_size(*old) + symbol_text(name).size());
    p->attrs.remove(name);
    QV_TRY(value::recharge_object(p, -credit));
    return true;
}

Result<std::optional<Value>> callable_attribute(const Value& v, std::string_view name) {
    switch (v.kind()) {
    case Kind::Partial: {
        const auto* p = v.as<PartialObject>();
        if (name == "func") return p->function;
        if (name == "args") return value::make_tuple(std::span<const Value>(p->args));
        if (name == "keywords") {
            Value d = QV_TRY(value::make_dict());
            for (const auto& [k, kv] : p->keywords)
                QV_TRY(value::dict_set(*value::dict_body(d), k, kv));
            return d;
        }
        if (const Value* own = p->attrs.find(intern(name))) return *own;
        return modules::functools::partial_state_method(v, name);
    }
    case Kind::LruCache: {
        const Value& fn = v.as<LruCacheObject>()->function;
        if (name == "__wrapped__") return fn;
        if (name == "__name__" || name == "__qualname__" || name == "__doc__" ||
            name == "__module__" || name == "__annotations__")
            return get_attribute(classes::named_callable(fn), intern(name));
        return std::nullopt;
    }
    case Kind::SingleDispatch: {
        const auto* sd = v.as<SingleDispatchObject>();
        if (name == "__wrapped__") return sd->default_function;
        if (name == "__name__") return value::make_str(value::dispatcher_name(*sd));
        if (name == "__qualname__") return value::make_str(value::dispatcher_qualname(*sd));
        if (name == "__doc__") return get_attribute(sd->default_function, intern(name));
        if (name == "register") return modules::functools::dispatcher_register(v);
        if (name == "registry") return dispatch_registry(*sd);
        if (name == "dispatch") return modules::functools::dispatcher_dispatch(v);
        return std::nullopt;
    }
    default: return std::nullopt;
    }
}

} // namespace quorvane::eval::functions
