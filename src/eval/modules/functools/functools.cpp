// functools: partial, reduce, the work of update_wrapper and of the cache decorators (lru_cache,
// wraps and update_wrapper themselves are Python functions, see functools_methods.cpp), cache,
// singledispatch with its registration. register(cls) works in two stages: it gives a partial
// of an internal function of this module (`_sd_register_typed`), applying it registers.
#include <algorithm>

#include "eval/api/core.hpp"
#include "eval/classes/builtin_bases.hpp"
#include "eval/classes/class_lookup.hpp"
#include "eval/functions/builtins_support.hpp"
#include "eval/functions/callables.hpp"
#include "eval/internal.hpp"
#include "eval/iterate.hpp"
#include "eval/modules/functools/functools_dispatch.hpp"
#include "eval/modules/functools/functools_methods.hpp"
#include "eval/modules/functools/functools_ordering.hpp"
#include "eval/modules/library/library_source.hpp"
#include "eval/modules/library/library_sources.hpp"
#include "eval/modules/modules.hpp"
#include "eval/names.hpp"
#include "eval/protocol/protocol.hpp"
#include "eval/str_symbol.hpp"
#include "objects/callable_wrappers.hpp"
#include "objects/descriptor_objects.hpp"
#include "objects/dict_body.hpp"
#include "objects/function_object.hpp"
#include "objects/str_object.hpp"
#include "objects/tuple.hpp"
#include "parser/ast.hpp"
#include "runtime/charged_text.hpp"
#include "runtime/state.hpp"
#include "runtime/symbol_names.hpp"

namespace quorvane::eval::modules::functools {

namespace {

using value::FunctionObject;

Result<Value> apply_wrapper(const Args& args);
Result<Value> cache_wrapper(const Args& args);
Result<Value> sd_register(const Args& args);
Result<Value> sd_register_typed(const Args& args);
Result<Value> sd_dispatch(const Args& args);

constexpr Function APPLY_WRAPPER{{"functools", "_apply_wrapper"}, apply_wrapper, {}, true};
constexpr Function CACHE_WRAPPER{{"functools", "_make_cache"}, cache_wrapper, {}, true};
constexpr Function SD_REGISTER{{"functools", "_sd_register"}, sd_register, {}, true};
constexpr Function SD_REGISTER_TYPED{
    {"functools", "_sd_register_typed"}, sd_register_typed, {}, true};
constexpr Function SD_DISPATCH{{"functools", "_sd_dispatch"}, sd_dispatch, {}, true};

EvalError type_error(std::string message) {
    return value::raise_new(Exc::TypeError, std::move(message));
}

// partial(func, /, *args, **keywords): a partial of a partial is flattened into one, its
// keywords updated by the new ones, as CPython does.
Result<Value> partial_new(const Args& args) {
    if (args.positional.empty())
        return fail(type_error("type 'partial' takes at least one argument"));
    Value function = args.positional[0];
    if (!functions::is_callable(function))
        return fail(type_error("the first argument must be callable"));
    // A partial of a class deriving from partial is flattened like a partial.
    if (const Value* body = classes::builtin_body(function); body && body->is(Kind::Partial))
        function = *body;
    std::vector<Value> stored;
    std::vector<std::pair<Value, Value>> keywords;
    // One with attributes of its own is kept whole, as CPython keeps a partial with a dict.
    if (function.is(Kind::Partial) && function.as<value::PartialObject>()->attrs.empty()) {
        const auto* inner = function.as<value::PartialObject>();
        stored = inner->args;
        keywords = inner->keywords;
        function = inner->function;
    }
    stored.insert(stored.end(), args.positional.begin() + 1, args.positional.end());
    const SymbolTable& symbols = state::current().symbols;
    for (const Kwarg& k : args.keywords) {
        const std::string_view name = symbols.text(k.name);
        auto same = std::find_if(keywords.begin(), keywords.end(), [&](const auto& kw) {
            return value::name_text(kw.first) == name;
        });
        if (same != keywords.end())
            same->second = k.value;
        else
            keywords.emplace_back(QV_TRY(value::make_str(name)), k.value);
    }
    return value::make_partial(std::move(function), std::move(stored), std::move(keywords));
}

// reduce(function, iterable[, initial]).
Result<Value> reduce(const Args& args) {
    QV_TRY(check({"reduce", 2, 3, Wording::Expected}, args));
    const std::size_t n = args.positional.size();
    const Value& function = args.positional[0];
    Value accumulator;
    bool started = n == 3;
    if (started) accumulator = args.positional[2];
    Result<Walk> walk = Walk::start(args.positional[1]);
    if (!walk && protocol::is_raised(walk.error(), Exc::TypeError))
        return fail(type_error("reduce() arg 2 must support iteration"));
    if (!walk) return fail(std::move(walk).error());
    Value item;
    while (QV_TRY(walk->next_charged(item))) {
        if (!started) {
            accumulator = std::move(item);
            started = true;
            continue;
        }
        const Value pair[] = {std::move(accumulator), std::move(item)};
        accumulator = QV_TRY(functions::call_value(function, Args{pair, {}}));
    }
    if (!started) return fail(type_error("reduce() of empty iterable with no initial value"));
    return accumulator;
}

// update_wrapper(wrapper, wrapped): a user function takes the wrapped one's name, qualified
// name, module, docstring and annotations (the same dict) and its attributes, or the names
// another callable has, and keeps it as __wrapped__. Another wrapper (a partial, an instance of
// a class-based decorator) takes what update_wrapper assigns as attributes of its own, as
// CPython's do in their __dict__, and refuses them as they refuse any attribute; what the
// wrapped callable lacks is skipped.
Result<Value> update_partial_wrapper(const Value& wrapper, const Value& wrapped) {
    for (Symbol name :
         {SYM___module__, SYM___name__, SYM___qualname__, SYM___doc__, SYM___annotations__}) {
        Result<Value> v = get_attribute(wrapped, name);
        if (!v) {
            if (classes::is_attribute_error(v.error())) continue;
            return fail(std::move(v).error());
        }
        QV_TRY(set_attribute(wrapper, name, std::move(*v)));
    }
    if (wrapped.is(Kind::Function) || wrapped.is(Kind::Lambda)) {
        const auto attributes = wrapped.as<FunctionObject>()->attrs.entries();
        for (const auto& [name, v] : attributes) QV_TRY(set_attribute(wrapper, name, v));
    }
    QV_TRY(set_attribute(wrapper, SYM___wrapped__, wrapped));
    return wrapper;
}

Result<Value> update_wrapper_of(const Value& wrapper, const Value& wrapped) {
    if (wrapper.is(Kind::LruCache)) return wrapper;
    if (!wrapper.is(Kind::Function) && !wrapper.is(Kind::Lambda))
        return update_partial_wrapper(wrapper, wrapped);
    auto* fn = wrapper.as<FunctionObject>();
    Value source =
        wrapped.is(Kind::LruCache) ? wrapped.as<value::LruCacheObject>()->function : wrapped;
    if (source.is(Kind::Function) || source.is(Kind::Lambda)) {
        auto* from = source.as<FunctionObject>();
        fn->name = from->name;
        QV_TRY(value::set_charged_text(fn, fn->qualname, from->qualname));
        QV_TRY(value::set_charged_text(fn, fn->module, from->module));
        fn->doc = from->doc;
        if (from->annotations.is_none()) from->annotations = QV_TRY(value::make_dict());
        fn->annotations = from->annotations;
        const auto attributes = from->attrs.entries();
        for (const auto& [name, v] : attributes) QV_TRY(set_attribute(wrapper, name, v));
    } else {
        // Another callable (a builtin, a class, a partial): the names it has.
        for (Symbol name : {SYM___name__, SYM___qualname__, SYM___module__, SYM___doc__}) {
            Result<Value> v = get_attribute(source, name);
            if (!v) {
                if (classes::is_attribute_error(v.error())) continue;
                return fail(std::move(v).error());
            }
            QV_TRY(set_attribute(wrapper, name, std::move(*v)));
        }
    }
    QV_TRY(value::function_set_attr(*fn, SYM___wrapped__, wrapped));
    return wrapper;
}

// The symbol of an attribute name given as a value, as getattr reads it.
Result<Symbol> attribute_name(const Value& name) {
    if (!name.is(Kind::String))
        return fail(
            type_error(fill("attribute name must be string, not '{}'", value::type_name(name))));
    return str_symbol(name);
}

// update_wrapper with names of the caller's choosing, as functools writes it: each name of
// `assigned` the wrapped callable has is set on the wrapper, each of `updated` names a mapping
// of the wrapper updated from the wrapped callable's (its attributes, for __dict__), and the
// wrapped callable is kept as __wrapped__.
Result<Value> update_chosen(const Value& wrapper, const Value& wrapped, const Value& assigned,
                            const Value& updated) {
    for (const Value& name : QV_TRY(collect(assigned))) {
        const Symbol attribute = QV_TRY(attribute_name(name));
        Result<Value> v = get_attribute(wrapped, attribute);
        if (!v) {
            if (classes::is_attribute_error(v.error())) continue;
            return fail(std::move(v).error());
        }
        QV_TRY(set_attribute(wrapper, attribute, std::move(*v)));
    }
    for (const Value& name : QV_TRY(collect(updated))) {
        const Symbol attribute = QV_TRY(attribute_name(name));
        if (attribute == SYM___dict__) {
            if (wrapped.is(Kind::Function) || wrapped.is(Kind::Lambda)) {
                const auto attributes = wrapped.as<FunctionObject>()->attrs.entries();
                for (const auto& [key, v] : attributes) QV_TRY(set_attribute(wrapper, key, v));
            }
            continue;
        }
        const Value target = QV_TRY(get_attribute(wrapper, attribute));
        Result<Value> source = get_attribute(wrapped, attribute);
        if (!source) {
            if (!classes::is_attribute_error(source.error()))
                return fail(std::move(source).error());
            source = QV_TRY(value::make_dict());
        }
        QV_TRY(functions::call_method(target, SYM_update,
                                      Args{std::span<const Value>(&*source, 1), {}}));
    }
    QV_TRY(set_attribute(wrapper, SYM___wrapped__, wrapped));
    return wrapper;
}

// update_wrapper's work for the library's update_wrapper(wrapper, wrapped, ...): the names
// functools assigns and updates by default, or those given.
Result<Value> apply_wrapper(const Args& args) {
    static constexpr Signature UPDATE_WRAPPER{
        "update_wrapper", "wrapper, wrapped, assigned=None, updated=None", Wording::Python};
    const Bound<4> out = QV_TRY(bind<4>(UPDATE_WRAPPER, args));
    if (!out[2] && !out[3]) return update_wrapper_of(*out[0], *out[1]);
    return update_chosen(*out[0], *out[1], *out[2], *out[3]);
}

// The caller's own arguments of a second stage, after the `stored` ones its partial holds (the
// dispatcher first); a call that lacks them did not come through the partial.
Result<Args> callers_part(const Args& args, std::size_t stored) {
    if (args.positional.size() < stored || !args.positional[0].is(Kind::SingleDispatch))
        return fail(type_error("this function is applied by its decorator only"));
    return Args{args.positional.subspan(stored), args.keywords};
}

Result<Value> make_cache(Value function, std::optional<std::uint64_t> maxsize, bool typed,
                         bool decorated) {
    auto* c = QV_TRY(value::new_object<value::LruCacheObject>(48 + value::inline_size(function)));
    c->function = std::move(function);
    c->maxsize = maxsize;
    c->typed = typed;
    c->decorated = decorated;
    return Value::adopt(Kind::LruCache, c);
}

// _lru_cache_wrapper(user_function, maxsize, typed, decorated=False), behind the library's
// lru_cache: maxsize None (unbounded) or an int the library made at least 0; `decorated` when
// lru_cache's decorating function makes it.
Result<Value> cache_wrapper(const Args& args) {
    static constexpr Signature WRAPPER{
        "_lru_cache_wrapper", "user_function, maxsize, typed, decorated=False", Wording::Python};
    const auto [function, maxsize, typed, decorated] = QV_TRY(bind<4>(WRAPPER, args));
    if (!functions::is_callable(*function))
        return fail(type_error("the first argument must be callable"));
    std::optional<std::uint64_t> bound;
    if (!maxsize->is_none()) {
        const Value n = QV_TRY(int_arg(*maxsize));
        if (!n.is(Kind::Int)) return value::index_size_refused(Exc::OverflowError, n);
        bound = static_cast<std::uint64_t>(std::max<std::int64_t>(0, n.int_value()));
    }
    return make_cache(*function, bound, QV_TRY(truthy(*typed)),
                      decorated && QV_TRY(truthy(*decorated)));
}

// cache(user_function): an unbounded cache.
Result<Value> cache(const Args& args) {
    static constexpr Signature CACHE{"cache", "user_function", Wording::Python};
    const Value& function = *QV_TRY(bind<1>(CACHE, args))[0];
    if (!functions::is_callable(function))
        return fail(type_error("the first argument must be callable"));
    return make_cache(function, std::nullopt, false, true);
}

std::string dispatcher_name(const Value& function) {
    if (function.is(Kind::Function) || function.is(Kind::Lambda))
        return std::string(state::current().symbols.text(function.as<FunctionObject>()->name));
    // Another callable is named as update_wrapper names it: by its __name__.
    if (auto name = get_attribute(function, SYM___name__); name && name->is(Kind::String))
        return std::string(value::str_view(*name));
    return std::string(value::NAMELESS_DISPATCHER);
}

Result<Value> singledispatch(const Args& args) {
    static constexpr Signature SINGLEDISPATCH{"singledispatch", "func", Wording::Python};
    const Value& function = *QV_TRY(bind<1>(SINGLEDISPATCH, args))[0];
    auto* sd =
        QV_TRY(value::new_object<value::SingleDispatchObject>(48 + value::inline_size(function)));
    sd->name = dispatcher_name(function);
    sd->default_function = function;
    return Value::adopt(Kind::SingleDispatch, sd);
}

// What a register argument names as a type: a class, a builtin type, an exception class or a
// module class; nothing for other values.
bool is_type_value(const Value& v) {
    switch (v.kind()) {
    case Kind::Class:
    case Kind::Type:
    case Kind::ExceptionType: return true;
    case Kind::BuiltinName: return value::is_builtin_type_name(value::name_text(v));
    case Kind::ModuleFunction: {
        const Function* fn = function_of(v);
        return fn && !fn->instance_type.empty();
    }
    default: return false;
    }
}

// The registry key of a type value: module classes by the builtin class they make.
Value registry_type(const Value& type) {
    if (type.is(Kind::ModuleFunction))
        return Value::static_name(Kind::Type, function_of(type)->instance_type);
    return type;
}

Result<Value> register_impl(const Value& dispatcher, const Value& type, const Value& impl) {
    auto* sd = dispatcher.as<value::SingleDispatchObject>();
    const Value key = registry_type(type);
    QV_TRY(value::charge_object(sd, 32));
    sd->cache = Value();
    QV_TRY(registry_set(*sd, key, impl));
    return impl;
}

// The class a function's first parameter is annotated with, when the annotation names one.
Result<std::optional<Value>> first_annotation(const Value& decorated) {
    // A staticmethod or classmethod is read through the function it holds.
    const Value& function =
        decorated.is(Kind::Property) ? decorated.as<value::PropertyObject>()->getter : decorated;
    if (!function.is(Kind::Function)) return std::nullopt;
    const auto* fn = function.as<FunctionObject>();
    const auto* def = fn->def ? fn->def->as<ast::FunctionDef>() : nullptr;
    if (!def) return std::nullopt;
    // The first annotated parameter, as the first of get_type_hints(func): a method's `self`
    // has none.
    const ast::Arguments* a = def->args;
    const ast::Arg* first = nullptr;
    for (const auto* group : {&a->posonlyargs, &a->args, &a->kwonlyargs}) {
        for (const ast::Arg* arg : *group) {
            if (!first && arg->annotation) first = arg;
        }
    }
    if (!first) return std::nullopt;
    state::InterpreterState& s = state::current();
    const state::Variables& globals = fn->globals ? *fn->globals : s.variables;
    // A name, or a dotted path to a class (`collections.abc.Sequence`).
    const ast::Expr* e = first->annotation;
    std::vector<Symbol> path;
    while (e->kind == ast::ExprKind::Attribute) {
        path.push_back(e->as<ast::Attribute>()->attr);
        e = e->as<ast::Attribute>()->value;
    }
    if (e->kind != ast::ExprKind::Name) return std::nullopt;
    Result<Value> type = load_global(s, globals, e->as<ast::Name>()->id);
    for (auto it = path.rbegin(); type && it != path.rend(); ++it) type = get_attribute(*type, *it);
    if (!type || !is_type_value(*type)) return std::nullopt;
    return std::move(*type);
}

// dispatcher.register(cls, func=None): with a type, a decorator registering under it; with an
// annotated function, registration under its first parameter's class.
Result<Value> sd_register(const Args& args) {
    static constexpr Signature REGISTER{"singledispatch.<locals>.register", "cls, func=None",
                                        Wording::Python};
    const auto [cls, func] = QV_TRY(bind<2>(REGISTER, QV_TRY(callers_part(args, 1))));
    const Value& dispatcher = args.positional[0];
    const Value& what = *cls;
    if (is_type_value(what)) {
        if (given(func)) return register_impl(dispatcher, what, *func);
        return value::make_partial(function_value(SD_REGISTER_TYPED), {dispatcher, what}, {});
    }
    if (auto type = QV_TRY(first_annotation(what))) return register_impl(dispatcher, *type, what);
    return fail(type_error(fill("Invalid first argument to `register()`: {}. Use either "
                                "`@register(some_class)` or plain `@register` on an annotated "
                                "function.",
                                QV_TRY(value::repr(what)))));
}

Result<Value> sd_register_typed(const Args& args) {
    static constexpr Signature REGISTER_LAMBDA{"singledispatch.<locals>.register.<locals>.<lambda>",
                                               "f", Wording::Python};
    const Value& f = *QV_TRY(bind<1>(REGISTER_LAMBDA, QV_TRY(callers_part(args, 2))))[0];
    return register_impl(args.positional[0], args.positional[1], f);
}

// dispatcher.dispatch(cls): the implementation chosen for arguments of that class.
Result<Value> sd_dispatch(const Args& args) {
    static constexpr Signature DISPATCH{"singledispatch.<locals>.dispatch", "cls", Wording::Python};
    const Value& cls = *QV_TRY(bind<1>(DISPATCH, QV_TRY(callers_part(args, 1))))[0];
    if (!is_type_value(cls))
        return fail(type_error(
            fill("Invalid first argument to `dispatch()`: {}", QV_TRY(value::repr(cls)))));
    return functions::single_dispatch_for(args.positional[0], registry_type(cls));
}

constexpr Function FUNCTOOLS_FUNCTIONS[] = {
    {{"functools", "partial"}, partial_new, "partial"},
    {{"functools", "cached_property"}, functions::b_cached_property},
    // reduce and cmp_to_key are _functools' own, which functools takes in.
    {{"functools", "reduce"}, reduce, {}, false, "_functools"},
    {{"functools", "cache"}, cache},
    {{"functools", "singledispatch"}, singledispatch},
    {{"functools", "total_ordering"}, total_ordering},
    {{"functools", "cmp_to_key"}, cmp_to_key, {}, false, "_functools"},
    APPLY_WRAPPER,
    CACHE_WRAPPER,
    SD_REGISTER,
    SD_REGISTER_TYPED,
    SD_DISPATCH,
};

} // namespace

namespace {

// A dispatcher's register and dispatch, the closures CPython's singledispatch makes: functions
// named `singledispatch.<locals>.register` that call this module's implementations.
const library::LibrarySource DISPATCHER_METHODS = R"(
def singledispatch(dispatcher, register_impl, dispatch_impl):
    def register(cls, func=None):
        return register_impl(dispatcher, cls, func)

    def dispatch(cls):
        return dispatch_impl(dispatcher, cls)

    return register, dispatch
)";

Result<Value> dispatcher_method(const Value& dispatcher, std::size_t which) {
    static const library::LibraryKey KEY{"functools.singledispatch.methods"};
    const Value make =
        QV_TRY(library::library_definition(KEY, "singledispatch", DISPATCHER_METHODS));
    const Value args[] = {dispatcher, function_value(SD_REGISTER), function_value(SD_DISPATCH)};
    const Value made = QV_TRY(functions::call_value(make, Args{args, {}}));
    return value::tuple_items(made)[which];
}

} // namespace

Result<Value> dispatcher_register(const Value& dispatcher) {
    return dispatcher_method(dispatcher, 0);
}

Result<Value> dispatcher_dispatch(const Value& dispatcher) {
    return dispatcher_method(dispatcher, 1);
}

namespace {

// The attribute names update_wrapper copies and updates by default.
Result<std::optional<Value>> functools_constant(std::string_view name) {
    if (name == "WRAPPER_ASSIGNMENTS") {
        std::vector<Value> names;
        for (std::string_view n :
             {"__module__", "__name__", "__qualname__", "__doc__", "__annotations__"})
            names.push_back(QV_TRY(value::make_str(n)));
        return QV_TRY(value::make_tuple(std::move(names)));
    }
    if (name == "WRAPPER_UPDATES")
        return QV_TRY(value::make_tuple({QV_TRY(value::make_str("__dict__"))}));
    return functools_method_class(name, function_value(APPLY_WRAPPER),
                                  function_value(CACHE_WRAPPER));
}

} // namespace

const Module FUNCTOOLS_MODULE{"functools", FUNCTOOLS_FUNCTIONS, functools_constant};

} // namespace quorvane::eval::modules::functools
