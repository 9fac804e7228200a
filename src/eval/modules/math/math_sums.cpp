// math.fsum (exact partial sums, rounded once), math.prod, and the Euclidean norms of hypot and
// dist, computed as CPython computes them so that results agree to the last bit.
#include <cfloat>
#include <cmath>
#include <vector>

#include "eval/api/core.hpp"
#include "eval/iterate.hpp"
#include "eval/modules/math/math_support.hpp"

namespace quorvane::eval::modules::math {

namespace {

// A sum of two floats and its rounding error, |a| >= |b|.
struct DoubleLength {
    double hi, lo;
};

DoubleLength fast_sum(double a, double b) {
    const double x = a + b;
    return {x, (a - x) + b};
}

DoubleLength exact_product(double x, double y) {
    const double z = x * y;
    return {z, std::fma(x, y, -z)};
}

// The norm of coordinates already made non-negative, with their largest `max`: scaled to the
// largest power of two so that the squares neither overflow nor underflow, summed with their
// rounding errors, and corrected once after the square root.
double vector_norm(std::vector<double>& vec, double max, bool found_nan) {
    if (std::isinf(max)) return max;
    if (found_nan) return NAN;
    if (max == 0.0 || vec.size() <= 1) return max;
    int max_e;
    std::frexp(max, &max_e);
    if (max_e < -1023) {
        // ldexp(1.0, -max_e) would overflow: subnormals are made normal first.
        for (double& x : vec) x /= DBL_MIN;
        return DBL_MIN * vector_norm(vec, max / DBL_MIN, found_nan);
    }
    const double scale = std::ldexp(1.0, -max_e);
    double csum = 1.0, frac1 = 0.0, frac2 = 0.0;
    for (double x : vec) {
        x *= scale;
        const DoubleLength pr = exact_product(x, x);
        const DoubleLength sm = fast_sum(csum, pr.hi);
        csum = sm.hi;
        frac1 += pr.lo;
        frac2 += sm.lo;
    }
    double h = std::sqrt(csum - 1.0 + (frac1 + frac2));
    const DoubleLength pr = exact_product(-h, h);
    const DoubleLength sm = fast_sum(csum, pr.hi);
    csum = sm.hi;
    frac1 += pr.lo;
    frac2 += sm.lo;
    const double x = csum - 1.0 + (frac1 + frac2);
    h += x / (2.0 * h);
    return h / scale;
}

struct Coordinates {
    std::vector<double> values;
    double max = 0.0;
    bool found_nan = false;

    void add(double x) {
        x = std::fabs(x);
        values.push_back(x);
        found_nan = found_nan || std::isnan(x);
        if (x > max) max = x;
    }
};

} // namespace

Result<Value> math_hypot(const Args& args) {
    QV_TRY(check(Signature::any_positional("math.hypot"), args));
    Coordinates c;
    for (const Value& v : args.positional) c.add(QV_TRY(float_arg(v)));
    return Value::from_float(vector_norm(c.values, c.max, c.found_nan));
}

Result<Value> math_dist(const Args& args) {
    QV_TRY(check({"math.dist", 2, 2, Wording::Expected}, args));
    const std::vector<Value> p = QV_TRY(collect(args.positional[0]));
    const std::vector<Value> q = QV_TRY(collect(args.positional[1]));
    if (p.size() != q.size())
        return value::raise_error(Exc::ValueError,
                                  "both points must have the same number of dimensions");
    Coordinates c;
    for (std::size_t i = 0; i < p.size(); ++i) {
        const double px = QV_TRY(float_arg(p[i]));
        const double qx = QV_TRY(float_arg(q[i]));
        c.add(px - qx);
    }
    return Value::from_float(vector_norm(c.values, c.max, c.found_nan));
}

// fsum: Shewchuk's exact partials; the top partials are added until the sum becomes inexact,
// and a half-way case is settled by the sign of the next partial.
Result<Value> math_fsum(const Args& args) {
    QV_TRY(check({"math.fsum", 1, 1, Wording::Exact}, args));
    std::vector<double> p;
    double special_sum = 0.0, inf_sum = 0.0;
    // Summed as the walk gives the items, so a long iterable is never held whole.
    QV_TRY(each_walked(args.positional[0], [&](const Value& item) -> Result<bool> {
        double x = QV_TRY(float_arg(item));
        const double xsave = x;
        std::size_t i = 0;
        for (double y : p) {
            if (std::fabs(x) < std::fabs(y)) std::swap(x, y);
            const double hi = x + y;
            const double lo = y - (hi - x);
            if (lo != 0.0) p[i++] = lo;
            x = hi;
        }
        p.resize(i);
        if (x != 0.0) {
            if (!std::isfinite(x)) {
                // A non-finite x comes from an overflow or from a NaN or infinity summand.
                if (std::isfinite(xsave))
                    return value::raise_error(Exc::OverflowError, "intermediate overflow in fsum");
                if (std::isinf(xsave)) inf_sum += xsave;
                special_sum += xsave;
                p.clear();
            } else {
                p.push_back(x);
            }
        }
        return true;
    }));
    if (special_sum != 0.0) {
        if (std::isnan(inf_sum)) return value::raise_error(Exc::ValueError, "-inf + inf in fsum");
        return Value::from_float(special_sum);
    }
    double hi = 0.0;
    std::size_t n = p.size();
    if (n > 0) {
        double lo = 0.0;
        hi = p[--n];
        while (n > 0) {
            const double x = hi;
            const double y = p[--n];
            hi = x + y;
            lo = y - (hi - x);
            if (lo != 0.0) break;
        }
        // Half-even rounding across partials: sum([1e-16, 1, 1e16]) rounds up to ...02.
        if (n > 0 && ((lo < 0.0 && p[n - 1] < 0.0) || (lo > 0.0 && p[n - 1] > 0.0))) {
            const double y = lo * 2.0;
            const double x = hi + y;
            if (y == x - hi) hi = x;
        }
    }
    return Value::from_float(hi);
}

// prod(iterable, *, start=1): the product by the * operator, left to right.
Result<Value> math_prod(const Args& args) {
    static constexpr Signature PROD{"math.prod", "iterable, /, *, start=1", Wording::Keywords};
    const auto [iterable, start] = QV_TRY(bind<2>(PROD, args));
    Value acc = start ? *start : Value::from_int(1);
    QV_TRY(each_walked(*iterable, [&](const Value& item) -> Result<bool> {
        acc = QV_TRY(binary_op(ast::Operator::Mult, acc, item));
        return true;
    }));
    return acc;
}

} // namespace quorvane::eval::modules::math
