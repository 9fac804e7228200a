// The int methods (bool shares them), on 64-bit and big integers alike through GMP where the
// value may be big.
#include <algorithm>
#include <cmath>

#include "eval/api/core.hpp"
#include "eval/classes/builtin_bases.hpp"
#include "eval/functions/builtins.hpp"
#include "eval/functions/methods/method_table.hpp"
#include "numeric/bigint_gmp.hpp"
#include "objects/bytes_object.hpp"
#include "objects/list_body.hpp"
#include "objects/str_object.hpp"
#include "objects/tuple.hpp"
#include "objects/value_equal.hpp"
#include "runtime/symbol_names.hpp"
#include "types/int_bytes.hpp"
#include "types/types.hpp"

namespace quorvane::eval::functions::methods {

using value::Mpz;
using value::raise_error;

namespace {

// Implements what Python's int type offers as callable methods: bit counts, identity conversions,
// rounding, powers and the conversions to and from bytes. Each function checks its arguments
// against a signature first, and those that calculate in this code mostly load the receiver into a
// GMP integer and turn the result back into a value at the end. Powers without a modulus are
// handed to the shared binary operator instead, and the reflected power swaps its operands and
// reuses the direct one. Nothing is kept between calls; the functions are reached through the
// method table filled at the end.
constexpr std::initializer_list<Kind> INT_KINDS = {Kind::Bool, Kind::Int, Kind::BigInt};

void to_mpz(const Value& v, mpz_t out) {
    value::value_to_mpz(v, out);
}

// Methods that return the number itself go through here, so a bool receiver gives an int:
// True.conjugate() is 1, not True. An int of either size is returned unchanged.
Result<Value> plain_int(const Value& self) {
    if (self.is(Kind::Bool)) return Value::from_int(self.bool_value() ? 1 : 0);
    return self;
}

Result<Value> int_bit_length(const Value& self, const Args& args) {
    QV_TRY(check({"int.bit_length", 0, 0, Wording::Exact}, args));
    Mpz z;
    to_mpz(self, z.z);
    // GMP reports one digit for zero in every base, so zero is answered separately. The sign is
    // ignored: 8 and -8 both give 4.
    return Value::from_int(mpz_sgn(z.z) == 0 ? 0
                                             : static_cast<std::int64_t>(mpz_sizeinbase(z.z, 2)));
}

Result<Value> int_bit_count(const Value& self, const Args& args) {
    QV_TRY(check({"int.bit_count", 0, 0, Wording::Exact}, args));
    Mpz z;
    to_mpz(self, z.z);
    // GMP has no finite popcount for a negative number, whose two's complement form has endless
    // ones, so the magnitude is counted: -7 gives 3.
    mpz_abs(z.z, z.z);
    return Value::from_int(static_cast<std::int64_t>(mpz_popcount(z.z)));
}

Result<Value> int_as_integer_ratio(const Value& self, const Args& args) {
    QV_TRY(check({"int.as_integer_ratio", 0, 0, Wording::Exact}, args));
    return value::make_tuple({QV_TRY(plain_int(self)), Value::from_int(1)});
}

Result<Value> int_conjugate(const Value& self, const Args& args) {
    QV_TRY(check({"int.conjugate", 0, 0, Wording::Exact}, args));
    return plain_int(self);
}

// __int__ is a slot wrapper; __trunc__, __floor__ and __ceil__ are methods of their own.
template <std::size_t N>
Result<Value> int_identity(const Value& self, const Args& args) {
    // N picks the entry here, so this order must match the int_identity<0> to int_identity<3>
    // registrations in add_int_methods; a mismatch would make argument errors name the wrong
    // method.
    static constexpr Signature SIGNATURES[] = {{"__int__", 0, 0, Wording::Slot},
                                               {"int.__trunc__", 0, 0, Wording::Exact},
                                               {"int.__floor__", 0, 0, Wording::Exact},
                                               {"int.__ceil__", 0, 0, Wording::Exact}};
    QV_TRY(check(SIGNATURES[N], args));
    return plain_int(self);
}

Result<Value> int_abs(const Value& self, const Args& args) {
    QV_TRY(check({"__abs__", 0, 0, Wording::Slot}, args));
    // Working in GMP lets the most negative 64-bit value give 2**63, which a 64-bit negation could
    // not hold.
    Mpz z;
    to_mpz(self, z.z);
    mpz_abs(z.z, z.z);
    return value::int_from_mpz(z.z);
}

Result<Value> int_float(const Value& self, const Args& args) {
    QV_TRY(check({"__float__", 0, 0, Wording::Slot}, args));
    // A value of 64 bits or fewer is far inside the range of a double, so it may lose precision
    // but cannot overflow; only the big path below needs the infinity test.
    if (!self.is(Kind::BigInt))
        return Value::from_float(static_cast<double>(QV_TRY(index_arg(self))));
    double d = value::bigint_to_double(self);
    if (std::isinf(d)) return raise_error(Exc::OverflowError, "int too large to convert to float");
    return Value::from_float(d);
}

// round(n, ndigits): a negative ndigits rounds to a power of ten, half to even.
Result<Value> int_round(const Value& self, const Args& args) {
    QV_TRY(check({"int.__round__", 0, 1, Wording::Expected}, args));
    if (args.positional.empty() || args.positional[0].is_none()) return plain_int(self);
    std::int64_t nd = QV_TRY(index_arg(args.positional[0], true));
    if (nd >= 0) return plain_int(self);
    Mpz z, p, q, r, twice;
    to_mpz(self, z.z);
    if (nd < -100000) return Value::from_int(0);
    // nd lies between -100000 and -1 here, so negating it cannot overflow and the power of ten
    // stays bounded.
    mpz_ui_pow_ui(p.z, 10, static_cast<unsigned long>(-nd));
    // Floor division keeps the remainder from 0 to p - 1 for negative numbers too, so rounding up
    // is adding 1 to q whatever the sign. For round(-25, -1), q is -3 and r is 5: twice r equals
    // 10, a tie, and the odd q moves to -2, giving -20. For 25, q is 2 and stays, giving 20.
    mpz_fdiv_qr(q.z, r.z, z.z, p.z);
    mpz_mul_2exp(twice.z, r.z, 1);
    int c = mpz_cmp(twice.z, p.z);
    if (c > 0 || (c == 0 && mpz_odd_p(q.z))) mpz_add_ui(q.z, q.z, 1);
    mpz_mul(q.z, q.z, p.z);
    return value::int_from_mpz(q.z);
}

// (b).__pow__(e[, m]): with a modulus the result is computed modulo m, never in full.
Result<Value> int_pow(const Value& self, const Args& args) {
    // CPython's parser of this slot names no function: " expected at least 1 argument".
    QV_TRY(check({"int.", 1, 2, Wording::Expected}, args));
    auto is_int = [](const Value& v) {
        return v.is(Kind::Int) || v.is(Kind::Bool) || v.is(Kind::BigInt);
    };
    // A value of a class deriving from int is read by its body.
    const Value& e = classes::without_body(args.positional[0]);
    // Returning NotImplemented rather than raising lets Python's operator protocol try the other
    // operand.
    if (!is_int(e)) return Value::not_implemented();
    if (args.positional.size() == 1 || args.positional[1].is_none())
        return types::binary_op(types::ArithOp::Pow, self, e);
    const Value& m = classes::without_body(args.positional[1]);
    if (!is_int(m)) return Value::not_implemented();
    Mpz b, x, n, r;
    to_mpz(self, b.z);
    to_mpz(e, x.z);
    to_mpz(m, n.z);
    if (mpz_sgn(n.z) == 0) return raise_error(Exc::ValueError, "pow() 3rd argument cannot be 0");
    Mpz absn;
    mpz_abs(absn.z, n.z);
    // A negative exponent becomes a positive one over the inverse of the base, which exists only
    // when base and modulus share no factor. For pow(3, -2, 7) the inverse of 3 is 5, and 5**2
    // modulo 7 is 4.
    if (mpz_sgn(x.z) < 0) {
        if (!mpz_invert(b.z, b.z, absn.z))
            return raise_error(Exc::ValueError, "base is not invertible for the given modulus");
        mpz_neg(x.z, x.z);
    }
    // With the magnitude as modulus, r lies from 0 to absn - 1. For pow(2, 3, -5) it is 3, and the
    // step below turns it into -2.
    mpz_powm(r.z, b.z, x.z, absn.z);
    // The result takes the sign of the modulus, as Python's % does.
    if (mpz_sgn(n.z) < 0 && mpz_sgn(r.z) != 0) mpz_add(r.z, r.z, n.z);
    return value::int_from_mpz(r.z);
}

// (e).__rpow__(b[, m]): pow(b, e[, m]).
Result<Value> int_rpow(const Value& self, const Args& args) {
    QV_TRY(check({"int.", 1, 2, Wording::Expected}, args));
    const Value& base = classes::without_body(args.positional[0]);
    if (!base.is(Kind::Int) && !base.is(Kind::Bool) && !base.is(Kind::BigInt))
        return Value::not_implemented();
    if (args.positional.size() == 1 || args.positional[1].is_none())
        return types::binary_op(types::ArithOp::Pow, base, self);
    // The receiver becomes the exponent and the modulus keeps its place. int_pow then applies its
    // own checks to both, including the refusal of a modulus that is not an int.
    const Value reflected[] = {self, args.positional[1]};
    return int_pow(base, Args{reflected, {}});
}

// A null pointer means the argument was left out. The spelling must match exactly, so "Big" is
// refused, and the type error names the type of the value as given, not of the body read from it.
Result<std::string> byteorder_of(std::string_view method, const Value* given) {
    if (!given) return std::string("big");
    const Value& v = classes::without_body(*given);
    if (!v.is(Kind::String))
        return raise_error(Exc::TypeError, fill("{}() argument 'byteorder' must be str, not {}",
                                                method, argument_type_name(*given)));
    std::string_view s = value::str_view(v);
    if (s != "big" && s != "little")
        return raise_error(Exc::ValueError, "byteorder must be either 'little' or 'big'");
    return std::string(s);
}

Result<Value> int_to_bytes(const Value& self, const Args& args) {
    static constexpr Signature TO_BYTES{
        "int.to_bytes", "length=1, byteorder='big', *, signed=False", Wording::Keywords};
    const Bound<3> bound = QV_TRY(bind<3>(TO_BYTES, args));
    std::int64_t length = bound[0] ? QV_TRY(index_arg(*bound[0])) : 1;
    std::string order = QV_TRY(byteorder_of("to_bytes", bound[1]));
    bool is_signed = bound[2] && value::is_truthy(*bound[2]);
    if (length < 0) return raise_error(Exc::ValueError, "length argument must be non-negative");
    // The result is refused before any arithmetic on its length, as CPython allocates it first.
    QV_TRY(value::check_room(static_cast<std::uint64_t>(length) + value::STR_BASE));
    Mpz z;
    to_mpz(self, z.z);
    if (!is_signed && mpz_sgn(z.z) < 0)
        return raise_error(Exc::OverflowError, "can't convert negative int to unsigned");
    // A negative z is written as the complement of -z - 1, its two's complement form; either
    // way the magnitude written must leave the sign bit clear when signed.
    const bool negative = mpz_sgn(z.z) < 0;
    if (negative) {
        mpz_neg(z.z, z.z);
        mpz_sub_ui(z.z, z.z, 1);
    }
    // GMP would count one bit for zero, which would stop 0 from fitting in zero bytes.
    const std::uint64_t bits = mpz_sgn(z.z) == 0 ? 0 : mpz_sizeinbase(z.z, 2);
    const std::uint64_t room = static_cast<std::uint64_t>(length) * 8;
    // Signed output reserves the top bit. In one byte 127 has 7 bits and fits while 128 has 8 and
    // does not; -128 was turned into 127 above and fits, -129 became 128 and does not. With no
    // bytes, room - 1 would wrap around in unsigned arithmetic, so that case is tested apart.
    if (is_signed ? (room == 0 ? bits > 0 : bits > room - 1) : bits > room)
        return raise_error(Exc::OverflowError, "int too big to convert");
    // The bytes are written, and complemented or reversed, a walk over each.
    QV_TRY(value::charge_work(static_cast<std::uint64_t>(length) / value::WORK_CHUNK));
    std::string out(static_cast<std::size_t>(length), '\0');
    std::size_t count = 0;
    // Only the bytes the magnitude needs are written, and the range test above ensures they fit in
    // the buffer. The zeros already there are the padding: 258 in four bytes is 02 01 00 00 before
    // any reversal.
    mpz_export(out.data(), &count, -1, 1, 0, 0, z.z); // little-endian bytes
    // Flipping the padding as well extends the sign. For -2 in two bytes the magnitude 1 is 01 00,
    // which becomes fe ff, and ff fe in big order.
    if (negative)
        for (char& c : out) c = static_cast<char>(~c);
    if (order == "big") std::reverse(out.begin(), out.end());
    return value::make_bytes(out);
}

// The receiver is ignored. Whatever form the input takes, its bytes are gathered into data, put in
// big-endian order, read as an unsigned number and then corrected for the sign.
Result<Value> int_from_bytes(const Value&, const Args& args) {
    static constexpr Signature FROM_BYTES{
        "int.from_bytes", "bytes, byteorder='big', *, signed=False", Wording::Keywords};
    const Bound<3> bound = QV_TRY(bind<3>(FROM_BYTES, args));
    std::string order = QV_TRY(byteorder_of("from_bytes", bound[1]));
    bool is_signed = bound[2] && value::is_truthy(*bound[2]);
    std::string data;
    const Value& b = classes::without_body(*bound[0]);
    const bool little = order == "little";
    if (b.is(Kind::Bytes)) {
        // Running the check on the view means a refused input is never copied.
        QV_TRY(types::check_int_bytes(value::bytes_view(b), little, is_signed));
        data = std::string(value::bytes_view(b));
    } else if (b.is(Kind::ByteArray)) {
        QV_TRY(types::check_int_bytes(b.as<value::ByteArrayBody>()->bytes, little, is_signed));
        data = b.as<value::ByteArrayBody>()->bytes;
    } else if (b.is(Kind::List) || b.is(Kind::Tuple)) {
        std::span<const Value> items = b.is(Kind::List)
                                           ? std::span<const Value>(value::list_body(b)->items)
                                           : value::tuple_items(b);
        for (const Value& item : items) {
            std::int64_t x = QV_TRY(index_arg(item));
            if (x < 0 || x > 255)
                return raise_error(Exc::ValueError, "bytes must be in range(0, 256)");
            // The range test comes before this narrowing, which would otherwise turn 256 into 0.
            data.push_back(static_cast<char>(x));
        }
    } else if (b.is(Kind::String) || QV_TRY(types::index_int(b))) {
        // These must not reach the bytes() call below, which would read an int as a length: 5
        // would become five zero bytes.
        return raise_error(Exc::TypeError,
                           fill("cannot convert '{}' object to bytes", value::type_name(b)));
    } else {
        // Other bytes-like values and iterables of ints, as bytes() reads them.
        const Value made =
            QV_TRY(call_value(builtin_value("bytes"), Args{std::span<const Value>(&b, 1), {}}));
        data = std::string(value::bytes_view(made));
    }
    QV_TRY(types::check_int_bytes(data, little, is_signed));
    QV_TRY(value::charge_work(data.size() / value::WORK_CHUNK));
    // From here data[0] is the most significant byte for either order, which both the import and
    // the sign test rely on.
    if (little) std::reverse(data.begin(), data.end());
    Mpz z;
    if (!data.empty()) mpz_import(z.z, data.size(), 1, 1, 0, 0, data.data());
    if (is_signed && !data.empty() && (static_cast<unsigned char>(data[0]) & 0x80)) {
        Mpz m;
        // A set top bit means the unsigned reading is too high by 2 to the number of bits. For ff
        // fe that is 65534 - 65536, which is -2.
        mpz_ui_pow_ui(m.z, 2, data.size() * 8);
        mpz_sub(z.z, z.z, m.z);
    }
    return value::int_from_mpz(z.z);
}

} // namespace

void add_int_methods(MethodTable& t) {
    t.add(INT_KINDS, SYM_bit_length, int_bit_length);
    t.add(INT_KINDS, SYM_bit_count, int_bit_count);
    t.add(INT_KINDS, SYM_as_integer_ratio, int_as_integer_ratio);
    t.add(INT_KINDS, SYM_conjugate, int_conjugate);
    t.add(INT_KINDS, SYM_to_bytes, int_to_bytes);
    t.add(INT_KINDS, SYM_from_bytes, int_from_bytes);
    t.add(INT_KINDS, SYM___int__, int_identity<0>);
    t.add(INT_KINDS, SYM___trunc__, int_identity<1>);
    t.add(INT_KINDS, SYM___floor__, int_identity<2>);
    t.add(INT_KINDS, SYM___ceil__, int_identity<3>);
    t.add(INT_KINDS, SYM___abs__, int_abs);
    t.add(INT_KINDS, SYM___float__, int_float);
    t.add(INT_KINDS, SYM___round__, int_round);
    t.add(INT_KINDS, SYM___pow__, int_pow);
    t.add(INT_KINDS, SYM___rpow__, int_rpow);
}

} // namespace quorvane::eval::functions::methods
