// The numeric builtins (abs, round, pow, divmod) and the reductions over iterables (sum, min,
// max, sorted, any, all).
#include <array>
#include <cmath>

#include "eval/api/core.hpp"
#include "eval/builtins/item_loop.hpp"
#include "eval/classes/builtin_bases.hpp"
#include "eval/functions/builtins_support.hpp"
#include "eval/iterate.hpp"
#include "eval/protocol/protocol.hpp"
#include "numeric/bigint.hpp"
#include "numeric/decimal_arith.hpp"
#include "objects/datetime_value.hpp"
#include "objects/list_body.hpp"
#include "objects/number_objects.hpp"
#include "objects/set_body.hpp"
#include "objects/str_object.hpp"
#include "objects/tuple.hpp"
#include "runtime/symbol_names.hpp"
#include "types/types.hpp"

namespace quorvane::eval::functions {

using value::raise_error;
using value::type_name;

namespace {

bool is_real_number(const Value& v) {
    switch (v.kind()) {
    case Kind::Bool:
    case Kind::Int:
    case Kind::BigInt:
    case Kind::Float:
    case Kind::Fraction:
    case Kind::Decimal: return true;
    default: return false;
    }
}

Result<bool> less(const Value& a, const Value& b) {
    return truthy(QV_TRY(compare_op(ast::CmpOp::Lt, a, b)));
}

Result<bool> greater(const Value& a, const Value& b) {
    return truthy(QV_TRY(compare_op(ast::CmpOp::Gt, a, b)));
}

// The best int of a list, tuple or set whose items are all ints, and their count; false for
// an empty one, any other iterable or an item of another kind.
bool best_int(const Value& iterable, bool is_max, std::int64_t& best, std::size_t& count) {
    auto consider = [&](const Value& item) {
        if (!item.is(Kind::Int)) return false;
        const std::int64_t v = item.int_value();
        if (count++ == 0 || (is_max ? v > best : v < best)) best = v;
        return true;
    };
    switch (iterable.kind()) {
    case Kind::List:
        for (const Value& item : value::list_body(iterable)->items)
            if (!consider(item)) return false;
        break;
    case Kind::Tuple:
        for (const Value& item : value::tuple_items(iterable))
            if (!consider(item)) return false;
        break;
    case Kind::Set:
    case Kind::Frozenset: {
        const value::SetBody& body = *value::set_body(iterable);
        std::size_t pos = 0;
        const Value* item;
        while (value::set_next(body, pos, item))
            if (!consider(*item)) return false;
        break;
    }
    default: return false;
    }
    return count != 0;
}

// min() or max() of one list, tuple or set of ints, without a key: the best int, its items
// charged as the item loop charges them, one operation each (at once where no check point
// falls among them); none, having charged nothing, for any other iterable.
Result<std::optional<Value>> extreme_int(const Value& iterable, bool is_max) {
    std::int64_t best = 0;
    std::size_t count = 0;
    if (!best_int(iterable, is_max, best, count)) return std::nullopt;
    if (state::InterpreterState* const s = state::current_or_null()) {
        if (s->ops + count < s->ops_check_at) [[likely]] {
            s->ops += count;
        } else {
            for (std::size_t i = 0; i < count; ++i) QV_TRY(s->increment_ops());
        }
    }
    return Value::from_int(best);
}

Result<Value> min_max(const Args& args, bool is_max) {
    if (args.positional.size() == 2 && args.keywords.empty()) {
        // Two ints or two floats: the first unless the second is strictly better, as the loop
        // below decides.
        const Value& a = args.positional[0];
        const Value& b = args.positional[1];
        if (a.is(Kind::Int) && b.is(Kind::Int)) {
            const bool second =
                is_max ? b.int_value() > a.int_value() : b.int_value() < a.int_value();
            return second ? b : a;
        }
        if (a.is(Kind::Float) && b.is(Kind::Float)) {
            const bool second =
                is_max ? b.float_value() > a.float_value() : b.float_value() < a.float_value();
            return second ? b : a;
        }
    }
    if (args.positional.size() == 1 && args.keywords.empty()) {
        if (std::optional<Value> best = QV_TRY(extreme_int(args.positional[0], is_max)))
            return *best;
    }
    const std::string_view fn = is_max ? "max" : "min";
    // The positional count is checked first, then the keywords alone.
    QV_TRY(check({fn, 1, -1, Wording::Expected}, Args{args.positional, {}}));
    static constexpr Signature KEYWORDS{"max", "*, key=None, default=", Wording::Keywords};
    const auto [given_key, fallback] =
        QV_TRY(bind<2>(KEYWORDS.renamed(fn), Args{{}, args.keywords}));
    Value key = given_key ? *given_key : Value();
    if (args.positional.size() > 1 && fallback)
        return raise_error(Exc::TypeError,
                           fill("Cannot specify a default for {}() with multiple positional "
                                "arguments",
                                fn));
    // One iterable is walked item by item, as CPython does, so it is never held whole. Without
    // a key, a best int or float is held as a number (`held` is its kind) while items of its
    // kind come, and strs compare in place.
    Value best, best_key;
    bool found = false;
    Kind held = Kind::None;
    std::int64_t best_int = 0;
    double best_float = 0;
    auto settle = [&] {
        if (held == Kind::Int) best_key = best = Value::from_int(best_int);
        if (held == Kind::Float) best_key = best = Value::from_float(best_float);
        held = Kind::None;
    };
    // Any item but one more of the held kind, out of the loop's way.
    auto consider_other = [&](const Value& item) __attribute__((noinline))->Result<bool> {
        settle();
        if (!found) {
            best = item;
            best_key = key.is_none() ? item : QV_TRY(call_value(key, Args{{&item, 1}, {}}));
            found = true;
        } else if (key.is_none() && item.is(Kind::String) && best.is(Kind::String)) {
            const std::string_view x = value::str_view(item), y = value::str_view(best);
            const int c = value::text_order(x, y);
            if (value::long_texts(x.size(), y.size())) QV_TRY(value::charge_work(0));
            if (is_max ? c > 0 : c < 0) best_key = best = item;
        } else {
            Value item_key = key.is_none() ? item : QV_TRY(call_value(key, Args{{&item, 1}, {}}));
            if (is_max ? QV_TRY(greater(item_key, best_key)) : QV_TRY(less(item_key, best_key))) {
                best = item;
                best_key = std::move(item_key);
            }
        }
        if (key.is_none() && (best.is(Kind::Int) || best.is(Kind::Float))) {
            held = best.kind();
            best_int = best.is(Kind::Int) ? best.int_value() : 0;
            best_float = best.is(Kind::Float) ? best.float_value() : 0;
        }
        return true;
    };
    auto consider = [&](const Value& item) __attribute__((always_inline))->Result<bool> {
        if (held == Kind::Int && item.is(Kind::Int)) {
            const std::int64_t v = item.int_value();
            if (is_max ? v > best_int : v < best_int) best_int = v;
            return true;
        }
        if (held == Kind::Float && item.is(Kind::Float)) {
            const double v = item.float_value();
            if (is_max ? v > best_float : v < best_float) best_float = v;
            return true;
        }
        return consider_other(item);
    };
    if (args.positional.size() == 1) {
        QV_TRY(builtins::each_item(args.positional[0], consider));
    } else {
        for (const Value& item : args.positional) QV_TRY(consider(item));
    }
    settle();
    if (found) return best;
    if (fallback) return *fallback;
    return raise_error(Exc::ValueError, fill("{}() arg is an empty sequence", fn));
}

Result<Value> any_all(const Args& args, bool want) {
    QV_TRY(check({want ? "all" : "any", 1, 1, Wording::Exact}, args));
    const bool every =
        QV_TRY(builtins::each_item(args.positional[0], [&](const Value& item) -> Result<bool> {
            switch (item.kind()) {
            case Kind::Int: return (item.int_value() != 0) == want;
            case Kind::Bool: return item.bool_value() == want;
            case Kind::Float: return (item.float_value() != 0.0) == want;
            default: return QV_TRY(truthy(item)) == want;
            }
        }));
    return Value::from_bool(every ? want : !want);
}

} // namespace

Result<Value> b_abs(const Args& args) {
    QV_TRY(check({"abs", 1, 1, Wording::Exact}, args));
    const Value& v = args.positional[0];
    switch (v.kind()) {
    case Kind::Float: return Value::from_float(std::fabs(v.float_value()));
    case Kind::Int:
        // The one int whose negation leaves the inline range goes the general way.
        if (const std::int64_t i = v.int_value(); i != INT64_MIN)
            return Value::from_int(i < 0 ? -i : i);
        break;
    case Kind::Complex: {
        const auto* c = v.as<value::ComplexObject>();
        const double r = std::hypot(c->real, c->imag);
        if (std::isinf(r) && std::isfinite(c->real) && std::isfinite(c->imag))
            return raise_error(Exc::OverflowError, "absolute value too large");
        return Value::from_float(r);
    }
    case Kind::Bool: return Value::from_int(v.bool_value());
    // A quiet NaN keeps its payload; comparing it with 0 would signal.
    case Kind::Decimal: return decimal::decimal_abs(v, decimal::current_context());
    case Kind::TimeDelta:
        return unary_op(
            value::timedelta_us(v) < 0 ? ast::UnaryOpKind::USub : ast::UnaryOpKind::UAdd, v);
    default: break;
    }
    if (auto r = QV_TRY(protocol::call_unary_dunder(v, SYM___abs__))) return std::move(*r);
    // A body abs() refuses leaves the refusal naming the instance's class.
    if (const Value* body = classes::builtin_body(v);
        body && (is_real_number(*body) || body->is(Kind::Complex) || body->is(Kind::TimeDelta)))
        return b_abs(Args{std::span<const Value>(body, 1), {}});
    if (!is_real_number(v))
        return raise_error(Exc::TypeError, fill("bad operand type for abs(): '{}'", type_name(v)));
    if (QV_TRY(less(v, Value::from_int(0)))) return unary_op(ast::UnaryOpKind::USub, v);
    return unary_op(ast::UnaryOpKind::UAdd, v);
}

Result<Value> b_round(const Args& args) {
    static constexpr Signature ROUND{"round", "number, ndigits=None", Wording::Keywords};
    const Bound<2> a = QV_TRY(bind<2>(ROUND, args));
    if (auto r =
            QV_TRY(protocol::user_round(*a[0], a[1] ? std::optional<Value>(*a[1]) : std::nullopt)))
        return std::move(*r);
    // An int subclass's count is its int, as CPython reads any int without __index__.
    const Value* count = a[1] ? &classes::without_body(*a[1]) : nullptr;
    if (count && !count->is_none() && !count->is(Kind::Int) && !count->is(Kind::BigInt) &&
        !count->is(Kind::Bool)) {
        // Decimal's __round__ takes ints only; Fraction's computes 10 ** abs(ndigits).
        if (a[0]->is(Kind::Decimal))
            return raise_error(Exc::TypeError, "optional arg must be an integer");
        if (a[0]->is(Kind::Fraction))
            return call_method(*a[0], SYM___round__, Args{std::span<const Value>(&*a[1], 1), {}});
    }
    std::optional<std::int64_t> ndigits;
    if (count && count->is(Kind::BigInt)) {
        // Decimal reads the count as a C ssize_t.
        if (a[0]->is(Kind::Decimal))
            return raise_error(Exc::OverflowError, "Python int too large to convert to C ssize_t");
        // Digits beyond any 64-bit count round as the largest one does.
        ndigits = value::bigint_sign(*count) < 0 ? INT64_MIN : INT64_MAX;
    } else if (count && !count->is_none()) {
        ndigits = QV_TRY(index_arg(*a[1], true));
    }
    Value r = QV_TRY(types::round_number(*a[0], ndigits));
    if (r.is(Kind::NotImplemented))
        return raise_error(Exc::TypeError,
                           fill("type {} doesn't define __round__ method", type_name(*a[0])));
    return r;
}

Result<Value> b_pow(const Args& args) {
    static constexpr Signature POW{"pow", "base, exp, mod=None", Wording::Keywords};
    const Bound<3> a = QV_TRY(bind<3>(POW, args));
    if (!a[2] || a[2]->is_none()) return binary_op(ast::Operator::Pow, *a[0], *a[1]);
    if (a[0]->is(Kind::Instance) || a[1]->is(Kind::Instance) || a[2]->is(Kind::Instance))
        return protocol::user_pow_mod(*a[0], *a[1], *a[2]);
    return types::pow_mod(*a[0], *a[1], *a[2]);
}

Result<Value> b_divmod(const Args& args) {
    QV_TRY(check({"divmod", 2, 2, Wording::Expected}, args));
    const Value& a = args.positional[0];
    const Value& b = args.positional[1];
    if (a.is(Kind::Instance) || b.is(Kind::Instance)) return protocol::user_divmod(a, b);
    if (a.is(Kind::TimeDelta) && b.is(Kind::TimeDelta))
        return value::make_tuple({QV_TRY(binary_op(ast::Operator::FloorDiv, a, b)),
                                  QV_TRY(binary_op(ast::Operator::Mod, a, b))});
    if (!is_real_number(a) || !is_real_number(b)) {
        // Fraction's fallback with a complex operand divides two complex numbers.
        const bool as_complex = (a.is(Kind::Fraction) && b.is(Kind::Complex)) ||
                                (a.is(Kind::Complex) && b.is(Kind::Fraction));
        return raise_error(Exc::TypeError,
                           fill("unsupported operand type(s) for divmod(): '{}' and '{}'",
                                as_complex ? "complex" : type_name(a),
                                as_complex ? "complex" : type_name(b)));
    }
    // A Fraction with a float divides as floats; Decimals and other Fractions as themselves.
    const bool with_float = a.is(Kind::Float) || b.is(Kind::Float);
    const bool exact_kinds = a.is(Kind::Decimal) || b.is(Kind::Decimal) ||
                             (!with_float && (a.is(Kind::Fraction) || b.is(Kind::Fraction)));
    if (!exact_kinds && with_float) {
        // The int side converts first, as CPython's float divmod does.
        for (const Value* v : {&a, &b}) {
            if (v->is(Kind::BigInt) && std::isinf(value::bigint_to_double(*v)))
                return raise_error(Exc::OverflowError, "int too large to convert to float");
        }
        const bool zero = b.is(Kind::Float) ? b.float_value() == 0.0 : !QV_TRY(truthy(b));
        if (zero) return raise_error(Exc::ZeroDivisionError, "float divmod()");
    }
    if (a.is(Kind::Decimal) || b.is(Kind::Decimal)) QV_TRY(decimal::decimal_divmod_signals(a, b));
    auto q = binary_op(ast::Operator::FloorDiv, a, b);
    // Kinds whose // declines (a Decimal with a float or a Fraction) name divmod().
    if (!q) {
        if (exact_kinds && protocol::is_raised(q.error(), Exc::TypeError))
            return raise_error(Exc::TypeError,
                               fill("unsupported operand type(s) for divmod(): '{}' and '{}'",
                                    type_name(a), type_name(b)));
        return std::unexpected(std::move(q).error());
    }
    Value r = QV_TRY(binary_op(ast::Operator::Mod, a, b));
    return value::make_tuple({std::move(*q), std::move(r)});
}

Result<Value> b_sum(const Args& args) {
    static constexpr Signature SUM{"sum", "iterable, /, start=0", Wording::Keywords};
    const auto [iterable, start] = QV_TRY(bind<2>(SUM, args));
    Value total = start ? *start : Value::from_int(0);
    switch (total.kind()) {
    case Kind::String:
        return raise_error(Exc::TypeError, "sum() can't sum strings [use ''.join(seq) instead]");
    case Kind::Bytes:
        return raise_error(Exc::TypeError, "sum() can't sum bytes [use b''.join(seq) instead]");
    case Kind::ByteArray:
        return raise_error(Exc::TypeError, "sum() can't sum bytearray [use b''.join(seq) instead]");
    default: break;
    }
    // Ints and floats add as numbers while the total keeps their kind (`held`), as `+` adds
    // them; the total becomes a value again when an item of another kind comes.
    Kind held = Kind::None;
    std::int64_t int_total = 0;
    double float_total = 0;
    auto hold = [&] {
        held = total.is(Kind::Int) || total.is(Kind::Float) ? total.kind() : Kind::None;
        int_total = total.is(Kind::Int) ? total.int_value() : 0;
        float_total = total.is(Kind::Float) ? total.float_value() : 0;
    };
    auto settle = [&] {
        if (held == Kind::Int) total = Value::from_int(int_total);
        if (held == Kind::Float) total = Value::from_float(float_total);
    };
    hold();
    // Any item that does not add to the held number, out of the loop's way.
    auto add_other = [&](const Value& item) __attribute__((noinline))->Result<bool> {
        settle();
        total = QV_TRY(binary_op(ast::Operator::Add, total, item));
        hold();
        return true;
    };
    QV_TRY(builtins::each_item(
        *iterable, [&](const Value& item) __attribute__((always_inline))->Result<bool> {
            if (held == Kind::Int && item.is(Kind::Int)) {
                std::int64_t sum;
                if (!__builtin_add_overflow(int_total, item.int_value(), &sum)) {
                    int_total = sum;
                    return true;
                }
            } else if (held == Kind::Float && item.is(Kind::Float)) {
                float_total += item.float_value();
                return true;
            }
            return add_other(item);
        }));
    settle();
    return total;
}

Result<Value> b_min(const Args& args) {
    return min_max(args, false);
}

Result<Value> b_max(const Args& args) {
    return min_max(args, true);
}

Result<Value> b_sorted(const Args& args) {
    // The iterable is counted here and walked into the new list before the keywords, which
    // are list.sort's, are read.
    QV_TRY(check({"sorted", 1, 1, Wording::Expected}, Args{args.positional, {}}));
    std::vector<Value> items = QV_TRY(collect(args.positional[0]));
    static constexpr Signature SORT{"list.sort", "*, key=None, reverse=False", Wording::Keywords};
    const auto [given_key, given_reverse] = QV_TRY(bind<2>(SORT, Args{{}, args.keywords}));
    const Value key = given_key ? *given_key : Value();
    const bool reverse = given_reverse && QV_TRY(index_arg(*given_reverse, true)) != 0;
    QV_TRY(types::sort_values(items, key, reverse));
    return value::make_list(std::move(items));
}

Result<Value> b_any(const Args& args) {
    return any_all(args, false);
}

Result<Value> b_all(const Args& args) {
    return any_all(args, true);
}

} // namespace quorvane::eval::functions
