// statistics, written in the sandboxed language as CPython's module computes: sums are exact
// (every value as a numerator/denominator pair, added as Fractions) and results come back in
// the type of the data (int, Fraction, float or Decimal), so means, variances and standard
// deviations agree with CPython to the last digit. The module runs its source once per
// interpreter, on first use, and the functions are taken from the table it defines.
#include <cmath>

#include "eval/exceptions/exception_types.hpp"
#include "eval/functions/builtins.hpp"
#include "eval/functions/call.hpp"
#include "eval/modules/library/library_source.hpp"
#include "eval/modules/modules.hpp"
#include "eval/operators.hpp"
#include "numeric/bigint_gmp.hpp"
#include "objects/bytes_object.hpp"
#include "objects/dict_body.hpp"
#include "objects/exception_value.hpp"
#include "objects/list_body.hpp"
#include "objects/number_objects.hpp"
#include "objects/str_object.hpp"
#include "objects/tuple.hpp"
#include "runtime/state.hpp"
#include "types/fraction_arith.hpp"

namespace quorvane::eval::modules {

namespace {

// Computes statistics through interpreted functions that lean on one native helper for the heavy
// sums. A call enters through call, which fetches the function of that name with defined and
// passes the arguments on. _sum and _ss then come back to exact_sums through the import of
// _exact_sums, and only data it declines is summed by the interpreted loops. _convert or one of
// the square root functions turns the exact result into the answer. The classes NormalDist and
// LinearRegression have sources of their own, run when statistics_constant is asked for them.
const library::LibrarySource STATISTICS_SOURCE = R"(
from decimal import Decimal
from fractions import Fraction
from itertools import repeat
from bisect import bisect_left, bisect_right
from collections import Counter
import math
from statistics import StatisticsError, _exact_sums


def _exact_ratio(x):
    try:
        return x.as_integer_ratio()
    except AttributeError:
        pass
    except (OverflowError, ValueError):
        return (x, None)
    try:
        return (x.numerator, x.denominator)
    except AttributeError:
        raise TypeError(f"can't convert type '{type(x).__name__}' to numerator/denominator")


def _type(x):
    if isinstance(x, Decimal):
        return Decimal
    if isinstance(x, Fraction):
        return Fraction
    return type(x)


def _coerce(T, S):
    if T is S:
        return T
    if S is int or S is bool:
        return T
    if T is int:
        return S
    if issubclass(S, T):
        return S
    if issubclass(T, S):
        return T
    if issubclass(T, int):
        return S
    if issubclass(S, int):
        return T
    if issubclass(T, Fraction) and issubclass(S, float):
        return S
    if issubclass(T, float) and issubclass(S, Fraction):
        return T
    raise TypeError("don't know how to coerce %s and %s" % (T.__name__, S.__name__))


def _common_type(types):
    T = int
    for S in types:
        T = _coerce(T, S)
    return T


def _sum(data):
    if not isinstance(data, (list, tuple)):
        data = list(data)
    fast = _exact_sums(data)
    if fast is not None:
        types, total, _, count = fast
        return (_common_type(types), total, count)
    # Only data of mixed or unusual types comes here: the lazy itertools are made for it alone.
    from itertools import groupby
    count = 0
    types = []
    partials = {}
    for typ, values in groupby(data, _type):
        if typ not in types:
            types.append(typ)
        for n, d in map(_exact_ratio, values):
            count += 1
            partials[d] = partials.get(d, 0) + n
    if None in partials:
        total = partials[None]
    else:
        total = sum(Fraction(n, d) for d, n in partials.items())
    return (_common_type(types), total, count)


def _ss(data, c=None):
    if c is not None:
        T, ssd, count = _sum((d := x - c) * d for x in data)
        return (T, ssd, c, count)
    if not isinstance(data, (list, tuple)):
        data = list(data)
    fast = _exact_sums(data)
    if fast is not None:
        types, sx, sxx, count = fast
        if not count:
            ssd = c = Fraction(0)
        elif not isinstance(sx, Fraction):
            ssd = c = sx
        else:
            ssd = (count * sxx - sx * sx) / count
            c = sx / count
        return (_common_type(types), ssd, c, count)
    from itertools import groupby
    count = 0
    types = []
    sx_partials = {}
    sxx_partials = {}
    for typ, values in groupby(data, _type):
        if typ not in types:
            types.append(typ)
        for n, d in map(_exact_ratio, values):
            count += 1
            sx_partials[d] = sx_partials.get(d, 0) + n
            sxx_partials[d] = sxx_partials.get(d, 0) + n * n
    if not count:
        ssd = c = Fraction(0)
    elif None in sx_partials:
        ssd = c = sx_partials[None]
    else:
        sx = sum(Fraction(n, d) for d, n in sx_partials.items())
        sxx = sum(Fraction(n, d * d) for d, n in sxx_partials.items())
        ssd = (count * sxx - sx * sx) / count
        c = sx / count
    return (_common_type(types), ssd, c, count)


def _convert(value, T):
    if type(value) is T:
        return value
    if issubclass(T, int) and value.denominator != 1:
        T = float
    try:
        return T(value)
    except TypeError:
        if issubclass(T, Decimal):
            return T(value.numerator) / T(value.denominator)
        raise


def _fail_neg(values, errmsg='negative value'):
    for x in values:
        if x < 0:
            raise StatisticsError(errmsg)
        yield x


def _integer_sqrt_of_frac_rto(n, m):
    a = math.isqrt(n // m)
    return a | (a * a * m != n)


_sqrt_bit_width = 2 * 53 + 3


def _float_sqrt_of_frac(n, m):
    q, r = divmod(n.bit_length() - m.bit_length() - _sqrt_bit_width, 2)
    if q >= 0:
        numerator = _integer_sqrt_of_frac_rto(n, m << 2 * q) << q
        denominator = 1
    else:
        numerator = _integer_sqrt_of_frac_rto(n << -2 * q, m)
        denominator = 1 << -q
    return numerator / denominator


def _decimal_sqrt_of_frac(n, m):
    if n <= 0:
        if not n:
            return Decimal('0.0')
        n, m = -n, -m
    root = (Decimal(n) / Decimal(m)).sqrt()
    nr, dr = root.as_integer_ratio()
    plus = root.next_plus()
    np, dp = plus.as_integer_ratio()
    if 4 * n * (dr * dp) ** 2 > m * (dr * np + dp * nr) ** 2:
        return plus
    minus = root.next_minus()
    nm, dm = minus.as_integer_ratio()
    if 4 * n * (dr * dm) ** 2 < m * (dr * nm + dm * nr) ** 2:
        return minus
    return root


def mean(data):
    T, total, n = _sum(data)
    if n < 1:
        raise StatisticsError('mean requires at least one data point')
    return _convert(total / n, T)


def fmean(data, weights=None):
    try:
        n = len(data)
    except TypeError:
        data = list(data)
        n = len(data)
    if weights is None:
        total = math.fsum(data)
        if not n:
            raise StatisticsError('fmean requires at least one data point')
        return total / n
    try:
        num_weights = len(weights)
    except TypeError:
        weights = list(weights)
        num_weights = len(weights)
    num = math.fsum(x * w for x, w in zip(data, weights))
    if n != num_weights:
        raise StatisticsError('data and weights must be the same length')
    den = math.fsum(weights)
    if not den:
        raise StatisticsError('sum of weights must be non-zero')
    return num / den


def geometric_mean(data):
    try:
        return math.exp(fmean(map(math.log, data)))
    except ValueError:
        raise StatisticsError('geometric mean requires a non-empty dataset '
                              'containing positive numbers') from None


def harmonic_mean(data, weights=None):
    if iter(data) is data:
        data = list(data)
    errmsg = 'harmonic mean does not support negative values'
    n = len(data)
    if n < 1:
        raise StatisticsError('harmonic_mean requires at least one data point')
    elif n == 1 and weights is None:
        x = data[0]
        if isinstance(x, (int, float, Fraction, Decimal)):
            if x < 0:
                raise StatisticsError(errmsg)
            return x
        else:
            raise TypeError('unsupported type')
    if weights is None:
        weights = repeat(1, n)
        sum_weights = n
    else:
        if iter(weights) is weights:
            weights = list(weights)
        if len(weights) != n:
            raise StatisticsError('Number of weights does not match data size')
        _, sum_weights, _ = _sum(w for w in _fail_neg(weights, errmsg))
    try:
        data = _fail_neg(data, errmsg)
        T, total, count = _sum(w / x if w else 0 for w, x in zip(weights, data))
    except ZeroDivisionError:
        return 0
    if total <= 0:
        raise StatisticsError('Weighted sum must be positive')
    return _convert(sum_weights / total, T)


def median(data):
    data = sorted(data)
    n = len(data)
    if n == 0:
        raise StatisticsError("no median for empty data")
    if n % 2 == 1:
        return data[n // 2]
    i = n // 2
    return (data[i - 1] + data[i]) / 2


def median_low(data):
    data = sorted(data)
    n = len(data)
    if n == 0:
        raise StatisticsError("no median for empty data")
    if n % 2 == 1:
        return data[n // 2]
    return data[n // 2 - 1]


def median_high(data):
    data = sorted(data)
    n = len(data)
    if n == 0:
        raise StatisticsError("no median for empty data")
    return data[n // 2]


def median_grouped(data, interval=1.0):
    data = sorted(data)
    n = len(data)
    if not n:
        raise StatisticsError("no median for empty data")
    x = data[n // 2]
    i = bisect_left(data, x)
    j = bisect_right(data, x, lo=i)
    try:
        interval = float(interval)
        x = float(x)
    except ValueError:
        raise TypeError(f'Value cannot be converted to a float')
    L = x - interval / 2.0
    return L + interval * (n / 2 - i) / (j - i)


def mode(data):
    pairs = Counter(iter(data)).most_common(1)
    try:
        return pairs[0][0]
    except IndexError:
        raise StatisticsError('no mode for empty data') from None


def multimode(data):
    counts = Counter(iter(data))
    if not counts:
        return []
    maxcount = max(counts.values())
    return [value for value, count in counts.items() if count == maxcount]


def quantiles(data, *, n=4, method='exclusive'):
    if n < 1:
        raise StatisticsError('n must be at least 1')
    data = sorted(data)
    ld = len(data)
    if ld < 2:
        raise StatisticsError('must have at least two data points')
    if method == 'inclusive':
        m = ld - 1
        result = []
        for i in range(1, n):
            j, delta = divmod(i * m, n)
            result.append((data[j] * (n - delta) + data[j + 1] * delta) / n)
        return result
    if method == 'exclusive':
        m = ld + 1
        result = []
        for i in range(1, n):
            j = i * m // n
            j = 1 if j < 1 else ld - 1 if j > ld - 1 else j
            delta = i * m - j * n
            result.append((data[j - 1] * (n - delta) + data[j] * delta) / n)
        return result
    raise ValueError(f'Unknown method: {method!r}')


def variance(data, xbar=None):
    T, ss, c, n = _ss(data, xbar)
    if n < 2:
        raise StatisticsError('variance requires at least two data points')
    return _convert(ss / (n - 1), T)


def pvariance(data, mu=None):
    T, ss, c, n = _ss(data, mu)
    if n < 1:
        raise StatisticsError('pvariance requires at least one data point')
    return _convert(ss / n, T)


def stdev(data, xbar=None):
    T, ss, c, n = _ss(data, xbar)
    if n < 2:
        raise StatisticsError('stdev requires at least two data points')
    mss = ss / (n - 1)
    if issubclass(T, Decimal):
        return _decimal_sqrt_of_frac(mss.numerator, mss.denominator)
    return _float_sqrt_of_frac(mss.numerator, mss.denominator)


def pstdev(data, mu=None):
    T, ss, c, n = _ss(data, mu)
    if n < 1:
        raise StatisticsError('pstdev requires at least one data point')
    mss = ss / n
    if issubclass(T, Decimal):
        return _decimal_sqrt_of_frac(mss.numerator, mss.denominator)
    return _float_sqrt_of_frac(mss.numerator, mss.denominator)


def _mean_stdev(data):
    T, ss, xbar, n = _ss(data)
    if n < 2:
        raise StatisticsError('stdev requires at least two data points')
    mss = ss / (n - 1)
    try:
        return float(xbar), _float_sqrt_of_frac(mss.numerator, mss.denominator)
    except AttributeError:
        # NaNs and infinities come as floats, without a numerator.
        return float(xbar), float(xbar) / float(ss)


def _paired(x, y, what):
    n = len(x)
    if len(y) != n:
        raise StatisticsError(f'{what} requires that both inputs have same number of data points')
    if n < 2:
        raise StatisticsError(f'{what} requires at least two data points')
    return x, y, n


# The sums of products of the deviations from the means, in floats.
def _deviations(x, y, n):
    xbar = math.fsum(x) / n
    ybar = math.fsum(y) / n
    sxy = math.fsum((xi - xbar) * (yi - ybar) for xi, yi in zip(x, y))
    sxx = math.fsum((xi - xbar) * (xi - xbar) for xi in x)
    syy = math.fsum((yi - ybar) * (yi - ybar) for yi in y)
    return xbar, ybar, sxy, sxx, syy


def covariance(x, y, /):
    x, y, n = _paired(x, y, 'covariance')
    return _deviations(x, y, n)[2] / (n - 1)


def correlation(x, y, /):
    x, y, n = _paired(x, y, 'correlation')
    xbar, ybar, sxy, sxx, syy = _deviations(x, y, n)
    try:
        return sxy / math.sqrt(sxx * syy)
    except ZeroDivisionError:
        raise StatisticsError('at least one of the inputs is constant')


def linear_regression(x, y, /, *, proportional=False):
    x, y, n = _paired(x, y, 'linear regression')
    if proportional:
        sxy = math.fsum(xi * yi for xi, yi in zip(x, y))
        sxx = math.fsum(xi * xi for xi in x)
    else:
        xbar, ybar, sxy, sxx, syy = _deviations(x, y, n)
    try:
        slope = sxy / sxx
    except ZeroDivisionError:
        raise StatisticsError('x is constant')
    intercept = 0.0 if proportional else ybar - slope * xbar
    from statistics import LinearRegression
    return LinearRegression(slope=slope, intercept=intercept)


functions = {
    '_mean_stdev': _mean_stdev,
    'covariance': covariance, 'correlation': correlation,
    'linear_regression': linear_regression,
    'mean': mean, 'fmean': fmean, 'geometric_mean': geometric_mean,
    'harmonic_mean': harmonic_mean, 'median': median, 'median_low': median_low,
    'median_high': median_high, 'median_grouped': median_grouped, 'mode': mode,
    'multimode': multimode, 'quantiles': quantiles, 'variance': variance,
    'pvariance': pvariance, 'stdev': stdev, 'pstdev': pstdev,
}
)";

// A value as an exact rational; false for a NaN or an infinity.
Result<bool> exact_ratio(const Value& x, mpq_t out) {
    // Every kind not named falls to default and is read as a FractionObject, so callers must first
    // narrow the value to the six kinds that exact_sums lets through.
    switch (x.kind()) {
    case Kind::Bool:
    case Kind::Int:
    case Kind::BigInt: {
        value::value_to_mpz(x, mpq_numref(out));
        // The same rational is reused from item to item, so the denominator left by the previous
        // value has to be overwritten: after 0.5 an int 3 would otherwise be read as 3/2.
        mpz_set_ui(mpq_denref(out), 1);
        return true;
    }
    case Kind::Float:
        // These floats have no ratio. False is an ordinary answer, distinct from a failed Result,
        // and out is left as it was.
        if (!std::isfinite(x.float_value())) return false;
        // The conversion is exact and in lowest terms: 0.5 becomes 1/2, while 0.1 becomes the
        // binary fraction the float really holds, not 1/10.
        mpq_set_d(out, x.float_value());
        return true;
    case Kind::Decimal: {
        const auto kind = x.as<value::DecimalObject>()->decimal_kind;
        // Negative zero is finite and counts as 0; the other special kinds are reported like a
        // float NaN or infinity.
        if (kind != value::DecimalKind::Normal && kind != value::DecimalKind::NegZero) return false;
        // Goes through a Fraction, Decimal('0.25') giving 1/4, and the nested call then takes the
        // default branch. f must stay alive until that call has copied its two integers.
        const Value f = QV_TRY(fraction::fraction_from_value(x));
        return exact_ratio(f, out);
    }
    default: {
        const auto* f = x.as<value::FractionObject>();
        // Both parts are copied without mpq_canonicalize, and GMP's rational arithmetic expects
        // canonical operands. The stored pair must therefore be in lowest terms with a positive
        // denominator.
        value::value_to_mpz(f->numerator, mpq_numref(out));
        value::value_to_mpz(f->denominator, mpq_denref(out));
        return true;
    }
    }
}

// type(x), with Decimal and Fraction as the constructors the library code compares with.
Result<Value> type_of(const Value& x) {
    // The library code tests T is S and issubclass(T, Decimal) against what it imported from
    // decimal, so the type is read through the same module member. The result of find_module is
    // used unchecked, which ties this line to the module table.
    if (x.is(Kind::Decimal)) return module_member(module_value(*find_module("decimal")), "Decimal");
    if (x.is(Kind::Fraction))
        return module_member(module_value(*find_module("fractions")), "Fraction");
    // The remaining kinds ask the builtin type. The span covers the single value x and is only
    // borrowed for the call.
    return functions::call_value(functions::builtin_value("type"),
                                 Args{std::span<const Value>(&x, 1), {}});
}

// Copies numerator and denominator out of q, which stays unchanged, and builds the Fraction from
// two language integers. Making either integer may fail, and that failure is passed on.
Result<Value> fraction_of(const mpq_t q) {
    value::Mpz n, d;
    mpz_set(n.z, mpq_numref(q));
    mpz_set(d.z, mpq_denref(q));
    return fraction::fraction_from_pair(QV_TRY(value::int_from_mpz(n.z)),
                                        QV_TRY(value::int_from_mpz(d.z)));
}

// _exact_sums(data): for a list or tuple of ints, floats, Fractions and Decimals, the types in
// first-seen order, the exact sums of the values and of their squares as Fractions, and the
// count; NaNs and infinities make both sums the sum of those values alone. None for other
// data, which the library code then sums itself, item by item.
Result<Value> exact_sums(const Args& args) {
    // None is not an error but the sign for _sum and _ss to use their own loops, so a call of
    // another shape is declined rather than refused.
    if (args.positional.size() != 1) return Value::none();
    const Value& data = args.positional[0];
    // The items are copied, so the loops below work on a fixed sequence of their own. Generators
    // and other iterables do not get this far from the library code, since _sum and _ss turn them
    // into a list first. That also serves variance(data, xbar): _ss hands _sum a generator of
    // squared deviations, so [1, 2, 3, 4] with 2.5 sums 2.25, 0.25, 0.25 and 2.25 to 5, and the
    // variance is 5/3 as a float.
    std::vector<Value> items;
    if (data.is(Kind::List))
        items = value::list_body(data)->items;
    else if (data.is(Kind::Tuple))
        items.assign(value::tuple_items(data).begin(), value::tuple_items(data).end());
    else
        return Value::none();
    // All items are checked before anything is summed, so one unusual value sends the whole data
    // set to the interpreted loops. These add numerators per denominator: 0.5, 0.25 and 1.5 give
    // {2: 4, 4: 1}, which is 2 + 1/4 = 9/4. Only that last step needs Fractions, one for each
    // denominator instead of one for each value.
    for (const Value& x : items) {
        if (!x.is(Kind::Bool) && !x.is(Kind::Int) && !x.is(Kind::BigInt) && !x.is(Kind::Float) &&
            !x.is(Kind::Fraction) && !x.is(Kind::Decimal))
            return Value::none();
    }
    // _common_type folds this list with _coerce, starting at int: [bool, float] goes from int to
    // int to float. Fraction with float gives float, while Decimal with float raises TypeError.
    std::vector<Value> types;
    std::optional<Kind> last;
    mpq_t sx, sxx, q;
    // Starts all three at 0, so empty data yields two zero Fractions and a count of 0. The callers
    // test that count before they divide by it. The closing nullptr ends the variable argument
    // list.
    mpq_inits(sx, sxx, q, nullptr);
    struct Clear {
        mpq_t &a, &b, &c;
        // Frees the GMP numbers on every way out, including the early returns hidden in QV_TRY. It
        // holds references, so it has to be declared after the numbers it clears.
        ~Clear() { mpq_clears(a, b, c, nullptr); }
    } clear{sx, sxx, q};
    // Stays empty while the data is finite. Once set, it replaces both sums, and the finite values
    // no longer count towards the result.
    std::optional<Value> special;
    for (const Value& x : items) {
        // Asks for the type only where the kind changes: [1, 2, 0.5] needs two lookups, not three.
        // The empty optional equals no kind, so the first item always enters.
        if (x.kind() != last) {
            last = x.kind();
            const Value t = QV_TRY(type_of(x));
            bool seen = false;
            // Int and BigInt are different kinds of one Python type, and a kind can come back
            // later in the data, so the type is compared by object identity with those already
            // listed.
            for (const Value& u : types) seen = seen || (u.is_object() && u.object() == t.object());
            if (!seen) types.push_back(t);
        }
        // The loop runs natively, so each item is charged here as one operation. A refused charge
        // ends the sum with its error.
        QV_TRY(state::current().charge_ops(1));
        if (!QV_TRY(exact_ratio(x, q))) {
            // Adds with the language's own operator, so the result is what Python gives for the
            // values: inf, 1, -inf leads to 0 + inf and then inf + -inf, a NaN, with the 1 left
            // out.
            special =
                QV_TRY(binary_op(ast::Operator::Add, special.value_or(Value::from_int(0)), x));
            continue;
        }
        // The plain sum must come before the squaring, because q is overwritten with its own
        // square. For 0.5, sx gains 1/2 and sxx then gains 1/4.
        mpq_add(sx, sx, q);
        mpq_mul(q, q, q);
        mpq_add(sxx, sxx, q);
    }
    // Counts every item, NaNs and infinities included, as the interpreted loops do, so checks such
    // as "at least two data points" see the true length.
    const Value count = Value::from_int(static_cast<std::int64_t>(items.size()));
    const Value type_list = QV_TRY(value::make_list(std::move(types)));
    // The value is no Fraction, and _ss uses that to recognise the case: it takes it as both the
    // sum of squares and the centre. variance([inf, 1]) thus computes inf / 1. _mean_stdev finds
    // no numerator on it and falls back to float division, where inf / inf gives NaN for the
    // deviation.
    if (special) return value::make_tuple({type_list, *special, *special, count});
    // For [1, 0.5] this is ([int, float], 3/2, 5/4, 2). _ss then computes (2 * 5/4 - 9/4) / 2 =
    // 1/8 and the mean 3/4, and variance returns 1/8 / 1 as the float 0.125. No rounding happens
    // before _convert, so subtracting nearly equal sums loses no digits.
    return value::make_tuple({type_list, QV_TRY(fraction_of(sx)), QV_TRY(fraction_of(sxx)), count});
}

// NormalDist, as CPython's statistics module writes it.
const library::LibrarySource NORMAL_DIST_SOURCE = R"py(
from math import erf, exp, fabs, hypot, log, sqrt, tau
from statistics import StatisticsError, _mean_stdev

_SQRT2 = sqrt(2.0)


# Wichura's AS241 rational approximations, evaluated as CPython evaluates them.
def _normal_dist_inv_cdf(p, mu, sigma):
    q = p - 0.5
    if fabs(q) <= 0.425:
        r = 0.180625 - q * q
        num = (((((((2.5090809287301226727e+3 * r +
                     3.3430575583588128105e+4) * r +
                     6.7265770927008700853e+4) * r +
                     4.5921953931549871457e+4) * r +
                     1.3731693765509461125e+4) * r +
                     1.9715909503065514427e+3) * r +
                     1.3314166789178437745e+2) * r +
                     3.3871328727963666080e+0) * q
        den = (((((((5.2264952788528545610e+3 * r +
                     2.8729085735721942674e+4) * r +
                     3.9307895800092710610e+4) * r +
                     2.1213794301586595867e+4) * r +
                     5.3941960214247511077e+3) * r +
                     6.8718700749205790830e+2) * r +
                     4.2313330701600911252e+1) * r +
                     1.0)
        x = num / den
        return mu + (x * sigma)
    r = p if q <= 0.0 else 1.0 - p
    r = sqrt(-log(r))
    if r <= 5.0:
        r = r - 1.6
        num = (((((((7.74545014278341407640e-4 * r +
                     2.27238449892691845833e-2) * r +
                     2.41780725177450611770e-1) * r +
                     1.27045825245236838258e+0) * r +
                     3.64784832476320460504e+0) * r +
                     5.76949722146069140550e+0) * r +
                     4.63033784615654529590e+0) * r +
                     1.42343711074968357734e+0)
        den = (((((((1.05075007164441684324e-9 * r +
                     5.47593808499534494600e-4) * r +
                     1.51986665636164571966e-2) * r +
                     1.48103976427480074590e-1) * r +
                     6.89767334985100004550e-1) * r +
                     1.67638483018380384940e+0) * r +
                     2.05319162663775882187e+0) * r +
                     1.0)
    else:
        r = r - 5.0
        num = (((((((2.01033439929228813265e-7 * r +
                     2.71155556874348757815e-5) * r +
                     1.24266094738807843860e-3) * r +
                     2.65321895265761230930e-2) * r +
                     2.96560571828504891230e-1) * r +
                     1.78482653991729133580e+0) * r +
                     5.46378491116411436990e+0) * r +
                     6.65790464350110377720e+0)
        den = (((((((2.04426310338993978564e-15 * r +
                     1.42151175831644588870e-7) * r +
                     1.84631831751005468180e-5) * r +
                     7.86869131145613259100e-4) * r +
                     1.48753612908506148525e-2) * r +
                     1.36929880922735805310e-1) * r +
                     5.99832206555887937690e-1) * r +
                     1.0)
    x = num / den
    if q < 0.0:
        x = -x
    return mu + (x * sigma)


class NormalDist:
    "Normal distribution of a random variable"

    __slots__ = ('_mu', '_sigma')

    def __init__(self, mu=0.0, sigma=1.0):
        if sigma < 0.0:
            raise StatisticsError('sigma must be non-negative')
        self._mu = float(mu)
        self._sigma = float(sigma)

    @classmethod
    def from_samples(cls, data):
        return cls(*_mean_stdev(data))

    def samples(self, n, *, seed=None):
        import random
        gauss = random.gauss if seed is None else random.Random(seed).gauss
        mu, sigma = self._mu, self._sigma
        return [gauss(mu, sigma) for i in range(n)]

    def pdf(self, x):
        variance = self._sigma * self._sigma
        if not variance:
            raise StatisticsError('pdf() not defined when sigma is zero')
        diff = x - self._mu
        return exp(diff * diff / (-2.0 * variance)) / sqrt(tau * variance)

    def cdf(self, x):
        if not self._sigma:
            raise StatisticsError('cdf() not defined when sigma is zero')
        return 0.5 * (1.0 + erf((x - self._mu) / (self._sigma * _SQRT2)))

    def inv_cdf(self, p):
        if p <= 0.0 or p >= 1.0:
            raise StatisticsError('p must be in the range 0.0 < p < 1.0')
        if self._sigma <= 0.0:
            raise StatisticsError('cdf() not defined when sigma at or below zero')
        return _normal_dist_inv_cdf(p, self._mu, self._sigma)

    def quantiles(self, n=4):
        return [self.inv_cdf(i / n) for i in range(1, n)]

    def overlap(self, other):
        if not isinstance(other, NormalDist):
            raise TypeError('Expected another NormalDist instance')
        X, Y = self, other
        if (Y._sigma, Y._mu) < (X._sigma, X._mu):
            X, Y = Y, X
        X_var, Y_var = X.variance, Y.variance
        if not X_var or not Y_var:
            raise StatisticsError('overlap() not defined when sigma is zero')
        dv = Y_var - X_var
        dm = fabs(Y._mu - X._mu)
        if not dv:
            return 1.0 - erf(dm / (2.0 * X._sigma * _SQRT2))
        a = X._mu * Y_var - Y._mu * X_var
        b = X._sigma * Y._sigma * sqrt(dm * dm + dv * log(Y_var / X_var))
        x1 = (a + b) / dv
        x2 = (a - b) / dv
        return 1.0 - (fabs(Y.cdf(x1) - X.cdf(x1)) + fabs(Y.cdf(x2) - X.cdf(x2)))

    def zscore(self, x):
        if not self._sigma:
            raise StatisticsError('zscore() not defined when sigma is zero')
        return (x - self._mu) / self._sigma

    @property
    def mean(self):
        return self._mu

    @property
    def median(self):
        return self._mu

    @property
    def mode(self):
        return self._mu

    @property
    def stdev(self):
        return self._sigma

    @property
    def variance(self):
        return self._sigma * self._sigma

    def __add__(x1, x2):
        if isinstance(x2, NormalDist):
            return NormalDist(x1._mu + x2._mu, hypot(x1._sigma, x2._sigma))
        return NormalDist(x1._mu + x2, x1._sigma)

    def __sub__(x1, x2):
        if isinstance(x2, NormalDist):
            return NormalDist(x1._mu - x2._mu, hypot(x1._sigma, x2._sigma))
        return NormalDist(x1._mu - x2, x1._sigma)

    def __mul__(x1, x2):
        return NormalDist(x1._mu * x2, x1._sigma * fabs(x2))

    def __truediv__(x1, x2):
        return NormalDist(x1._mu / x2, x1._sigma / fabs(x2))

    def __pos__(x1):
        return NormalDist(x1._mu, x1._sigma)

    def __neg__(x1):
        return NormalDist(-x1._mu, x1._sigma)

    __radd__ = __add__

    def __rsub__(x1, x2):
        return -(x1 - x2)

    __rmul__ = __mul__

    def __eq__(x1, x2):
        if not isinstance(x2, NormalDist):
            return NotImplemented
        return x1._mu == x2._mu and x1._sigma == x2._sigma

    def __hash__(self):
        return hash((self._mu, self._sigma))

    def __repr__(self):
        return f'{type(self).__name__}(mu={self._mu!r}, sigma={self._sigma!r})'
)py";

// The class of linear_regression's results, a named tuple made at its first use rather than
// with the functions.
const library::LibrarySource LINEAR_REGRESSION_SOURCE = R"(
from collections import namedtuple
LinearRegression = namedtuple('LinearRegression', ('slope', 'intercept'), module='statistics')
)";

// The value of that name in the table the source defines.
Result<Value> defined(std::string_view name) {
    // One key for all the functions, so every call of defined refers to the same definition. The
    // two classes use keys of their own and can be made without it.
    static const library::LibraryKey KEY{"statistics.functions"};
    // Running the source imports StatisticsError and _exact_sums from this very module while the
    // table is still being made. That works because neither is looked up in the table: one comes
    // from statistics_constant, the other is a native entry. Importing a name here whose lookup
    // calls defined would ask for the unfinished table.
    const Value table = QV_TRY(library::library_definition(KEY, "functions", STATISTICS_SOURCE));
    // The lookup is dereferenced without a test, so name has to be a key of the functions dict at
    // the end of the source.
    return *QV_TRY(library::library_name(table, name));
}

// Gives each name a function of its own with the plain Args signature, so a table entry needs no
// extra data to know what to run. The parameter must be a named array, as a string literal cannot
// be a template argument.
template <const char* NAME>
Result<Value> call(const Args& args) {
    // The arguments go on untouched, so defaults, keyword-only parameters such as n in quantiles
    // and errors for wrong arguments all follow from the def lines in the source.
    return functions::call_value(QV_TRY(defined(NAME)), args);
}

// Asked by module_member before the function table is searched, and by module_function_member for
// joined names such as "mean.x". An empty result leaves the name to those later steps, so it must
// not be an error.
Result<std::optional<Value>> statistics_constant(std::string_view name) {
    if (name == "StatisticsError") return exc_type_value(Exc::StatisticsError);
    // linear_regression imports this name inside its body, so the named tuple is made when a
    // regression first returns or when user code reads the class, whichever comes first.
    if (name == "LinearRegression") {
        static const library::LibraryKey KEY{"statistics.LinearRegression"};
        return library::library_definition(KEY, "LinearRegression", LINEAR_REGRESSION_SOURCE);
    }
    // The source imports _mean_stdev for from_samples, which gives it a function value only; the
    // functions source is not run until that value is called. Adding two distributions combines
    // the deviations with hypot, so sigmas 3 and 4 give 5, while a plain number only shifts the
    // mean. Equality and hash both rest on the pair of mean and sigma and have to change together.
    if (name == "NormalDist") {
        // inv_cdf uses one of three rational approximations: a central one for p from about 0.075
        // to 0.925, and two for the tails, chosen by sqrt(-log(r)) with r the smaller of p and 1 -
        // p. The tail result is positive and is negated for p below one half. p = 0 or 1 would
        // reach log(0), so both are refused first. At p = 0.5 the numerator is 0 and the answer is
        // the mean itself.
        static const library::LibraryKey KEY{"statistics.NormalDist"};
        // overlap swaps the two distributions so that the smaller sigma comes first. This keeps
        // dv, the difference of the variances, from being negative, so the logarithm and the root
        // stay defined. Equal variances would divide by zero there and take the erf formula
        // instead: means 0 and 2 with sigma 1 overlap by about 0.317.
        return library::library_definition(KEY, "NormalDist", NORMAL_DIST_SOURCE);
    }
    return std::nullopt;
}

// For mean this declares mean_NAME, holding "mean", and mean_ENTRY, which pairs the names
// "statistics" and "mean" with call<mean_NAME>. The array is needed because a template argument
// must have a name and static storage.
#define QV_STATISTICS(NAME)                                                                        \
    constexpr char NAME##_NAME[] = #NAME;                                                          \
    constexpr Function NAME##_ENTRY = {{"statistics", #NAME}, call<NAME##_NAME>};

// A public function takes part in three lists: the functions dict in the source, these lines and
// STATISTICS_FUNCTIONS. Quantiles show how its two methods differ: for [1, 2, 3, 4] and n = 4,
// exclusive uses m = 5, and i = 1 gives j = 1 and delta = 1, so (1 * 3 + 2 * 1) / 4 = 1.25.
// Inclusive uses m = 3, and j = 0 with delta = 3 gives (1 * 1 + 2 * 3) / 4 = 1.75.
QV_STATISTICS(_mean_stdev)
QV_STATISTICS(mean)
QV_STATISTICS(fmean)
QV_STATISTICS(geometric_mean)
QV_STATISTICS(harmonic_mean)
QV_STATISTICS(median)
QV_STATISTICS(median_low)
QV_STATISTICS(median_high)
QV_STATISTICS(median_grouped)
QV_STATISTICS(mode)
QV_STATISTICS(multimode)
QV_STATISTICS(quantiles)
QV_STATISTICS(variance)
QV_STATISTICS(pvariance)
QV_STATISTICS(stdev)
QV_STATISTICS(pstdev)
QV_STATISTICS(covariance)
QV_STATISTICS(correlation)
QV_STATISTICS(linear_regression)

#undef QV_STATISTICS

constexpr Function STATISTICS_FUNCTIONS[] = {
    {{"statistics", "_exact_sums"}, exact_sums, {}, true},
    _mean_stdev_ENTRY,
    mean_ENTRY,
    fmean_ENTRY,
    geometric_mean_ENTRY,
    harmonic_mean_ENTRY,
    median_ENTRY,
    median_low_ENTRY,
    median_high_ENTRY,
    median_grouped_ENTRY,
    mode_ENTRY,
    multimode_ENTRY,
    quantiles_ENTRY,
    variance_ENTRY,
    pvariance_ENTRY,
    stdev_ENTRY,
    pstdev_ENTRY,
    covariance_ENTRY,
    correlation_ENTRY,
    linear_regression_ENTRY,
};

} // namespace

// Ties the names to the hook, so reading stdev first passes statistics_constant and is then found
// in the table. The square root behind it rounds only once: for [1, 2, 3, 4] the variance is 5/3,
// the shift q is -54, and isqrt works on (5 << 108) // 3. The lowest bit of the root is set when
// the root is inexact, which keeps the final division by 2 to the 54th from rounding a false tie.
// Decimal data instead compares the root with the midpoints to its two neighbours.
const Module STATISTICS_MODULE{"statistics", STATISTICS_FUNCTIONS, statistics_constant};

} // namespace quorvane::eval::modules
