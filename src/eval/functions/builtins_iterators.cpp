// The builtins that make and step iterators: iter, next, aiter, anext, map, filter, zip,
// enumerate and reversed. Each result is a builtin iterator that takes its items one at a time from
// the iterators of its arguments, as CPython's do.
#include <array>

#include "eval/api/core.hpp"
#include "eval/builtins/builtin_iterators.hpp"
#include "eval/functions/async_generators.hpp"
#include "eval/functions/builtins_support.hpp"
#include "eval/functions/generators.hpp"
#include "eval/functions/method_dispatch.hpp"
#include "eval/internal.hpp"
#include "eval/iterate.hpp"
#include "eval/protocol/async_protocol.hpp"
#include "eval/protocol/protocol.hpp"
#include "objects/class_object.hpp"
#include "objects/iterator_object.hpp"
#include "runtime/state.hpp"
#include "runtime/symbol_names.hpp"
#include "types/types.hpp"

namespace quorvane::eval::functions {

using value::BuiltinIterName;
using value::raise_error;
using value::type_name;

namespace {

// The start of enumerate: an int of any size, or an object with __index__.
Result<Value> count_start(const Value& v) {
    if (v.is(Kind::Int) || v.is(Kind::BigInt)) return v;
    return int_arg(v);
}

// enumerate(iterable, start=0) as CPython parses it by hand: the arguments are taken in call
// order, positional then keyword, and only their count and the keywords' names are checked.
Result<Bound<2>> enumerate_args(const Args& args) {
    const std::size_t n = args.positional.size(), k = args.keywords.size();
    auto value_at = [&](std::size_t i) {
        return i < n ? &args.positional[i] : &args.keywords[i - n].value;
    };
    auto keyword = [&](std::size_t i, std::string_view name) -> Result<void> {
        const std::string_view given = symbol_text(args.keywords[i].name);
        if (given == name) return {};
        return raise_error(Exc::TypeError,
                           fill("'{}' is an invalid keyword argument for enumerate()", given));
    };
    if (n + k == 2) {
        if (k == 1) QV_TRY(keyword(0, "start"));
        if (k == 2) {
            if (symbol_text(args.keywords[0].name) == "start") {
                QV_TRY(keyword(1, "iterable"));
                return Bound<2>{value_at(1), value_at(0)};
            }
            QV_TRY(keyword(0, "iterable"));
            QV_TRY(keyword(1, "start"));
        }
        return Bound<2>{value_at(0), value_at(1)};
    }
    if (n + k == 1) {
        if (k == 1) QV_TRY(keyword(0, "iterable"));
        return Bound<2>{value_at(0), nullptr};
    }
    if (n == 0)
        return raise_error(Exc::TypeError, "enumerate() missing required argument 'iterable'");
    return raise_error(Exc::TypeError,
                       fill("enumerate() takes at most 2 arguments ({} given)", n + k));
}

} // namespace

Result<Value> b_iter(const Args& args) {
    QV_TRY(check({"iter", 1, 2, Wording::Expected}, args));
    if (args.positional.size() == 1) return make_iterator(args.positional[0]);
    if (!is_callable(args.positional[0]))
        return raise_error(Exc::TypeError, "iter(v, w): v must be callable");
    value::IteratorObject* it = QV_TRY(value::new_iterator(BuiltinIterName::CallableIterator));
    it->source = args.positional[0];
    it->function = args.positional[1];
    return value::iterator_value(it);
}

Result<Value> b_next(const Args& args) {
    QV_TRY(check({"next", 1, 2, Wording::Expected}, args));
    const Value& it = args.positional[0];
    if (!is_iterator(it))
        return raise_error(Exc::TypeError, fill("'{}' object is not an iterator", type_name(it)));
    // An ended generator's StopIteration carries its return value.
    if (it.is(Kind::Generator) && args.positional.size() == 1) return generator_send(it, Value());
    if (it.is(Kind::AsyncGenStep) && args.positional.size() == 1)
        return call_method(it, SYM___next__, Args{});
    Result<std::optional<Value>> item = next_item(it);
    // With a default, a StopIteration the step raises is the end, as CPython's next() takes it;
    // without one it passes as raised.
    if (!item) {
        if (args.positional.size() == 2 && protocol::is_raised(item.error(), Exc::StopIteration))
            return args.positional[1];
        return fail(std::move(item).error());
    }
    if (*item) return std::move(**item);
    if (args.positional.size() == 2) return args.positional[1];
    return raise_error(Exc::StopIteration, "");
}

Result<Value> b_aiter(const Args& args) {
    QV_TRY(check({"aiter", 1, 1, Wording::Exact}, args));
    const Value& v = args.positional[0];
    if (!protocol::has_async_iter(v))
        return raise_error(Exc::TypeError,
                           fill("'{}' object is not an async iterable", type_name(v)));
    Value it = QV_TRY(protocol::async_iter(v));
    if (!protocol::has_async_next(it))
        return raise_error(
            Exc::TypeError,
            fill("aiter() returned not an async iterator of type '{}'", type_name(it)));
    return it;
}

// anext(iterator[, default]): the awaitable of the next item; with a default, one that gives
// the default where the iteration ends.
Result<Value> b_anext(const Args& args) {
    QV_TRY(check({"anext", 1, 2, Wording::Expected}, args));
    const Value& it = args.positional[0];
    if (!protocol::has_async_next(it))
        return raise_error(Exc::TypeError,
                           fill("'{}' object is not an async iterator", type_name(it)));
    Value awaitable = QV_TRY(protocol::async_next(it));
    if (args.positional.size() == 1) return awaitable;
    return anext_with_default(std::move(awaitable), args.positional[1]);
}

Result<Value> b_map(const Args& args) {
    QV_TRY(check(Signature::any_positional("map"), args));
    const std::size_t n = args.positional.size();
    if (n < 2) return raise_error(Exc::TypeError, "map() must have at least two arguments.");
    value::IteratorObject* it = QV_TRY(value::new_iterator(BuiltinIterName::Map, n - 1));
    Value out = value::iterator_value(it);
    it->function = args.positional[0];
    for (std::size_t i = 1; i < n; ++i)
        it->parts.push_back(QV_TRY(make_iterator(args.positional[i])));
    return out;
}

Result<Value> b_filter(const Args& args) {
    QV_TRY(check({"filter", 2, 2, Wording::Expected}, args));
    value::IteratorObject* it = QV_TRY(value::new_iterator(BuiltinIterName::Filter, 1));
    Value out = value::iterator_value(it);
    it->function = args.positional[0];
    it->parts.push_back(QV_TRY(make_iterator(args.positional[1])));
    return out;
}

Result<Value> b_zip(const Args& args) {
    // CPython parses the keywords alone, as a call of no positional arguments.
    static constexpr Signature KEYWORDS{"zip", "*, strict=False", Wording::Keywords};
    const auto [given_strict] = QV_TRY(bind<1>(KEYWORDS, Args{{}, args.keywords}));
    const bool strict = given_strict && QV_TRY(truthy(*given_strict));
    const std::size_t n = args.positional.size();
    value::IteratorObject* it = QV_TRY(value::new_iterator(BuiltinIterName::Zip, n));
    Value out = value::iterator_value(it);
    it->strict = strict;
    for (const Value& v : args.positional) it->parts.push_back(QV_TRY(make_iterator(v)));
    return out;
}

Result<Value> b_enumerate(const Args& args) {
    const Bound<2> a = QV_TRY(enumerate_args(args));
    Value start = a[1] ? QV_TRY(count_start(*a[1])) : Value::from_int(0);
    value::IteratorObject* it = QV_TRY(value::new_iterator(BuiltinIterName::Enumerate, 1));
    Value out = value::iterator_value(it);
    it->function = std::move(start);
    it->parts.push_back(QV_TRY(make_iterator(*a[0])));
    return out;
}

Result<Value> b_reversed(const Args& args) {
    QV_TRY(check({"reversed", 1, 1, Wording::Expected}, args));
    const Value& v = args.positional[0];
    if (v.is(Kind::Instance)) return protocol::user_reversed(v);
    // An enum class runs backwards over its members; another class asks its metaclass.
    if (v.is(Kind::Class) && v.as<value::ClassObject>()->enum_kind) {
        if (auto it =
                QV_TRY(builtins::builtin_reverse_iterator(QV_TRY(classes::class_iteration(v)))))
            return std::move(*it);
    }
    if (v.is(Kind::Class) && protocol::has_user_methods(v)) return protocol::user_reversed(v);
    if (auto it = QV_TRY(builtins::builtin_reverse_iterator(v))) return std::move(*it);
    return raise_error(Exc::TypeError, fill("'{}' object is not reversible", type_name(v)));
}

} // namespace quorvane::eval::functions
