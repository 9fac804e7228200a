#include "eval/functions/methods/method_args.hpp"

#include <limits>

#include "numeric/bigint.hpp"
#include "objects/exception_value.hpp"
#include "runtime/memory.hpp"
#include "runtime/symbol.hpp"
#include "text/fill.hpp"
#include "text/value_text.hpp"
#include "types/types.hpp"

namespace quorvane::eval::functions::methods {

using value::raise_error;

namespace {

std::string_view bare(std::string_view qualname) {
    auto dot = qualname.rfind('.');
    return dot == std::string_view::npos ? qualname : qualname.substr(dot + 1);
}

const char* plural(std::size_t n) {
    return n == 1 ? "" : "s";
}

Result<void> no_keywords(std::string_view qualname, Args args) {
    if (args.keywords.empty()) return {};
    return raise_error(Exc::TypeError, fill("{}() takes no keyword arguments", qualname));
}

} // namespace

std::string_view symbol_text(Symbol s) {
    if (value::Heap* heap = value::current_heap(); heap && heap->symbols)
        return heap->symbols->text(s);
    return "?";
}

Result<void> no_args(std::string_view qualname, Args args) {
    QV_TRY(no_keywords(qualname, args));
    if (args.positional.empty()) return {};
    return raise_error(Exc::TypeError, fill("{}() takes no arguments ({} given)", qualname,
                                            args.positional.size()));
}

Result<const Value*> one_arg(std::string_view qualname, Args args) {
    QV_TRY(no_keywords(qualname, args));
    if (args.positional.size() == 1) return &args.positional[0];
    return raise_error(Exc::TypeError, fill("{}() takes exactly one argument ({} given)", qualname,
                                            args.positional.size()));
}

Result<void> positional(std::string_view qualname, Args args, std::size_t min, std::size_t max) {
    QV_TRY(no_keywords(qualname, args));
    std::size_t n = args.positional.size();
    if (n >= min && n <= max) return {};
    std::string_view name = bare(qualname);
    if (min == max)
        return raise_error(Exc::TypeError,
                           fill("{} expected {} argument{}, got {}", name, min, plural(min), n));
    if (n < min)
        return raise_error(Exc::TypeError, fill("{} expected at least {} argument{}, got {}", name,
                                                min, plural(min), n));
    return raise_error(Exc::TypeError, fill("{} expected at most {} argument{}, got {}", name, max,
                                            plural(max), n));
}

Result<void> positional_old(std::string_view qualname, Args args, std::size_t min,
                            std::size_t max) {
    QV_TRY(no_keywords(qualname, args));
    std::size_t n = args.positional.size();
    std::string_view name = bare(qualname);
    if (n < min)
        return raise_error(Exc::TypeError, fill("{}() takes at least {} argument{} ({} given)",
                                                name, min, plural(min), n));
    if (n > max)
        return raise_error(Exc::TypeError, fill("{}() takes at most {} argument{} ({} given)", name,
                                                max, plural(max), n));
    return {};
}

Result<void> bind(std::string_view qualname, Args args, std::initializer_list<Symbol> names,
                  std::size_t required, std::span<const Value*> out) {
    std::string_view name = bare(qualname);
    std::size_t n = args.positional.size();
    // CPython counts keywords with the positional arguments before it looks at their names.
    const std::size_t given = n + args.keywords.size();
    if (given > names.size())
        return raise_error(Exc::TypeError,
                           fill("{}() takes at most {} {}argument{} ({} given)", name, names.size(),
                                n == 0 ? "keyword " : "", plural(names.size()), given));
    for (std::size_t i = 0; i < out.size(); ++i) out[i] = i < n ? &args.positional[i] : nullptr;
    for (const Kwarg& kw : args.keywords) {
        std::size_t i = 0;
        for (Symbol s : names) {
            if (s == kw.name) break;
            ++i;
        }
        if (i == names.size())
            return raise_error(Exc::TypeError, fill("'{}' is an invalid keyword argument for {}()",
                                                    symbol_text(kw.name), name));
        if (out[i])
            return raise_error(Exc::TypeError,
                               fill("argument for {}() given by name ('{}') and position ({})",
                                    name, symbol_text(kw.name), i + 1));
        out[i] = &kw.value;
    }
    std::size_t i = 0;
    for (Symbol s : names) {
        if (i < required && !out[i])
            return raise_error(Exc::TypeError, fill("{}() missing required argument '{}' (pos {})",
                                                    name, symbol_text(s), i + 1));
        ++i;
    }
    return {};
}

Result<void> bind_keywords_only(std::string_view qualname, Args args,
                                std::initializer_list<Symbol> names, std::span<const Value*> out) {
    if (!args.positional.empty())
        return raise_error(Exc::TypeError,
                           fill("{}() takes no positional arguments", bare(qualname)));
    return bind(qualname, args, names, 0, out);
}

std::string_view argument_type_name(const Value& v) {
    return v.is_none() ? "None" : value::type_name(v);
}

Result<std::int64_t> int_arg(const Value& v, bool clamp) {
    switch (v.kind()) {
    case Kind::Int: return v.int_value();
    case Kind::Bool: return v.bool_value() ? 1 : 0;
    case Kind::BigInt:
        if (clamp)
            return value::bigint_sign(v) < 0 ? std::numeric_limits<std::int64_t>::min()
                                             : std::numeric_limits<std::int64_t>::max();
        return raise_error(Exc::OverflowError, "Python int too large to convert to C ssize_t");
    default:
        if (auto i = QV_TRY(types::index_int(v))) return int_arg(*i, clamp);
        return raise_error(Exc::TypeError, fill("'{}' object cannot be interpreted as an integer",
                                                value::type_name(v)));
    }
}

Result<std::int64_t> c_int_arg(const Value& v) {
    const std::int64_t n = QV_TRY(int_arg(v, true));
    if (n > INT32_MAX || n < INT32_MIN)
        return raise_error(Exc::OverflowError, "Python int too large to convert to C int");
    return n;
}

Result<std::int64_t> slice_position(const Value* v, std::int64_t length, std::int64_t fallback) {
    if (!v || v->is_none()) return fallback;
    std::int64_t i;
    switch (v->kind()) {
    case Kind::Int:
    case Kind::Bool:
    case Kind::BigInt: i = QV_TRY(int_arg(*v, true)); break;
    default:
        if (auto index = QV_TRY(types::index_int(*v))) {
            i = QV_TRY(int_arg(*index, true));
            break;
        }
        return raise_error(Exc::TypeError,
                           "slice indices must be integers or None or have an __index__ method");
    }
    if (i < 0) i = i < -length ? 0 : i + length;
    return i;
}

Result<std::int64_t> index_position(const Value* v, std::int64_t length, std::int64_t fallback) {
    if (v && !v->is(Kind::Int) && !v->is(Kind::Bool) && !v->is(Kind::BigInt))
        return raise_error(Exc::TypeError,
                           "slice indices must be integers or have an __index__ method");
    return slice_position(v, length, fallback);
}

} // namespace quorvane::eval::functions::methods
