/*
 * Reads, prints, compares and builds integers too large for 64 bits, held as GMP numbers. The
 * builders from decimal text and from 128-bit values end in int_from_mpz, which picks the
 * representation and applies the heap's size limit. Most readers need a value that bigint_mpz
 * accepts; value_to_mpz is the entry for other kinds. The digit limits are checks of their own
 * that append_bigint does not make, so a caller bound by them has to run them before converting.
 */
#include "numeric/bigint_gmp.hpp"

#include <charconv>
#include <cmath>

#include "objects/bytes_object.hpp"
#include "objects/class_object.hpp"
#include "objects/exception_value.hpp"
#include "runtime/memory.hpp"
#include "runtime/state.hpp"
#include "text/fill.hpp"

namespace quorvane::value {

int bigint_sign(const Value& v) {
    return mpz_sgn(bigint_mpz(v));
}

std::uint64_t bigint_bit_length(const Value& v) {
    const __mpz_struct* z = bigint_mpz(v);
    // GMP reports a length of 1 for zero, hence the separate case; the sign does not count.
    return mpz_sgn(z) == 0 ? 0 : mpz_sizeinbase(z, 2);
}

void append_bigint(std::string& out, const Value& v) {
    const __mpz_struct* z = bigint_mpz(v);
    // GMP keeps the sign in the limb count, so a negative size means a negative number of that
    // many limbs.
    const int limbs = z->_mp_size < 0 ? -z->_mp_size : z->_mp_size;
    if (limbs <= 2) {
        // Up to 128 bits: written by pieces of 19 digits, all but the first padded with zeros.
        static_assert(sizeof(mp_limb_t) == 8);
        unsigned __int128 m = limbs == 0 ? 0 : z->_mp_d[0];
        if (limbs == 2) m |= static_cast<unsigned __int128>(z->_mp_d[1]) << 64;
        constexpr std::uint64_t PIECE = 10000000000000000000u;
        // Three pieces suffice: a 128-bit magnitude has at most 39 digits, that is 19 + 19 + 1.
        std::uint64_t pieces[3];
        int n = 0;
        for (; m >= PIECE; m /= PIECE) pieces[n++] = static_cast<std::uint64_t>(m % PIECE);
        pieces[n++] = static_cast<std::uint64_t>(m);
        if (z->_mp_size < 0) out += '-';
        for (int i = n - 1; i >= 0; --i) {
            char text[20];
            const std::size_t length =
                static_cast<std::size_t>(std::to_chars(text, text + 20, pieces[i]).ptr - text);
            // 2 * 10^19 + 5 is split into the pieces 5 and 2: "2" is written bare, then 18 zeros
            // and "5".
            if (i != n - 1) out.append(19 - length, '0');
            out.append(text, length);
        }
        return;
    }
    const std::size_t start = out.size();
    // GMP's decimal length may be one too large and leaves out the sign and the terminating null,
    // hence the 2 extra; the last resize cuts the text at the null.
    out.resize(start + mpz_sizeinbase(z, 10) + 2);
    mpz_get_str(out.data() + start, 10, z);
    out.resize(start + std::char_traits<char>::length(out.data() + start));
}

std::string bigint_to_string(const Value& v) {
    std::string out;
    append_bigint(out, v);
    return out;
}

std::size_t int_max_str_digits() {
    const state::InterpreterState* s = state::current_or_null();
    return s ? s->int_max_str_digits : INT_MAX_STR_DIGITS;
}

Result<void> check_decimal_digits(const Value& v) {
    const std::size_t limit = int_max_str_digits();
    if (limit == 0) return {};
    // A value of `limit` digits or more is at least 10 ** limit; only the band of bit lengths
    // where that is unsure from the length alone needs the exact test.
    const std::uint64_t bits = bigint_bit_length(v);
    // The factor is log2(10). With a limit of 4300 this is about 14284.3: up to 14283 bits pass at
    // once, 14287 or more are refused at once, and only lengths between them cost the power of
    // ten.
    const double limit_bits = static_cast<double>(limit) * 3.321928094887362;
    if (static_cast<double>(bits) < limit_bits - 1) return {};
    bool over = static_cast<double>(bits) > limit_bits + 2;
    if (!over) {
        Mpz bound;
        mpz_ui_pow_ui(bound.z, 10, limit);
        // The bound is the smallest magnitude with one digit too many: under a limit of 3, 999
        // passes and 1000 does not. The sign is ignored.
        over = mpz_cmpabs(bigint_mpz(v), bound.z) >= 0;
    }
    if (!over) return {};
    return raise_error(Exc::ValueError,
                       fill("Exceeds the limit ({} digits) for integer string conversion; use "
                            "sys.set_int_max_str_digits() to increase the limit",
                            limit));
}

Result<void> check_text_digits(std::size_t digits) {
    const std::size_t limit = int_max_str_digits();
    // A limit of 0 switches the check off, and exactly `limit` digits still pass.
    if (limit == 0 || digits <= limit) return {};
    return raise_error(Exc::ValueError,
                       fill("Exceeds the limit ({} digits) for integer string conversion: value "
                            "has {} digits; use sys.set_int_max_str_digits() to increase the limit",
                            limit, digits));
}

std::uint64_t bigint_hash_residue(const Value& v) {
    // The remainder is that of the magnitude, so -7 and 7 both give 7; a caller that needs the
    // sign must apply it.
    return mpz_tdiv_ui(bigint_mpz(v), (std::uint64_t{1} << 61) - 1);
}

namespace {

// Rounds through the top 64 bits with every lower bit folded into a sticky bit, so the one
// rounding to 53 bits is correct.
double mpz_to_double_rounded(const __mpz_struct* z) {
    const int sign = mpz_sgn(z);
    if (sign == 0) return 0.0;
    Mpz magnitude;
    mpz_abs(magnitude.z, z);
    const std::uint64_t bits = mpz_sizeinbase(magnitude.z, 2);
    double d;
    if (bits <= 64) {
        // Up to 64 bits the cast is the only rounding.
        d = static_cast<double>(static_cast<std::uint64_t>(mpz_get_ui(magnitude.z)));
    } else {
        const std::uint64_t shift = bits - 64;
        // Such a value is far above the largest double; leaving here also keeps the shift small
        // enough for the cast to int below. Smaller overflows become infinite in ldexp.
        if (shift > 1100) return sign < 0 ? -HUGE_VAL : HUGE_VAL;
        // The lowest set bit lies below the cut exactly when the shift would drop something
        // nonzero.
        const bool sticky = mpz_scan1(magnitude.z, 0) < shift;
        Mpz top;
        mpz_tdiv_q_2exp(top.z, magnitude.z, shift);
        // For 2^64 + 2^11 + 1 the top bits are 2^63 + 2^10, a tie that would round down to even.
        // The dropped 1, folded in here, tips it up, giving 2^64 + 2^12.
        const std::uint64_t h = mpz_get_ui(top.z) | (sticky ? 1 : 0);
        d = std::ldexp(static_cast<double>(h), static_cast<int>(shift));
    }
    return sign < 0 ? -d : d;
}

} // namespace

double bigint_to_double(const Value& v) {
    return mpz_to_double_rounded(bigint_mpz(v));
}

int bigint_compare_double(const Value& v, double d) {
    // Compares exactly, without rounding the integer to a double first. GMP does not define the
    // result for NaN, so `d` must not be one.
    const int c = mpz_cmp_d(bigint_mpz(v), d);
    return (c > 0) - (c < 0);
}

int bigint_compare(const Value& a, const Value& b) {
    const mpz_srcptr x = bigint_mpz(a), y = bigint_mpz(b);
    // Two ints of one length are compared limb by limb: a long walk is noted as a native loop
    // over their bytes, for the caller's next check point.
    if (const std::size_t limbs = mpz_size(x); limbs == mpz_size(y))
        note_work(limbs * sizeof(mp_limb_t) / WORK_CHUNK);
    const int c = mpz_cmp(x, y);
    // GMP promises only the sign of its result, which is reduced here to -1, 0 or 1.
    return (c > 0) - (c < 0);
}

int bigint_compare_i64(const Value& a, std::int64_t b) {
    const int c = mpz_cmp_si(bigint_mpz(a), b);
    return (c > 0) - (c < 0);
}

Result<Value> int_from_mpz(mpz_t z) {
    // A number that fits is given as a plain Int, never as a BigInt, and skips the size limit.
    if (mpz_fits_slong_p(z)) return Value::from_int(mpz_get_si(z));
    const std::size_t bits = mpz_sizeinbase(z, 2);
    // Every integer result of a run obeys its interpreter's max_int_bits.
    if (const Heap* h = current_heap()) QV_TRY(check_int_bits(bits, h->max_int_bits));
    BigIntObject* o = QV_TRY(new_object<BigIntObject>(bigint_cost(bits)));
    // Takes over the limbs instead of copying them: after success `z` no longer holds the number,
    // though its owner still clears it. A refusal or failed allocation above leaves `z` unchanged.
    mpz_swap(o->z, z);
    return Value::adopt(Kind::BigInt, o);
}

std::string int_bits_refusal(std::uint64_t max_bits) {
    return fill("int exceeds max_int_bits limit ({} bits)", max_bits);
}

Result<void> check_int_bits(std::uint64_t bits, std::uint64_t max_bits) {
    // Exactly max_bits bits are still allowed.
    if (bits > max_bits)
        return std::unexpected(raise_new(Exc::OverflowError, int_bits_refusal(max_bits)));
    return {};
}

Result<Value> int_from_mpz_limited(mpz_t z, std::uint64_t max_bits) {
    // Applies to small results too, which int_from_mpz would pass unchecked. Zero is exempt
    // because GMP gives it a length of 1.
    if (mpz_sgn(z) != 0) QV_TRY(check_int_bits(mpz_sizeinbase(z, 2), max_bits));
    return int_from_mpz(z);
}

Result<Value> int_from_decimal_text(std::string_view text) {
    std::int64_t small;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), small);
    // The whole text must be consumed: "12a" stops early and is turned down by the digit loop,
    // while a number too long for 64 bits goes on to GMP.
    if (ec == std::errc() && end == text.data() + text.size()) return Value::from_int(small);
    std::size_t i = text.starts_with('-') ? 1 : 0;
    // Empty text and a lone "-" give None, as does any other text that is no number; "+5" is one,
    // since only a minus sign is accepted.
    if (i == text.size()) return Value::none();
    for (std::size_t j = i; j < text.size(); ++j) {
        if (text[j] < '0' || text[j] > '9') return Value::none();
    }
    Mpz z;
    // The copy supplies the terminating null that a string_view need not have.
    mpz_set_str(z.z, std::string(text).c_str(), 10);
    return int_from_mpz(z.z);
}

Result<Value> int_from_i128(__int128 x) {
    if (x >= INT64_MIN && x <= INT64_MAX) return Value::from_int(static_cast<std::int64_t>(x));
    const bool negative = x < 0;
    // Negated as unsigned, since -2^127 has no positive counterpart in the signed type.
    const unsigned __int128 m =
        negative ? -static_cast<unsigned __int128>(x) : static_cast<unsigned __int128>(x);
    // The two limbs written in place: no arithmetic on the way.
    static_assert(sizeof(mp_limb_t) == 8);
    Mpz z;
    mp_limb_t* limbs = mpz_limbs_write(z.z, 2);
    limbs[0] = static_cast<mp_limb_t>(m);
    limbs[1] = static_cast<mp_limb_t>(m >> 64);
    // Sets the sign and drops a zero top limb, as 2^63 has, so that the number is in GMP's normal
    // form.
    mpz_limbs_finish(z.z, negative ? -2 : 2);
    return int_from_mpz(z.z);
}

bool value_to_mpz(const Value& v, mpz_t out) {
    switch (v.kind()) {
    case Kind::Bool: mpz_set_si(out, v.bool_value() ? 1 : 0); return true;
    case Kind::Int: mpz_set_si(out, v.int_value()); return true;
    case Kind::BigInt: mpz_set(out, bigint_mpz(v)); return true;
    case Kind::EnumMember: {
        const EnumMemberObject* m = v.as<EnumMemberObject>();
        // Only these two enum kinds count as integers, through the value they hold. Whenever the
        // answer is false, `out` is left untouched.
        if (m->enum_kind != EnumKind::Int && m->enum_kind != EnumKind::IntFlag) return false;
        return value_to_mpz(m->value, out);
    }
    default: return false;
    }
}

} // namespace quorvane::value
