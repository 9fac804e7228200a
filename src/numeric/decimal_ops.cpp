// The operations of the decimal library beyond arithmetic, as CPython's decimal module gives
// them: the digit-wise logical operations, rotate and shift of the coefficient, max and min
// (by value and by magnitude), logb, next_toward, the classification of a value, the
// engineering text and the three-argument power.
#include <string>

#include "numeric/decimal_core.hpp"

namespace quorvane::decimal::core {

using value::Mpz;

namespace {

// The decimal digits of |coef|, cut to its lowest `keep` digits.
std::string low_digits(const Dec& d, std::int64_t keep) {
    // mpz_sizeinbase can exceed the true digit count by one in base 10, and mpz_get_str needs two
    // more bytes for a sign and the terminator; the resize below cuts the string to its real
    // length.
    std::string s(mpz_sizeinbase(d.coef.z, 10) + 2, '\0');
    mpz_get_str(s.data(), 10, d.coef.z);
    s.resize(std::char_traits<char>::length(s.c_str()));
    // The high digits go: 12345 with `keep` 3 gives "345".
    if (static_cast<std::int64_t>(s.size()) > keep) s.erase(0, s.size() - keep);
    return s;
}

// Sets the coefficient only. Leading zeros are skipped, and a string of nothing but zeros becomes
// "0", since mpz_set_str rejects an empty string.
void set_digits(Dec& d, const std::string& digits) {
    const std::size_t first = digits.find_first_not_of('0');
    mpz_set_str(d.coef.z, first == std::string::npos ? "0" : digits.c_str() + first, 10);
}

// A logical operand: finite, positive, exponent 0, digits 0 and 1 only.
bool logical_operand(const Dec& d) {
    if (!d.finite() || d.neg || d.exp != 0) return false;
    std::string s(mpz_sizeinbase(d.coef.z, 10) + 2, '\0');
    mpz_get_str(s.data(), 10, d.coef.z);
    for (const char* c = s.c_str(); *c; ++c)
        if (*c != '0' && *c != '1') return false;
    return true;
}

// The integer count of rotate, shift and scaleb: a finite integral value within ±limit.
bool count_of(const Dec& n, std::int64_t limit, std::int64_t& out) {
    // The exponent must be exactly 0, so 1E+1 is refused although it is integral.
    if (!n.finite() || n.exp != 0) return false;
    // Checked on the magnitude before mpz_get_si, which would silently cut a number too large for
    // a long.
    if (mpz_cmp_si(n.coef.z, limit) > 0) return false;
    out = mpz_get_si(n.coef.z);
    if (n.neg) out = -out;
    return true;
}

// The order of max and min: by value (or magnitude first), equal values by sign and then
// exponent, as the total order ranks them.
int max_order(const Dec& a, const Dec& b, bool magnitude) {
    // Neither operand may be a NaN: compare_dec's result is dereferenced unchecked, so max_min
    // deals with NaNs first.
    if (magnitude) {
        Dec x, y;
        assign(x, a);
        assign(y, b);
        x.neg = y.neg = false;
        if (const int r = *compare_dec(x, y); r != 0) return r;
    }
    if (const int r = *compare_dec(a, b); r != 0) return r;
    // Equal values with different signs can only be zeros; -0 ranks below +0.
    if (a.neg != b.neg) return a.neg ? -1 : 1;
    // Of equal positive values the larger exponent ranks higher, so 1.00 is below 1.0; for
    // negative ones the order is reversed.
    const int r = (a.exp > b.exp) - (a.exp < b.exp);
    return a.neg ? -r : r;
}

} // namespace

// A NaN operand fails logical_operand and so gives InvalidOperation instead of being passed on.
Result<void> logical(const Dec& a, const Dec& b, char op, const DecimalContext& c, Dec& out) {
    if (!logical_operand(a) || !logical_operand(b)) return invalid(c, out);
    const std::string x = low_digits(a, c.prec), y = low_digits(b, c.prec);
    const std::size_t n = std::max(x.size(), y.size());
    std::string r(n, '0');
    for (std::size_t i = 0; i < n; ++i) {
        // Digits are matched from the right, and the shorter operand counts as padded with zeros:
        // 101 ^ 11 gives 110.
        const bool p = i < x.size() && x[x.size() - 1 - i] == '1';
        const bool q = i < y.size() && y[y.size() - 1 - i] == '1';
        const bool bit = op == '&' ? p && q : op == '|' ? p || q : p != q;
        r[n - 1 - i] = bit ? '1' : '0';
    }
    set_special(out, Special::Finite, false);
    set_digits(out, r);
    return {};
}

Result<void> logical_invert(const Dec& a, const DecimalContext& c, Dec& out) {
    if (!logical_operand(a)) return invalid(c, out);
    QV_TRY(room_for_digits(static_cast<std::uint64_t>(c.prec)));
    std::string x = low_digits(a, c.prec);
    // low_digits returns at most prec digits, so the subtraction can't wrap. The padding zeros are
    // inverted too: with precision 5, 101 becomes 00101 and then 11010.
    x.insert(0, static_cast<std::size_t>(c.prec) - x.size(), '0');
    for (char& ch : x) ch = ch == '1' ? '0' : '1';
    set_special(out, Special::Finite, false);
    set_digits(out, x);
    return {};
}

Result<void> rotate_or_shift(const Dec& a, const Dec& n, bool rotate, const DecimalContext& c,
                             Dec& out) {
    if (QV_TRY(take_nan(c, out, a, &n))) return {};
    std::int64_t k = 0;
    // The limit of ±prec also keeps the substr positions below within the padded string. The count
    // is checked before `a`, so a bad one is invalid even for an infinity.
    if (!count_of(n, c.prec, k)) return invalid(c, out);
    // The result keeps the sign and exponent of `a`; only the coefficient changes below, and an
    // infinity is returned as it is.
    assign(out, a);
    if (!a.finite()) return {};
    QV_TRY(room_for_digits(static_cast<std::uint64_t>(c.prec)));
    std::string x = low_digits(a, c.prec);
    const auto p = static_cast<std::size_t>(c.prec);
    x.insert(0, p - x.size(), '0');
    if (rotate) {
        // The double modulo turns a right rotation into a left one. With precision 5 and k = -1,
        // `left` is 4 and 00123 becomes 30012; k = ±prec changes nothing.
        const std::size_t left = static_cast<std::size_t>((k % c.prec + c.prec) % c.prec);
        x = x.substr(left) + x.substr(0, left);
    } else if (k >= 0) {
        // Digits pushed out on the left are lost: with precision 5, 00123 shifted by 3 gives
        // 23000, and a shift by prec gives zero.
        x = x.substr(static_cast<std::size_t>(k)) + std::string(static_cast<std::size_t>(k), '0');
    } else {
        // A right shift drops the low digits without rounding: 00123 shifted by -2 gives 00001.
        x = std::string(static_cast<std::size_t>(-k), '0') +
            x.substr(0, p - static_cast<std::size_t>(-k));
    }
    set_digits(out, x);
    return {};
}

Result<void> max_min(const Dec& a, const Dec& b, bool max, bool magnitude, const DecimalContext& c,
                     Dec& out) {
    // A quiet NaN gives way to a number; signalling NaNs and two NaNs propagate.
    if (a.nan() || b.nan()) {
        // True when exactly one operand is a NaN and it is quiet.
        if (a.special != Special::SNaN && b.special != Special::SNaN && (!a.nan() || !b.nan())) {
            assign(out, a.nan() ? b : a);
            return finalize(out, c);
        }
        QV_TRY(take_nan(c, out, a, &b));
        return {};
    }
    const int r = max_order(a, b, magnitude);
    // A tie in max_order means equal value, sign and exponent, so either operand will do.
    assign(out, max ? (r < 0 ? b : a) : (r < 0 ? a : b));
    return finalize(out, c);
}

Result<void> logb(const Dec& a, const DecimalContext& c, Dec& out) {
    if (QV_TRY(take_nan(c, out, a))) return {};
    if (a.special == Special::Inf) {
        set_special(out, Special::Inf, false);
        return {};
    }
    if (a.is_zero()) {
        // Signalled first, so that a trapped DivisionByZero returns before the infinity is stored.
        QV_TRY(signal_at(c, signals::DIVISION_BY_ZERO));
        set_special(out, Special::Inf, true);
        return {};
    }
    // The adjusted exponent of 250 is 2 and that of 0.03 is -2. finalize then rounds it, which
    // matters when the precision is shorter than the exponent's own digits.
    const std::int64_t e = adjusted(a);
    set_special(out, Special::Finite, e < 0);
    mpz_set_si(out.coef.z, e < 0 ? -e : e);
    return finalize(out, c);
}

std::string_view number_class(const Dec& a, const DecimalContext& c) {
    switch (a.special) {
    case Special::SNaN: return "sNaN";
    case Special::NaN: return "NaN";
    case Special::Inf: return a.neg ? "-Infinity" : "+Infinity";
    case Special::Finite: break;
    }
    // Zero is tested before the exponent, or a zero with a very low exponent would be called
    // subnormal.
    if (a.is_zero()) return a.neg ? "-Zero" : "+Zero";
    if (adjusted(a) < c.emin) return a.neg ? "-Subnormal" : "+Subnormal";
    return a.neg ? "-Normal" : "+Normal";
}

// The context is taken by value because its rounding and `tentative` are changed for the final
// addition.
Result<void> next_step(const Dec& d, bool up, DecimalContext c, Dec& out) {
    if (QV_TRY(take_nan(c, out, d))) return {};
    // The exponent of the smallest subnormal: precision 28 and emin -999999 give -1000026.
    const std::int64_t etiny = c.emin - c.prec + 1;
    if (d.special == Special::Inf) {
        // True for +Infinity going up and -Infinity going down, which have nowhere further to go.
        if (d.neg != up) {
            assign(out, d);
            return {};
        }
        // The largest finite value of that sign.
        QV_TRY(room_for_digits(static_cast<std::uint64_t>(c.prec)));
        set_special(out, Special::Finite, d.neg);
        // A coefficient of prec nines: precision 3 and emax 9 give 999 with exponent 7, that is
        // 9.99E+9.
        mpz_ui_pow_ui(out.coef.z, 10, static_cast<unsigned long>(c.prec));
        mpz_sub_ui(out.coef.z, out.coef.z, 1);
        out.exp = c.emax - c.prec + 1;
        return {};
    }
    if (d.is_zero() || adjusted(d) < etiny) {
        // Below the smallest step: that step in the direction, or a zero of d's sign.
        set_special(out, Special::Finite, d.is_zero() ? !up : d.neg);
        // From zero, or when moving away from zero, the result is one smallest step; a nonzero d
        // moving toward zero lands on zero.
        mpz_set_ui(out.coef.z, d.is_zero() || d.neg != up ? 1 : 0);
        out.exp = etiny;
        return {};
    }
    Dec eps;
    mpz_set_ui(eps.coef.z, 1);
    eps.neg = !up;
    // The offset lies one digit below the finest place that matters, and directed rounding carries
    // the sum to the neighbour. With precision 3, 1 gets 0.001: up, 1.001 rounds to 1.01; down,
    // the answer is 0.999. An offset of 0.01 would skip 0.999, as values are spaced ten times
    // closer just below a power of ten.
    eps.exp = std::max(std::min(d.exp, adjusted(d) - c.prec + 1), etiny) - 1;
    c.rounding = up ? Rounding::Ceiling : Rounding::Floor;
    c.tentative = true;
    return add(d, eps, false, c, out);
}

Result<void> next_toward(const Dec& a, const Dec& b, const DecimalContext& c, Dec& out) {
    if (QV_TRY(take_nan(c, out, a, &b))) return {};
    const int r = *compare_dec(a, b);
    if (r == 0) {
        assign(out, a);
        // Matters only for zeros: 0 toward -0 gives -0.
        out.neg = b.neg;
        return finalize(out, c);
    }
    // next_step works on a tentative copy of the context, so the conditions of the landing point
    // are signalled below with `c` itself.
    QV_TRY(next_step(a, r < 0, c, out));
    // Only a finite `a` can arrive here at an infinity, since a step from an infinity toward a
    // different value gives the largest finite one.
    if (out.special == Special::Inf) {
        QV_TRY(signal_at(c, signals::OVERFLOW | signals::INEXACT | signals::ROUNDED));
    } else if (out.is_zero() || adjusted(out) < c.emin) {
        std::uint32_t met =
            signals::UNDERFLOW | signals::SUBNORMAL | signals::INEXACT | signals::ROUNDED;
        if (out.is_zero()) met |= signals::CLAMPED;
        QV_TRY(signal_at(c, met));
    }
    return {};
}

bool same_quantum(const Dec& a, const Dec& b) {
    // Two NaNs match whether quiet or signalling, and two infinities match whatever their signs.
    if (a.nan() || b.nan()) return a.nan() && b.nan();
    if (!a.finite() || !b.finite()) return a.special == b.special;
    return a.exp == b.exp;
}

std::string engineering_text(const Dec& a, bool capitals) {
    std::string sign = a.neg ? "-" : "";
    std::string digits(mpz_sizeinbase(a.coef.z, 10) + 2, '\0');
    mpz_get_str(digits.data(), 10, a.coef.z);
    digits.resize(std::char_traits<char>::length(digits.c_str()));
    const auto n = static_cast<std::int64_t>(digits.size());
    // The position of the decimal point counted from the first digit, if no exponent were written;
    // `dot` is the position chosen, and their difference becomes the exponent.
    const std::int64_t left = a.exp + n;
    // Python's modulo, toward negative infinity.
    const auto mod3 = [](std::int64_t x) { return ((x % 3) + 3) % 3; };
    // Plain notation is kept for exponents up to 0 with `left` above -6. Otherwise one to three
    // digits precede the point: 12345 with exponent 3 has `left` 8 and `dot` 2, giving 12.345E+6.
    // A zero is padded after the point instead: exponent 1 has `left` 2 and `dot` -1, giving
    // 0.00E+3.
    std::int64_t dot;
    if (a.exp <= 0 && left > -6)
        dot = left;
    else if (digits == "0")
        dot = mod3(left + 1) - 1;
    else
        dot = mod3(left - 1) + 1;
    std::string text = sign;
    if (dot <= 0) {
        text += "0." + std::string(static_cast<std::size_t>(-dot), '0') + digits;
    } else if (dot >= n) {
        // Zeros fill up to the point: 1 with exponent -7 has `dot` 3 and becomes 100E-9.
        text += digits + std::string(static_cast<std::size_t>(dot - n), '0');
    } else {
        text += digits.substr(0, static_cast<std::size_t>(dot)) + "." +
                digits.substr(static_cast<std::size_t>(dot));
    }
    if (left != dot) {
        const std::int64_t e = left - dot;
        text += capitals ? 'E' : 'e';
        text += e < 0 ? '-' : '+';
        text += std::to_string(e < 0 ? -e : e);
    }
    return text;
}

Result<void> power_modulo(const Dec& a, const Dec& b, const Dec& m, const DecimalContext& c,
                          Dec& out) {
    if (QV_TRY(take_nan(c, out, a, &b, &m))) return {};
    // Every operand an integer; the modulus nonzero and within the precision; no 0 ** 0.
    const auto integral = [](const Dec& d, Mpz& z) {
        // Only the magnitude goes into `z`; signs are handled after the conversions.
        if (!d.finite()) return false;
        mpz_set(z.z, d.coef.z);
        if (d.exp >= 0) {
            // Refused before the power of ten is built. A zero coefficient passes with any
            // positive exponent, as the power below is then 10^0.
            if (mpz_sgn(z.z) != 0 && d.exp > 1000000) return false;
            Mpz p;
            mpz_ui_pow_ui(p.z, 10, static_cast<unsigned long>(mpz_sgn(z.z) ? d.exp : 0));
            mpz_mul(z.z, z.z, p.z);
            return true;
        }
        Mpz p;
        mpz_ui_pow_ui(p.z, 10, static_cast<unsigned long>(-d.exp));
        // Trailing zeros may cancel a negative exponent: 1200E-2 is 12, while 125E-2 is refused.
        if (!mpz_divisible_p(z.z, p.z)) return false;
        mpz_divexact(z.z, z.z, p.z);
        return true;
    };
    Mpz x, e, n;
    if (!integral(a, x) || !integral(b, e) || !integral(m, n)) return invalid(c, out);
    if (mpz_sgn(n.z) == 0 || (b.neg && !b.is_zero()) || (mpz_sgn(x.z) == 0 && mpz_sgn(e.z) == 0) ||
        digit_count(n.z) > c.prec)
        return invalid(c, out);
    // Charged before the work starts, as bits of the exponent times digits of the modulus: a
    // 17-bit exponent and a 9-digit modulus count as 153.
    QV_TRY(digit_work(static_cast<std::int64_t>(mpz_sizeinbase(e.z, 2)) * digit_count(n.z)));
    // The power is taken on magnitudes and the sign added here: -7 to the 3 modulo 5 is 343 mod 5
    // = 3, so -3. The sign of the modulus has no effect.
    set_special(out, Special::Finite, a.neg && mpz_odd_p(e.z));
    mpz_powm(out.coef.z, x.z, e.z, n.z);
    return {};
}

} // namespace quorvane::decimal::core
