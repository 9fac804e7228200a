// statistics: mean (summed exactly, as CPython's _sum does, and given back in the type of the
// data), fmean, the medians and the modes. Decimal data and the spread functions (stdev,
// variance) are not offered yet.
#include <algorithm>

#include "eval/builtin_bases.hpp"
#include "eval/eval.hpp"
#include "eval/exception_types.hpp"
#include "eval/functions/builtins_support.hpp"
#include "eval/iterate.hpp"
#include "eval/modules/modules.hpp"
#include "eval/operators.hpp"
#include "objects/dict_body.hpp"
#include "objects/exception_value.hpp"
#include "objects/list_body.hpp"
#include "objects/records.hpp"
#include "objects/value_convert.hpp"
#include "runtime/state.hpp"
#include "text/fill.hpp"
#include "text/value_text.hpp"
#include "types/fraction_arith.hpp"
#include "types/types.hpp"

namespace quorvane::eval::modules {

namespace {

EvalError statistics_error(std::string message) {
    return value::raise_new(Exc::StatisticsError, std::move(message));
}

Result<std::vector<Value>> data_arg(std::string_view name, Args args) {
    QV_TRY(functions::exactly_one(name, args));
    return collect(args.positional[0]);
}

enum class DataType : std::uint8_t { Int, Fraction, Float };

// The exact sum of the data as a Fraction, and the type the result is given back in.
Result<std::pair<Value, DataType>> exact_sum(const std::vector<Value>& data) {
    DataType type = DataType::Int;
    Value total = QV_TRY(fraction::fraction_from_pair(Value::from_int(0), Value::from_int(1)));
    for (const Value& item : data) {
        const Value& x = without_body(item);
        switch (x.kind()) {
        case Kind::Bool:
        case Kind::Int:
        case Kind::BigInt: break;
        case Kind::Fraction: type = std::max(type, DataType::Fraction); break;
        case Kind::Float: type = DataType::Float; break;
        case Kind::Decimal: return fail(not_supported("statistics of Decimal data"));
        default:
            return value::raise_error(
                Exc::TypeError,
                fill("can't convert type '{}' to numerator/denominator", value::type_name(x)));
        }
        total = QV_TRY(fraction::fraction_binary(types::ArithOp::Add, total,
                                                 QV_TRY(fraction::fraction_from_value(x)),
                                                 state::current().limits.max_int_bits));
    }
    return std::pair{std::move(total), type};
}

Result<Value> mean(Args args) {
    const std::vector<Value> data = QV_TRY(data_arg("mean", args));
    if (data.empty()) return fail(statistics_error("mean requires at least one data point"));
    auto [total, type] = QV_TRY(exact_sum(data));
    const Value n = Value::from_int(static_cast<std::int64_t>(data.size()));
    const Value m = QV_TRY(fraction::fraction_binary(types::ArithOp::TrueDiv, total, n,
                                                     state::current().limits.max_int_bits));
    const auto* f = m.as<value::FractionObject>();
    const bool whole = f->denominator.is(Kind::Int) && f->denominator.int_value() == 1;
    if (type == DataType::Fraction) return m;
    if (type == DataType::Int && whole) return f->numerator;
    return Value::from_float(*value::as_float(m));
}

Result<Value> fmean(Args args) {
    const std::vector<Value> data = QV_TRY(data_arg("fmean", args));
    if (data.empty()) return fail(statistics_error("fmean requires at least one data point"));
    auto [total, type] = QV_TRY(exact_sum(data));
    const Value n = Value::from_int(static_cast<std::int64_t>(data.size()));
    return Value::from_float(*value::as_float(QV_TRY(fraction::fraction_binary(
        types::ArithOp::TrueDiv, total, n, state::current().limits.max_int_bits))));
}

enum class Median : std::uint8_t { Middle, Low, High };

template <Median M>
Result<Value> median(Args args) {
    static constexpr std::string_view NAMES[] = {"median", "median_low", "median_high"};
    std::vector<Value> data = QV_TRY(data_arg(NAMES[static_cast<int>(M)], args));
    if (data.empty()) return fail(statistics_error("no median for empty data"));
    QV_TRY(types::sort_values(data, Value(), false));
    const std::size_t n = data.size();
    if (n % 2 == 1) return data[n / 2];
    if (M == Median::Low) return data[n / 2 - 1];
    if (M == Median::High) return data[n / 2];
    const Value sum = QV_TRY(binary_op(ast::Operator::Add, data[n / 2 - 1], data[n / 2]));
    return binary_op(ast::Operator::Div, sum, Value::from_int(2));
}

// The values and their counts in first-seen order.
Result<std::vector<std::pair<Value, std::int64_t>>> counts(const std::vector<Value>& data) {
    Value seen = QV_TRY(value::make_dict());
    value::DictBody& d = *value::dict_body(seen);
    for (const Value& x : data) {
        value::DictEntry* e = QV_TRY(value::dict_find(d, x));
        QV_TRY(value::dict_set(d, x, Value::from_int(e ? e->value.int_value() + 1 : 1)));
    }
    std::vector<std::pair<Value, std::int64_t>> out;
    std::size_t pos = 0;
    const value::DictEntry* e;
    while (value::dict_next(d, pos, e)) out.emplace_back(e->key, e->value.int_value());
    return out;
}

Result<Value> mode(Args args) {
    const std::vector<Value> data = QV_TRY(data_arg("mode", args));
    if (data.empty()) return fail(statistics_error("no mode for empty data"));
    const auto c = QV_TRY(counts(data));
    const auto* best = &c[0];
    for (const auto& entry : c) {
        if (entry.second > best->second) best = &entry;
    }
    return best->first;
}

Result<Value> multimode(Args args) {
    const std::vector<Value> data = QV_TRY(data_arg("multimode", args));
    const auto c = QV_TRY(counts(data));
    std::int64_t top = 0;
    for (const auto& entry : c) top = std::max(top, entry.second);
    std::vector<Value> out;
    for (const auto& [v, n] : c) {
        if (n == top) out.push_back(v);
    }
    return value::make_list(std::move(out));
}

Result<std::optional<Value>> statistics_constant(std::string_view name) {
    if (name == "StatisticsError") return exc_type_value(Exc::StatisticsError);
    return std::nullopt;
}

constexpr Function STATISTICS_FUNCTIONS[] = {
    {{"statistics", "mean"}, mean},
    {{"statistics", "fmean"}, fmean},
    {{"statistics", "median"}, median<Median::Middle>},
    {{"statistics", "median_low"}, median<Median::Low>},
    {{"statistics", "median_high"}, median<Median::High>},
    {{"statistics", "mode"}, mode},
    {{"statistics", "multimode"}, multimode},
};

} // namespace

const Module STATISTICS_MODULE{"statistics", STATISTICS_FUNCTIONS, statistics_constant};

} // namespace quorvane::eval::modules
