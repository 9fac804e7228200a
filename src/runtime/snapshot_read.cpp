// The snapshot's value reader: the tagged JSON form of every value kind back into values with
// bodies of their own. The blob may come from anywhere, so every form is checked and nothing
// read runs user code: dict keys and set elements are inserted with the hooks of user classes
// turned off by the import (identity equality, the written hash).
#include "runtime/snapshot_read.hpp"
#include "objects/array_body.hpp"
#include "runtime/symbol_names.hpp"

#include <gmp.h>

#include <array>
#include <charconv>
#include <cstring>
#include <limits>
#include <unordered_map>

#include "eval/functions/call.hpp"
#include "eval/functions/callables.hpp"
#include "eval/functions/methods/value_attributes.hpp"
#include "eval/functions/type_methods.hpp"
#include "eval/internal.hpp"
#include "eval/modules/module.hpp"
#include "eval/modules/modules.hpp"
#include "eval/protocol/protocol.hpp"
#include "numeric/bigint_gmp.hpp"
#include "objects/bytes_object.hpp"
#include "objects/callable_wrappers.hpp"
#include "objects/chainmap_body.hpp"
#include "objects/chainmap_view.hpp"
#include "objects/class_object.hpp"
#include "objects/datetime_value.hpp"
#include "objects/deque_body.hpp"
#include "objects/descriptor_objects.hpp"
#include "objects/dict_body.hpp"
#include "objects/exception_value.hpp"
#include "objects/function_object.hpp"
#include "objects/generator_object.hpp"
#include "objects/hash_digest.hpp"
#include "objects/iterator_object.hpp"
#include "objects/lazy_iterator.hpp"
#include "objects/list_body.hpp"
#include "objects/number_objects.hpp"
#include "objects/range_slice.hpp"
#include "objects/re_objects.hpp"
#include "objects/set_body.hpp"
#include "objects/str_object.hpp"
#include "objects/stringio_body.hpp"
#include "objects/tuple.hpp"
#include "objects/value_key.hpp"
#include "runtime/memory.hpp"
#include "runtime/snapshot.hpp"
#include "runtime/snapshot_json.hpp"
#include "runtime/snapshot_names.hpp"
#include "runtime/snapshot_write.hpp"
#include "runtime/state.hpp"
#include "text/fill.hpp"
#include "types/array_items.hpp"
#include "types/types.hpp"

namespace quorvane::snapshot {

namespace {

using value::Kind;

// The 67 kind names a value may carry (every kind but LazyProxy).
std::optional<Kind> kind_of_name(std::string_view name) {
    // Built once, on the first call, from the enumerators below KIND_COUNT, so a new kind is found
    // by its kind_name without a change here. LazyProxy is left out, and its name is refused like
    // an unknown one.
    static const std::unordered_map<std::string_view, Kind> KINDS = [] {
        std::unordered_map<std::string_view, Kind> out;
        for (int i = 0; i < value::KIND_COUNT; ++i) {
            const auto k = static_cast<Kind>(i);
            if (k != Kind::LazyProxy) out.emplace(value::kind_name(k), k);
        }
        return out;
    }();
    const auto it = KINDS.find(name);
    if (it == KINDS.end()) return std::nullopt;
    return it->second;
}

bool unit_kind(Kind k) {
    return k == Kind::None || k == Kind::NotImplemented || k == Kind::Ellipsis;
}

// Expects a kind that unit_kind accepts: whatever is neither None nor Ellipsis comes back as
// NotImplemented.
Value unit_value(Kind k) {
    return k == Kind::None       ? Value()
           : k == Kind::Ellipsis ? Value::ellipsis()
                                 : Value::not_implemented();
}

// Returns -1 when the two characters are missing or are no digits. Two digits give 0 to 99, so
// callers can test for a negative result.
int two_digits(std::string_view t, std::size_t at) {
    if (at + 2 > t.size() || t[at] < '0' || t[at] > '9' || t[at + 1] < '0' || t[at + 1] > '9')
        return -1;
    return (t[at] - '0') * 10 + (t[at + 1] - '0');
}

bool leap(int y) {
    return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0;
}

// "YYYY-MM-DD" at the start of `t`.
std::optional<value::CivilDate> parse_date(std::string_view t) {
    // The length test covers the fixed positions read below. Text after the tenth character is
    // ignored, which lets a whole date-time be passed; a caller that wants a date alone must check
    // the length itself.
    if (t.size() < 10 || t[4] != '-' || t[7] != '-') return std::nullopt;
    const int hi = two_digits(t, 0), lo = two_digits(t, 2);
    const int month = two_digits(t, 5), day = two_digits(t, 8);
    if (hi < 0 || lo < 0 || month < 1 || month > 12 || day < 1) return std::nullopt;
    const int year = hi * 100 + lo;
    static constexpr int DAYS[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    // The month was checked above, so the index is valid. February of 2024 gets 28 + 1 = 29 days,
    // while February of 1900 stays at 28, since 1900 is divisible by 100 but not by 400.
    const int last = DAYS[month - 1] + (month == 2 && leap(year) ? 1 : 0);
    if (year < 1 || day > last) return std::nullopt;
    return value::CivilDate{year, month, day};
}

// "HH:MM:SS" with an optional fraction of 1 to 9 digits, the whole of `t`; microseconds.
std::optional<std::int64_t> parse_time(std::string_view t) {
    // Positions 2 and 5 must hold colons, and two_digits checks the rest. A second of 60 is
    // refused, so leap seconds cannot be read.
    if (t.size() < 8 || t[2] != ':' || t[5] != ':') return std::nullopt;
    const int h = two_digits(t, 0), m = two_digits(t, 3), sec = two_digits(t, 6);
    if (h < 0 || h > 23 || m < 0 || m > 59 || sec < 0 || sec > 59) return std::nullopt;
    std::int64_t us = (std::int64_t{h} * 3600 + m * 60 + sec) * value::US_PER_SECOND;
    if (t.size() == 8) return us;
    // Ten to eighteen characters leave one to nine digits after the point. Digits past the sixth
    // are checked but dropped, and a short fraction is filled up with zeros: ".5" gives 5 and then
    // 500000, ".123456789" gives 123456.
    if (t[8] != '.' || t.size() < 10 || t.size() > 18) return std::nullopt;
    std::int64_t frac = 0;
    std::size_t digits = 0;
    for (std::size_t i = 9; i < t.size(); ++i, ++digits) {
        if (t[i] < '0' || t[i] > '9') return std::nullopt;
        if (digits < 6) frac = frac * 10 + (t[i] - '0');
    }
    for (; digits < 6; ++digits) frac *= 10;
    return us + frac;
}

// The record of a time or datetime: its clock text, its UTC offset in seconds (null when naive)
// with its fraction of a second (absent when none), and its fold (absent in blobs written before
// folds were kept, and when 0).
struct Clock {
    std::string text;
    // Whole seconds rounded down, since the fraction below is added to them: half a second west of
    // UTC is -1 with a fraction of 500000.
    std::optional<std::int64_t> offset;
    std::int64_t fraction_us = 0;
    bool fold = false;
    // Stays 0 when the record gives no name.
    std::uint32_t zone_name = 0;
    // A timezone a constructor made: an object of its own.
    bool own = false;
    // A zone object of a script's tzinfo class, held instead of an offset.
    std::optional<Value> tzinfo;
    // The hash of the value holding it, as the snapshot wrote it.
    std::optional<std::int64_t> hash;

    // The value made of this record, its hash remembered for the rest of the reading.
    Value held(Value v) const {
        // A hash of -1 is passed over, as it is no hash a value can have.
        if (hash && *hash != -1) value::remember_imported_hash(v, *hash);
        return v;
    }

    // The zone a time or datetime of this record holds (nothing when naive).
    Result<std::optional<value::HeldZone>> zone() const {
        // A tzinfo object wins over a numeric offset when a record holds both. A missing offset is
        // not the same as an offset of 0: the first makes the value naive, the second puts it at
        // UTC.
        if (tzinfo) return value::hold_zone_object(*tzinfo);
        if (!offset) return std::nullopt;
        return value::hold_zone(*offset * value::US_PER_SECOND + fraction_us, zone_name);
    }
};

// Checks the offset read: strictly within a day either way, its fraction within a second.
Result<void> check_offset(const Clock& c) {
    if (c.fraction_us < 0 || c.fraction_us >= value::US_PER_SECOND)
        return read_error(fill("invalid value: UTC offset fraction {}", c.fraction_us));
    // The fraction is added upwards, so the lower bound depends on it. -86400 with 500000 stands
    // for -86399.5 seconds and is allowed, while -86400 with no fraction is a full day and is
    // refused. The upper bound is excluded whatever the fraction.
    if (c.offset &&
        (*c.offset < -86400 || *c.offset >= 86400 || (*c.offset == -86400 && c.fraction_us == 0)))
        return read_error(fill("invalid value: UTC offset {}", *c.offset));
    return {};
}

Result<Clock> read_clock(ValueReader& r, std::string_view text_field, std::string_view record) {
    JsonReader& j = r.j;
    // The callback below picks a field by its index in this list. Only the name of the first
    // differs between the two users of this function: "t" for a time and "dt" for a datetime.
    const std::string_view fields[] = {text_field,     "tz_offset_secs", "fold", "tz_name",
                                       "tz_offset_us", "tzinfo",         "hash"};
    static constexpr bool REQUIRED[] = {true, false, false, false, false, false, false};
    bool seen[7] = {};
    Clock c;
    QV_TRY(j.record(
        record, fields, REQUIRED, 2,
        [&](std::size_t i) -> Result<void> {
            // The last branch is index 1, the offset. A null there is consumed and leaves the
            // offset empty, which marks a naive value; an absent field has the same effect. A null
            // is not accepted for the other fields.
            if (i == 0)
                c.text = QV_TRY(j.string());
            else if (i == 2)
                c.fold = QV_TRY(j.u32()) != 0;
            else if (i == 3)
                c.zone_name = QV_TRY(value::intern_zone_name(QV_TRY(j.string())));
            else if (i == 4)
                c.fraction_us = QV_TRY(j.i64());
            else if (i == 6)
                c.hash = QV_TRY(j.i64());
            else if (i == 5) {
                c.tzinfo = QV_TRY(r.value());
                // Only the kind is checked here: an instance of whatever class passes, and
                // anything else is refused before hold_zone_object sees it.
                if (!c.tzinfo->is(Kind::Instance))
                    return read_error("invalid value: a tzinfo that is no instance");
            } else if (!j.null())
                c.offset = QV_TRY(j.i64());
            return {};
        },
        seen));
    // The check waits for the end of the record because fields may come in any order and the test
    // needs the offset and its fraction together.
    QV_TRY(check_offset(c));
    return c;
}

// A timezone of a name or a fraction of a second:
// {"tz_offset_secs": n, "tz_offset_us": n, "tz_name": text}.
Result<Clock> read_zone_record(JsonReader& j) {
    static constexpr std::string_view FIELDS[] = {"tz_offset_secs", "tz_name", "tz_offset_us",
                                                  "own"};
    // The offset is required by name, and the array form needs at least two entries, so a Clock
    // from here holds an offset. The TimeZone branch of payload() dereferences it without a test.
    static constexpr bool REQUIRED[] = {true, false, false, false};
    bool seen[4] = {};
    Clock c;
    QV_TRY(j.record(
        "struct TimeZone with 2 elements", FIELDS, REQUIRED, 2,
        [&](std::size_t i) -> Result<void> {
            if (i == 0)
                c.offset = QV_TRY(j.i64());
            else if (i == 1)
                c.zone_name = QV_TRY(value::intern_zone_name(QV_TRY(j.string())));
            else if (i == 2)
                c.fraction_us = QV_TRY(j.i64());
            else
                c.own = QV_TRY(j.boolean());
            return {};
        },
        seen));
    QV_TRY(check_offset(c));
    return c;
}

// Whether an array of `code` can hold `v` as the array module stores its items.
bool fits_typecode(char code, const Value& v) {
    // The lower bound is signed and the upper one unsigned, so that one table can describe both
    // the signed and the unsigned 64-bit codes.
    struct Range {
        char code;
        std::int64_t min;
        std::uint64_t max;
    };
    static constexpr Range RANGES[] = {
        {'b', -128, 127},
        {'B', 0, 255},
        {'h', -32768, 32767},
        {'H', 0, 65535},
        {'i', INT32_MIN, INT32_MAX},
        {'I', 0, UINT32_MAX},
        {'l', INT64_MIN, INT64_MAX},
        {'L', 0, UINT64_MAX},
        {'q', INT64_MIN, INT64_MAX},
        {'Q', 0, UINT64_MAX},
    };
    // Items are checked as they are stored and not converted, so an int is refused for the float
    // codes even where its value would fit.
    if (code == 'f' || code == 'd') return v.is(Kind::Float);
    // A 'u' item is a character, or a 32-bit unit that is none (see array_read).
    if (code == 'u')
        return (v.is(Kind::String) && value::str_length(v) == 1) ||
               (v.is(Kind::Int) && v.int_value() > 0x10FFFF && v.int_value() <= UINT32_MAX);
    for (const Range& r : RANGES) {
        if (r.code != code) continue;
        // A BigInt fits only the codes whose maximum is the full unsigned 64-bit range, L and Q,
        // and only when it is positive and at most 64 bits long: 2**63 passes, 2**64 needs 65 bits
        // and fails.
        if (v.is(Kind::BigInt))
            return r.max == UINT64_MAX && value::bigint_sign(v) > 0 &&
                   value::bigint_bit_length(v) <= 64;
        if (!v.is(Kind::Int)) return false;
        const std::int64_t x = v.int_value();
        // A negative x that passed the lower bound skips the second comparison, where the cast
        // would turn -1 into 2**64 - 1.
        return x >= r.min && (x < 0 || static_cast<std::uint64_t>(x) <= r.max);
    }
    // A code that is not in the table is answered with false, not with an error.
    return false;
}

} // namespace

// Reads a JSON array of values in order. Callers build their container from the finished vector,
// so an element cannot refer back to that container: its id is not filed until later.
Result<std::vector<Value>> ValueReader::values() {
    std::vector<Value> out;
    QV_TRY(j.array([&]() -> Result<void> {
        out.push_back(QV_TRY(value()));
        return {};
    }));
    return out;
}

// The form is [sign, limbs], with 32-bit limbs and the least significant one first: [1, [0, 1]] is
// 2**32 and [-1, [5]] is -5. Fraction uses this form for both of its parts as well.
Result<Value> ValueReader::bigint() {
    int sign = 0;
    std::vector<std::uint32_t> digits;
    std::size_t count = 0;
    QV_TRY(j.array([&]() -> Result<void> {
        switch (count++) {
        case 0: {
            const std::int64_t s = QV_TRY(j.i64());
            if (s < -1 || s > 1) return read_error(fill("invalid value: sign {}", s));
            sign = static_cast<int>(s);
            return {};
        }
        case 1:
            return j.array([&]() -> Result<void> {
                digits.push_back(QV_TRY(j.u32()));
                return {};
            });
        default: return read_error("invalid length, expected 2 elements in a big integer");
        }
    }));
    // The callback refuses a third element; this catches an array that ended after none or one.
    if (count != 2) return read_error("invalid length, expected 2 elements in a big integer");
    // A coarse limit on the number of limbs, applied before GMP builds the number. The 32 spare
    // bits let a number through whose top limb is only partly used; its exact size is tested
    // below.
    if (digits.size() * 32 > state::current().limits.max_int_bits + 32)
        return read_error("big integer exceeds max_int_bits");
    value::Mpz z;
    // The order -1 puts the least significant limb first, the endianness 0 means the machine's own
    // byte order, and 0 nail bits use each limb whole.
    if (!digits.empty())
        mpz_import(z.z, digits.size(), -1, sizeof(std::uint32_t), 0, 0, digits.data());
    if (sign < 0) mpz_neg(z.z, z.z);
    // A sign of 0 makes the number zero, whatever the limbs hold.
    if (sign == 0) mpz_set_ui(z.z, 0);
    if (mpz_sgn(z.z) != 0 && mpz_sizeinbase(z.z, 2) > state::current().limits.max_int_bits)
        return read_error("big integer exceeds max_int_bits");
    return value::int_from_mpz(z.z);
}

// Splits the text into an integer coefficient and a scale, the number of digits after the point.
// "12.50E+1" gives the digits 1250 and the scale 2 - 1 = 1, which is 1250 * 10**-1 = 125.0. The
// trailing zero is kept, since decimals with different scales print differently.
Result<Value> ValueReader::decimal_text(std::string_view t, int decimal_kind) {
    const auto kind = static_cast<value::DecimalKind>(decimal_kind);
    // An infinity has no digits; a NaN's are its payload.
    if (kind == value::DecimalKind::PosInf || kind == value::DecimalKind::NegInf)
        return value::make_decimal(Value::from_int(0), 0, kind);
    std::size_t p = 0;
    bool negative = false;
    if (p < t.size() && (t[p] == '-' || t[p] == '+')) negative = t[p++] == '-';
    std::string digits;
    std::int64_t scale = 0;
    bool point = false;
    for (; p < t.size(); ++p) {
        if (t[p] >= '0' && t[p] <= '9') {
            digits += t[p];
            if (point) ++scale;
        } else if (t[p] == '.' && !point) {
            point = true;
        } else {
            break;
        }
    }
    // A sign or a point alone is no number. Digits on one side of the point are enough, so "5."
    // and ".5" pass.
    if (digits.empty()) return read_error(fill("invalid decimal text \"{}\"", t));
    if (p < t.size() && (t[p] == 'e' || t[p] == 'E')) {
        ++p;
        bool exp_negative = false;
        if (p < t.size() && (t[p] == '-' || t[p] == '+')) exp_negative = t[p++] == '-';
        std::int64_t exp = 0;
        const std::size_t start = p;
        for (; p < t.size() && t[p] >= '0' && t[p] <= '9'; ++p) {
            // Past every exponent a context allows (CPython's reach 2 * 10**18), short of overflow.
            if (exp > 230'000'000'000'000'000) return read_error("decimal exponent out of range");
            // exp is at most 23 * 10**16 here, so the new value stays below 24 * 10**17 and within
            // 64 bits.
            exp = exp * 10 + (t[p] - '0');
        }
        if (p == start) return read_error(fill("invalid decimal text \"{}\"", t));
        // A positive exponent moves the point to the right and so lowers the scale, which may
        // become negative: "1E+3" has the scale -3.
        scale -= exp_negative ? -exp : exp;
    }
    // Characters left over after the digits or the exponent make the whole text invalid.
    if (p != t.size()) return read_error(fill("invalid decimal text \"{}\"", t));
    // The sign goes into the integer coefficient, where that of a negative zero is lost; the kind
    // NegZero has to carry it.
    Value coefficient = QV_TRY(value::int_from_decimal_text((negative ? "-" : "") + digits));
    return value::make_decimal(std::move(coefficient), scale, kind);
}

// A decimal key is one text without a kind beside it, so the kind decimal_text needs is worked out
// here. "-Infinity" gives NegInf, "sNaN12" gives SNan with the payload 12, and "-0.00" gives
// NegZero.
Result<Value> ValueReader::decimal_key(std::string_view text) {
    using value::DecimalKind;
    const bool negative = !text.empty() && text[0] == '-';
    const std::string_view body = text.substr(negative ? 1 : 0);
    if (body == "Infinity")
        return decimal_text("0",
                            static_cast<int>(negative ? DecimalKind::NegInf : DecimalKind::PosInf));
    for (const bool signaling : {true, false}) {
        const std::string_view mark = signaling ? "sNaN" : "NaN";
        if (!body.starts_with(mark)) continue;
        const std::string_view payload = body.substr(mark.size());
        // The payload must be digits alone. Without this test decimal_text would also accept a
        // sign, a point or an exponent after the mark.
        if (!payload.empty() && payload.find_first_not_of("0123456789") != std::string_view::npos)
            return read_error(fill("invalid decimal text \"{}\"", text));
        const DecimalKind kind = signaling ? (negative ? DecimalKind::NegSNan : DecimalKind::SNan)
                                           : (negative ? DecimalKind::NegNan : DecimalKind::Nan);
        return decimal_text(payload.empty() ? "0" : payload, static_cast<int>(kind));
    }
    // A finite decimal: only its text, the sign of a zero included.
    const std::string_view digits = body.substr(0, body.find_first_of("eE"));
    // The exponent is cut off before nonzero digits are looked for, so "-0E+5" still counts as a
    // zero. A text that is just "-" passes this test too, and decimal_text then refuses it for
    // having no digits.
    const bool neg_zero = negative && digits.find_first_not_of("0.") == std::string_view::npos;
    return decimal_text(text,
                        static_cast<int>(neg_zero ? DecimalKind::NegZero : DecimalKind::Normal));
}

namespace {

// Keys sharing one hash are compared with each other on every insertion; a blob may not make
// an import quadratic with thousands of them.
constexpr std::size_t MAX_SHARED_HASH = 64;

// Counts the keys of one container by their hash. Each dict or set being read has its own object,
// so equal hashes in different containers do not add up.
class HashSpread {
public:
    Result<void> add(std::int64_t hash) {
        // The count is raised before the comparison, so 64 keys with one hash are accepted and the
        // 65th fails. Keys are counted as they are read, equal ones included.
        if (++counts_[hash] > MAX_SHARED_HASH)
            return read_error(fill("more than {} keys share the hash {}", MAX_SHARED_HASH, hash));
        return {};
    }

private:
    std::unordered_map<std::int64_t, std::size_t> counts_;
};

} // namespace

// Fills a dict the caller has made and returns it, so that the caller can file the empty dict
// under a sharing id first. The entries are an array of [key, value] pairs, and each is inserted
// with the hash that key() returned, which for an instance is the written one.
Result<Value> ValueReader::dict_into(Value dict) {
    auto* body = value::dict_body(dict);
    HashSpread spread;
    QV_TRY(j.array([&]() -> Result<void> {
        std::size_t n = 0;
        std::pair<Value, std::int64_t> k;
        Value v;
        // n picks the part of the pair to read and also catches a third element. A pair that ends
        // early is caught by the test after the array.
        QV_TRY(j.array([&]() -> Result<void> {
            switch (n++) {
            case 0: k = QV_TRY(key()); return {};
            case 1: v = QV_TRY(value()); return {};
            default: return read_error("invalid length, expected a [key, value] pair");
            }
        }));
        if (n != 2) return read_error("invalid length, expected a [key, value] pair");
        // Counted before the insertion, so the key that crosses the limit is never compared with
        // the others.
        QV_TRY(spread.add(k.second));
        return value::dict_set_hashed(*body, std::move(k.first), k.second, std::move(v));
    }));
    return dict;
}

// Keeps the names in the order of their first appearance. A repeated name keeps its place and
// takes the later value: the names a, b, a with the values 1, 2, 3 give a = 3 and then b = 2.
Result<std::vector<std::pair<std::string, Value>>> ValueReader::name_map() {
    std::vector<std::pair<std::string, Value>> out;
    std::unordered_map<std::string, std::size_t> at;
    QV_TRY(j.object([&](std::string name) -> Result<void> {
        Value v = QV_TRY(value());
        // The map takes a copy of the name, so the name can still be moved into the vector below.
        auto [it, added] = at.try_emplace(name, out.size());
        if (added)
            out.emplace_back(std::move(name), std::move(v));
        else
            out[it->second].second = std::move(v);
        return {};
    }));
    return out;
}

// Works like name_map but returns the names as str values, the form in which partials, method
// callers and pending coroutines keep their keywords. The index stays keyed by text, so repeats
// are found without comparing values.
Result<std::vector<std::pair<Value, Value>>> ValueReader::keyword_map() {
    std::vector<std::pair<Value, Value>> out;
    std::unordered_map<std::string, std::size_t> at;
    QV_TRY(j.object([&](std::string name) -> Result<void> {
        Value v = QV_TRY(value());
        auto [it, added] = at.try_emplace(name, out.size());
        if (added)
            out.emplace_back(QV_TRY(value::make_str(name)), std::move(v));
        else
            out[it->second].second = std::move(v);
        return {};
    }));
    return out;
}

// Looks up a builtin by its tag and name. Modules are handled apart from the rest. For the other
// tags the interpreter's fallback names come first, and the tests after them see just the names
// that lookup did not settle. What no test accepts is an error.
Result<Value> ValueReader::named_builtin(std::string_view kind, std::string name) {
    if (kind == "Module") {
        if (const auto* m = eval::modules::find_module(name))
            return eval::modules::module_value(*m);
        if (name == "collections.abc") return eval::modules::collections_abc_value();
        return read_error(fill("unknown module '{}'", name));
    }
    Symbol sym;
    if (s.symbols.find(name, sym) && sym.id < s.fallback_names.size()) {
        const Value& v = s.fallback_names[sym.id];
        // The value found must also be of the tagged kind, so a blob cannot obtain, say, a builtin
        // function under the tag Type.
        if (value::kind_name(v.kind()) == kind) return v;
    }
    if (kind == "ExceptionType") {
        if (auto exc = find_exc(name)) return exc_type_value(*exc);
    }
    // An alias (list[int], typing.Optional[int], __main__.G[int]) and a type variable (~T)
    // are known by their texts.
    if (kind == "Type" && (name.ends_with(']') || name.starts_with('~')))
        return value::make_str(name, Kind::Type);
    // A library type (collections.deque), as its module gives it.
    if (kind == "Type" && eval::modules::module_class_value(name))
        return value::make_str(name, Kind::Type);
    // NoneType, the collections.abc classes and typing's names, as their modules give them.
    if (kind == "Type" && name == "NoneType") return value::make_str(name, Kind::Type);
    // The mark between positional and keyword arguments in lru_cache keys.
    if (kind == "Type" && name == "functools._kwd_mark") return eval::functions::keyword_mark();
    // 16 is the length of the prefix, so "collections.abc.Sized" is tested as "Sized".
    if (kind == "Type" && name.starts_with("collections.abc.") &&
        eval::modules::is_abstract_class_name(std::string_view(name).substr(16)))
        return value::make_str(name, Kind::Type);
    // The typing module is asked for the member, and the answer counts only when it is a Type
    // whose own text is the full name. A missing member or one of another kind goes on to the
    // error below.
    if (kind == "Type" && name.starts_with("typing.")) {
        Result<Value> member = eval::modules::module_member(
            eval::modules::module_value(*eval::modules::find_module("typing")),
            std::string_view(name).substr(7));
        if (member && member->is(Kind::Type) && value::name_text(*member) == name)
            return std::move(*member);
    }
    return read_error(fill("unknown {} '{}'", kind, name));
}

// Attributes are collected in `fields` and set after the record is complete, so the instance can
// be referred to while it has none of them yet. For such a reference to work the class name has to
// come before the fields, as there is no instance until it is read.
Result<Value> ValueReader::instance_record() {
    // "body": the builtin value an instance of a class extending a builtin type carries.
    static constexpr std::string_view FIELDS[] = {"class_name", "fields", "body"};
    static constexpr bool REQUIRED[] = {true, true, false};
    bool seen[3] = {};
    std::vector<std::pair<std::string, Value>> fields;
    Value body;
    // Made as soon as its class is known, so that its fields may refer to it.
    Value inst;
    QV_TRY(j.record(
        "struct InstanceValue with 2 elements", FIELDS, REQUIRED, 2,
        [&](std::size_t i) -> Result<void> {
            if (i == 0) {
                inst = QV_TRY(value::make_instance(QV_TRY(class_named(QV_TRY(j.string())))));
                // Files the still empty instance under the id of the sharing tag around it, if
                // there is one. A Ref to that id inside the attributes then finds this object.
                return made(inst);
            }
            if (i == 1)
                fields = QV_TRY(name_map());
            else
                body = QV_TRY(value());
            return {};
        },
        seen));
    // The class name is required by name and comes first by position, so the instance exists here.
    // Without a "body" field the body is None.
    inst.as<value::InstanceObject>()->body = std::move(body);
    made_with_class.push_back(inst);
    for (auto& [name, v] : fields)
        QV_TRY(value::instance_set_attr(*inst.as<value::InstanceObject>(), s.symbols.intern(name),
                                        std::move(v)));
    return inst;
}

// Reads an exception together with its chain. The cause and the members of a group are bare
// records read by recursion, while the context is a tagged value that may be a Ref. The exception
// is built at the end, when its type and arguments are both known.
Result<Value> ValueReader::exception_record() {
    static constexpr std::string_view FIELDS[] = {
        "type_name",        "message",          "cause",  "args",
        "stamped_line",     "exceptions",       "fields", "context",
        "context_is_cause", "suppress_context", "notes"};
    static constexpr bool REQUIRED[11] = {true, true};
    bool seen[11] = {};
    std::string type_name;
    Value cause, context, notes;
    bool context_is_cause = false;
    std::optional<bool> suppress_context;
    std::vector<Value> args;
    std::uint32_t stamped_line = 0;
    std::optional<std::vector<Value>> members;
    std::vector<std::pair<std::string, Value>> fields;
    QV_TRY(j.record(
        "struct ExceptionValue with 7 elements", FIELDS, REQUIRED, 3,
        [&](std::size_t i) -> Result<void> {
            switch (i) {
            case 0: type_name = QV_TRY(j.string()); break;
            // The message is read so that the position moves past it, and then dropped: the
            // exception is made from its arguments.
            case 1: QV_TRY(j.string()); break;
            case 2:
                if (!j.null()) cause = QV_TRY(exception_record());
                break;
            case 3: args = QV_TRY(values()); break;
            case 4:
                if (!j.null()) stamped_line = QV_TRY(j.u32());
                break;
            case 5:
                // A null leaves `members` unset, and an empty array sets it to no members. The
                // difference matters below, where the tuple of exceptions is made only when it is
                // set.
                if (!j.null()) {
                    members.emplace();
                    QV_TRY(j.array([&]() -> Result<void> {
                        members->push_back(QV_TRY(exception_record()));
                        return {};
                    }));
                }
                break;
            case 6: fields = QV_TRY(name_map()); break;
            case 7:
                context = QV_TRY(value());
                if (!context.is(Kind::Exception))
                    return read_error("invalid type: a context that is no exception");
                break;
            case 8: context_is_cause = QV_TRY(j.boolean()); break;
            case 9: suppress_context = QV_TRY(j.boolean()); break;
            default:
                notes = QV_TRY(value());
                if (!notes.is(Kind::List))
                    return read_error("invalid type: notes that are no list");
                break;
            }
            return {};
        },
        seen));
    Value type;
    // A builtin exception name wins over a class of the script that has the same name.
    if (auto exc = find_exc(type_name))
        type = exc_type_value(*exc);
    else
        type = QV_TRY(class_named(type_name));
    Value x = QV_TRY(value::new_exception_args(type, QV_TRY(value::make_tuple(std::move(args)))));
    // Exceptions of script classes are noted in made_with_class, as instances are; those of
    // builtin types are not.
    if (type.is(Kind::Class)) made_with_class.push_back(x);
    auto& e = *value::exception_object(x);
    e.cause = std::move(cause);
    // A record without this field gets the flag that `raise ... from` sets in Python: true when
    // there is a cause.
    e.suppress_context = suppress_context.value_or(!e.cause.is_none());
    // With context_is_cause the cause object itself becomes the context, so the two stay one
    // object. Reading the exception a second time would give two equal but separate ones, and a
    // context given in the record is not used then.
    e.context = context_is_cause ? e.cause : std::move(context);
    e.notes = std::move(notes);
    e.stamped_line = stamped_line;
    if (members) e.exceptions = QV_TRY(value::make_tuple(std::move(*members)));
    for (auto& [name, v] : fields) e.attrs.set(s.symbols.intern(name), std::move(v));
    return x;
}

// A pattern is kept as its text and flags and compiled again, through the function named compile
// in the re module's table. A text that does not compile returns that function's error.
Result<Value> ValueReader::compiled_pattern(std::string_view pattern, std::int64_t flags) {
    const auto* re = eval::modules::find_module("re");
    for (const auto& fn : re->functions) {
        if (fn.names.second != "compile") continue;
        const Value args[] = {QV_TRY(value::make_str(pattern)), Value::from_int(flags)};
        return fn.fn(Args{args, {}});
    }
    return read_error("no regular expressions");
}

namespace {

// The byte offset of character `n` of UTF-8 `text`, or none past its end.
std::optional<std::size_t> char_offset(std::string_view text, std::uint64_t n) {
    // Moves over one lead byte and the continuation bytes after it for each character. In a text
    // of a one-byte, a two-byte and a one-byte character, character 2 starts at byte 3. An n equal
    // to the number of characters gives the end of the text, which a span needs.
    std::size_t at = 0;
    for (; n > 0; --n) {
        if (at >= text.size()) return std::nullopt;
        ++at;
        while (at < text.size() && (static_cast<unsigned char>(text[at]) & 0xc0) == 0x80) ++at;
    }
    return at;
}

// Counts the bytes that are no continuation bytes, which gives one per character. A lone surrogate
// takes three bytes and counts as one.
std::uint64_t char_count(std::string_view text) {
    std::uint64_t n = 0;
    for (const char c : text) n += (static_cast<unsigned char>(c) & 0xc0) != 0x80;
    return n;
}

// A match's groups are spans of its string that hold their texts, and its bounds lie in it.
// Without the string (blobs that did not write it) each span holds its text's length.
Result<void> check_match_spans(const value::ReMatchObject& m, bool has_string, bool has_endpos) {
    if (has_string && !m.string.is(Kind::String) && !m.string.is(Kind::Bytes))
        return read_error("invalid type: a match of no string");
    // Text spans count characters and bytes spans count bytes, so the length, the group sizes and
    // the offsets below are all taken in the unit of the matched string.
    const bool bytes = m.string.is(Kind::Bytes);
    const std::string_view text = !has_string ? std::string_view()
                                  : bytes     ? value::bytes_view(m.string)
                                              : value::str_view(m.string);
    const std::uint64_t length = bytes ? text.size() : char_count(text);
    for (const auto& g : m.groups) {
        if (!g) continue;
        const std::uint64_t chars = bytes ? g->text.size() : char_count(g->text);
        // The order of the bounds is tested first, since the unsigned difference would wrap if
        // start were larger. A group of three characters from 4 must end at 7.
        if (g->start > g->end || g->end - g->start != chars)
            return read_error("invalid value: a match group whose span does not hold its text");
        if (!has_string) continue;
        // With the end inside the string and the start not after it, char_offset finds both
        // positions, so its results are used below without a test.
        if (g->end > length) return read_error("invalid value: a match group beyond its string");
        const std::size_t from = bytes ? g->start : *char_offset(text, g->start);
        const std::size_t to = bytes ? g->end : *char_offset(text, g->end);
        if (text.substr(from, to - from) != g->text)
            return read_error("invalid value: a match group that is not its string's text");
    }
    // The bounds are compared only when the record gave an endpos, as its initial value says
    // nothing about the string.
    if (has_string && has_endpos && (m.pos > m.endpos || m.endpos > length))
        return read_error("invalid value: match bounds beyond its string");
    return {};
}

} // namespace

// Reads a value in its key form and returns it with the hash to insert it under. Floats are
// written as their bits, tuples and frozensets hold keys again, and many kinds share payload()
// with plain values. An instance brings its hash with it, because computing one could call a
// method of a script's class.
Result<std::pair<Value, std::int64_t>> ValueReader::key() {
    // A key is never what a sharing tag around the container gives an id.
    making_id_.reset();
    const JsonReader::Next next = j.peek();
    if (next == JsonReader::Next::String) {
        const std::string name = QV_TRY(j.string());
        if (name == "None") return std::pair{Value(), QV_TRY(value::hash_value(Value()))};
        if (name == "Ellipsis")
            return std::pair{Value::ellipsis(), QV_TRY(value::hash_value(Value::ellipsis()))};
        return read_error(fill("invalid key \"{}\"", name));
    }
    if (next != JsonReader::Next::Object) return read_error("invalid type: expected a key");
    // The object is opened by hand and not through object(), as it must hold exactly one member; a
    // second one fails at the closing brace. Each path that succeeds has to call close() itself.
    QV_TRY(j.open('{'));
    const std::string name = QV_TRY(j.string());
    QV_TRY(j.expect(':'));
    Value k;
    std::optional<std::int64_t> stored_hash;
    if (name == "Shared" || name == "Ref") {
        // A key that other places hold too (a NaN, a big int, a str): the key form inside.
        std::pair<Value, std::int64_t> shared_key;
        if (name == "Ref") {
            const auto found = shared.find(QV_TRY(j.u64()));
            // The kind is tested before the value is hashed, so a reference to something that is
            // no leaf is refused and does not reach hash_value.
            if (found == shared.end() || !is_shared_leaf_kind(found->second.kind()))
                return read_error("invalid value: a reference to no key read before it");
            shared_key = {found->second, QV_TRY(value::hash_value(found->second))};
        } else {
            std::size_t n = 0;
            std::uint64_t id = 0;
            QV_TRY(j.array([&]() -> Result<void> {
                if (n >= 2)
                    return read_error("invalid length, expected 2 elements in a shared key");
                if (n++ == 0) {
                    id = QV_TRY(j.u64());
                    return {};
                }
                shared_key = QV_TRY(key());
                return {};
            }));
            if (n != 2) return read_error("invalid length, expected 2 elements in a shared key");
            // The id is filed after the inner key is complete, so that key cannot refer to itself.
            // emplace reports an id that is already taken, which is refused together with a wrong
            // kind.
            if (!is_shared_leaf_kind(shared_key.first.kind()) ||
                !shared.emplace(id, shared_key.first).second)
                return read_error("invalid value: a shared key of an unshared kind or id");
        }
        QV_TRY(j.expect('}'));
        j.close();
        return shared_key;
    }
    // math.nan goes by name and other floats by their 64 bits as an unsigned number:
    // 4607182418800017408 is 0x3ff0000000000000, which is 1.0. Bits keep the sign of a zero and
    // the payload of a NaN apart.
    if (name == "Float" && j.peek() == JsonReader::Next::String) {
        if (QV_TRY(j.string()) != "math.nan") return read_error("invalid value: a float key");
        k = Value::shared_nan(std::numeric_limits<double>::quiet_NaN());
    } else if (name == "Float") {
        const std::uint64_t bits = QV_TRY(j.u64());
        double d;
        std::memcpy(&d, &bits, 8);
        k = Value::from_float(d);
    } else if (name == "Complex") {
        std::uint64_t parts[2];
        std::size_t n = 0;
        QV_TRY(j.array([&]() -> Result<void> {
            // Tested before the part is stored, which keeps the index into `parts` below 2.
            if (n >= 2) return read_error("invalid length, expected 2 elements in a complex key");
            parts[n++] = QV_TRY(j.u64());
            return {};
        }));
        if (n != 2) return read_error("invalid length, expected 2 elements in a complex key");
        double re, im;
        std::memcpy(&re, &parts[0], 8);
        std::memcpy(&im, &parts[1], 8);
        k = QV_TRY(value::make_complex(re, im));
    } else if (name == "Tuple" || name == "Frozenset") {
        // The items are keys themselves, so an instance inside a tuple is read with its written
        // hash too. A frozenset is filled with the hashes as read, while a tuple takes its items
        // alone and is hashed as a whole at the end.
        std::vector<Value> items;
        std::vector<std::int64_t> hashes;
        QV_TRY(j.array([&]() -> Result<void> {
            auto [item, h] = QV_TRY(key());
            items.push_back(std::move(item));
            hashes.push_back(h);
            return {};
        }));
        if (name == "Tuple") {
            k = QV_TRY(value::make_tuple(std::move(items)));
        } else {
            k = QV_TRY(value::make_set(Kind::Frozenset));
            for (std::size_t i = 0; i < items.size(); ++i)
                QV_TRY(value::set_add_hashed(*value::set_body(k), std::move(items[i]), hashes[i]));
        }
    } else if (name == "Decimal") {
        k = QV_TRY(decimal_key(QV_TRY(j.string())));
    } else if (name == "Instance") {
        static constexpr std::string_view FIELDS[] = {"hash", "value"};
        static constexpr bool REQUIRED[] = {true, true};
        bool seen[2] = {};
        QV_TRY(j.record(
            "struct Instance with 2 elements", FIELDS, REQUIRED, 2,
            [&](std::size_t i) -> Result<void> {
                if (i == 0)
                    stored_hash = QV_TRY(j.i64());
                else
                    k = QV_TRY(value());
                return {};
            },
            seen));
        // The payload goes through value() and could be of whatever kind, so its kind is checked
        // before the written hash is trusted for it.
        if (!k.is(Kind::Instance))
            return read_error("invalid value: an instance key of no instance");
        hashed_instances.push_back(k);
        // The hash is also noted by object when the caller supplied a map for that. A hash of -1
        // is not noted, and it ends the reading further down.
        if (*stored_hash != -1 && written_hashes) (*written_hashes)[k.object()] = *stored_hash;
    } else {
        const auto kind = kind_of_name(name);
        if (!kind) return read_error(fill("unknown variant `{}`", name));
        if (unit_kind(*kind)) {
            // The three kinds without payload are written here as an object whose member is null;
            // the bare string form is handled at the top for None and Ellipsis alone.
            if (!j.null()) return read_error(fill("invalid type: {} takes no payload", name));
            k = unit_value(*kind);
        } else {
            k = QV_TRY(payload(name));
        }
    }
    QV_TRY(j.expect('}'));
    j.close();
    if (stored_hash) {
        if (*stored_hash == -1) return read_error("invalid value: hash -1");
        return std::pair{std::move(k), *stored_hash};
    }
    // For every kind but Instance the hash is computed from the value just read and not taken from
    // the blob, so a blob cannot give an int or a str a hash of its choice.
    const std::int64_t h = QV_TRY(value::hash_value(k));
    return std::pair{std::move(k), h};
}

// A value is either a bare string, for the three kinds without payload, or an object with a single
// member whose name is a kind or a sharing tag. payload() reads what belongs to a kind, and
// shared_payload() what belongs to a tag.
Result<Value> ValueReader::value() {
    const JsonReader::Next next = j.peek();
    if (next == JsonReader::Next::String) {
        const std::string name = QV_TRY(j.string());
        const auto kind = kind_of_name(name);
        if (!kind) return read_error(fill("unknown variant `{}`, expected a value kind", name));
        if (!unit_kind(*kind))
            return read_error(fill("invalid type: unit variant, expected a value with payload"));
        return unit_value(*kind);
    }
    if (next != JsonReader::Next::Object) return read_error("invalid type: expected a value");
    QV_TRY(j.open('{'));
    const std::string name = QV_TRY(j.string());
    QV_TRY(j.expect(':'));
    const auto kind = kind_of_name(name);
    Value v;
    // Shared, Ref and Vars are tags of the format and not kinds, so they are looked for only where
    // kind_of_name found nothing.
    if (!kind && (name == "Shared" || name == "Ref" || name == "Vars")) {
        v = QV_TRY(shared_payload(name));
    } else if (!kind) {
        return read_error(fill("unknown variant `{}`, expected a value kind", name));
    } else if (unit_kind(*kind)) {
        if (!j.null()) return read_error(fill("invalid type: {} takes no payload", name));
        v = unit_value(*kind);
    } else {
        // Only the value a sharing tag wraps may file itself under the tag's id.
        making_id_ = std::exchange(shared_id_, std::nullopt);
        v = QV_TRY(payload(name));
        // made() clears the id when a container files itself. For the payloads that do not,
        // clearing it here keeps the id from being used by a later value.
        making_id_.reset();
    }
    QV_TRY(j.expect('}'));
    j.close();
    return v;
}

// Vars stands for the attribute dict of the instance or function inside it, Ref for a value read
// earlier, and Shared is a pair [id, value] that files its value for later Refs. The caller has
// opened the object and closes it.
Result<Value> ValueReader::shared_payload(std::string_view tag) {
    if (tag == "Vars") {
        Value owner = QV_TRY(value());
        if (owner.is(Kind::Function) || owner.is(Kind::Lambda))
            return value::function_vars(*owner.as<value::FunctionObject>());
        if (!owner.is(Kind::Instance))
            return read_error("invalid type: vars of a value that is no instance or function");
        return value::instance_vars(*owner.as<value::InstanceObject>());
    }
    if (tag == "Ref") {
        // A Ref finds what was filed before it in reading order. That includes a container still
        // being filled, which is how a cycle comes back.
        const auto found = shared.find(QV_TRY(j.u64()));
        if (found == shared.end())
            return read_error("invalid value: a reference to no value read before it");
        return found->second;
    }
    std::size_t n = 0;
    std::uint64_t id = 0;
    Value v;
    QV_TRY(j.array([&]() -> Result<void> {
        if (n >= 2) return read_error("invalid length, expected 2 elements in a shared value");
        if (n++ == 0) {
            id = QV_TRY(j.u64());
            // Tested before the value is read, so a repeated id fails early. The contents of the
            // value could still claim the same id while they are read, hence the second test after
            // the array.
            if (shared.contains(id))
                return read_error("invalid value: a shared value id given twice");
        } else {
            // Hands the id to the value() call on the next line, which moves it on to making_id_
            // for the payload it wraps.
            shared_id_ = id;
            v = QV_TRY(value());
        }
        return {};
    }));
    if (n != 2) return read_error("invalid length, expected 2 elements in a shared value");
    // Only what the writer shares: immutable values held twice would let a small blob stand
    // for a graph whose walks (hashing, comparing, printing) grow with its unshared size.
    if (!is_shareable(v) && !is_shared_leaf_kind(v.kind()))
        return read_error("invalid value: a shared value of an unshared kind");
    // A list, dict or instance was filed under its id as it was made, before its contents.
    const auto [it, inserted] = shared.emplace(id, v);
    // A container that filed itself through made() is already in the map as this same object and
    // passes. Another object under the id means that something inside the value took it.
    if (!inserted && !it->second.same_payload(v))
        return read_error("invalid value: a shared value id given twice");
    return v;
}

// Reads the object form of a str, used where the identity of the string matters. `script_name`
// marks the text that was the script's `__name__`; the other texts go through the heap's table of
// interned strings.
Result<Value> ValueReader::interned_str() {
    static constexpr std::string_view FIELDS[] = {"interned", "script_name"};
    static constexpr bool REQUIRED[] = {true, false};
    bool seen[2] = {};
    std::string text;
    bool script_name = false;
    QV_TRY(j.record(
        "struct InternedStr with 2 elements", FIELDS, REQUIRED, 2,
        [&](std::size_t field) -> Result<void> {
            if (field == 0)
                text = QV_TRY(j.string());
            else
                script_name = QV_TRY(j.boolean());
            return {};
        },
        seen));
    if (script_name) {
        const Value* own = s.get_variable(SYM___name__);
        // The current `__name__` object is reused only when its text is the same. Otherwise a new
        // str is made, and it is not entered in the table of interned strings.
        if (own && own->is(Kind::String) && value::str_view(*own) == text) return *own;
        return value::make_str(text);
    }
    Value v = QV_TRY(value::make_str(text));
    value::Heap* heap = value::current_heap();
    // Without a current heap there is no table to search, and a str that is not held as an object
    // has nothing to enter in it.
    if (!heap || !v.is_object()) return v;
    // The one object of this text in the importing interpreter, as its constants take it.
    const std::size_t hash = std::hash<std::string_view>{}(text);
    if (value::Object* o = heap->find_interned(text, hash)) return Value::share(Kind::String, o);
    // The table gets a view of the new object's own text. A view of the local `text` would dangle
    // after the return.
    heap->add_interned(v.object(), value::str_view(v), hash);
    return v;
}

// Limits how many values a tuple or frozenset stands for when its contents are written out in
// full. The total is filed by object, where the set branch of payload() looks it up before it
// hashes an item. Without an `unfolded` map nothing is counted, and the value comes back as it is.
Result<Value> ValueReader::unfolded_within(Value v) {
    if (!unfolded || !v.is_object()) return v;
    const std::uint64_t total = unfolded_size(v, *unfolded);
    if (total > MAX_UNFOLDED_ITEMS)
        return read_error(fill("invalid value: a {} holding more than {} values written out",
                               kind_name(v.kind()), MAX_UNFOLDED_ITEMS));
    (*unfolded)[v.object()] = total;
    return v;
}

// Called by containers that can hold themselves, between making the empty container and reading
// its contents. Outside a Shared tag there is no id, and the call does nothing. Clearing the id
// afterwards makes sure that one object at most is filed under it this way.
Result<void> ValueReader::made(const Value& v) {
    if (!making_id_) return {};
    if (!shared.emplace(*making_id_, v).second)
        return read_error("invalid value: a shared value id given twice");
    making_id_.reset();
    return {};
}

// Reads what follows the kind's name, up to the closing brace, which the caller consumes.
Result<Value> ValueReader::payload(std::string_view name) {
    using namespace value;
    // The name must be one that kind_of_name knows, as its result is dereferenced without a test;
    // value() and key() check it before they call.
    const Kind kind = *kind_of_name(name);
    // Bytes are written as an array of numbers from 0 to 255, so [104, 105] is "hi". Each number
    // is range-checked before the cast to char, which would otherwise keep just its low eight
    // bits.
    auto bytes = [&]() -> Result<std::string> {
        std::string out;
        QV_TRY(j.array([&]() -> Result<void> {
            const std::uint64_t b = QV_TRY(j.u64());
            if (b > 255) return read_error(fill("invalid value: {}, expected a byte", b));
            out += static_cast<char>(b);
            return {};
        }));
        return out;
    };
    switch (kind) {
    case Kind::Bool: return Value::from_bool(QV_TRY(j.boolean()));
    case Kind::Int: return Value::from_int(QV_TRY(j.i64()));
    case Kind::BigInt: return bigint();
    case Kind::Float: {
        // A number is the usual form. The strings stand for what no JSON number can hold: the NaNs
        // and the infinities.
        if (j.peek() != JsonReader::Next::String) return Value::from_float(QV_TRY(j.number()));
        // math.nan by name; a NaN with other payload bits by its bits.
        const std::string text = QV_TRY(j.string());
        if (text == "math.nan") return Value::shared_nan(std::numeric_limits<double>::quiet_NaN());
        if (text.starts_with("bits:")) {
            std::uint64_t bits = 0;
            // 5 is the length of "bits:". The rest is one decimal number and must be consumed in
            // full: "bits:4607182418800017408" is 1.0. A malformed rest falls through to
            // named_float, which refuses the whole text.
            const auto r = std::from_chars(text.data() + 5, text.data() + text.size(), bits);
            if (r.ec == std::errc() && r.ptr == text.data() + text.size()) {
                double d;
                std::memcpy(&d, &bits, 8);
                return Value::from_float(d);
            }
        }
        return Value::from_float(QV_TRY(named_float(text)));
    }
    case Kind::Complex: {
        double parts[2];
        std::size_t n = 0;
        QV_TRY(j.array([&]() -> Result<void> {
            if (n >= 2) return read_error("invalid length, expected 2 elements in a complex");
            // float_number also takes the names of the NaNs and infinities, so either part may be
            // one of them.
            parts[n++] = QV_TRY(j.float_number());
            return {};
        }));
        if (n != 2) return read_error("invalid length, expected 2 elements in a complex");
        return make_complex(parts[0], parts[1]);
    }
    case Kind::String:
        // An object is the form for strings whose identity counts; a plain JSON string makes a str
        // from its text.
        if (j.peek() == JsonReader::Next::Object) return interned_str();
        return make_str(QV_TRY(j.string()));
    case Kind::ToolName: return make_str(QV_TRY(j.string()), kind);
    case Kind::Type:
    case Kind::BuiltinName:
    case Kind::ExceptionType:
    // The tag is passed along with the name, so that the lookup can refuse a builtin that is of
    // another of these four kinds.
    case Kind::Module: return named_builtin(name, QV_TRY(j.string()));
    case Kind::Class: return class_named(QV_TRY(j.string()));
    case Kind::Bytes: return make_bytes(QV_TRY(bytes()));
    case Kind::ByteArray: return make_bytearray(QV_TRY(bytes()));
    case Kind::MemoryView: {
        Value viewed = QV_TRY(value());
        if (!viewed.is(Kind::Bytes) && !viewed.is(Kind::ByteArray) && !viewed.is(Kind::Array))
            return read_error("invalid value: a memoryview views bytes, a bytearray or an array");
        return make_memoryview(std::move(viewed));
    }
    case Kind::StringIO: {
        static constexpr std::string_view FIELDS[] = {"buf", "pos"};
        static constexpr bool REQUIRED[] = {true, true};
        bool seen[2] = {};
        std::string buf;
        std::uint64_t pos = 0;
        QV_TRY(j.record(
            "struct StringIoData with 2 elements", FIELDS, REQUIRED, 2,
            [&](std::size_t i) -> Result<void> {
                if (i == 0)
                    buf = QV_TRY(j.string());
                else
                    pos = QV_TRY(j.u64());
                return {};
            },
            seen));
        Value v = QV_TRY(make_stringio(std::move(buf)));
        // make_stringio takes the text alone, so the position is set on the finished body.
        v.as<StringIoBody>()->pos = pos;
        return v;
    }
    case Kind::List: {
        // The list is filed while it is empty, so it can hold itself: {"Shared": [7, {"List":
        // [{"Ref": 7}]}]} is a list whose one item is that list.
        Value list = QV_TRY(make_list());
        QV_TRY(made(list));
        QV_TRY(j.array(
            [&]() -> Result<void> { return list_append(*list_body(list), QV_TRY(value())); }));
        return list;
    }
    // A tuple is made after its items and is not filed beforehand, so a Ref to it from inside one
    // of them finds nothing and is refused.
    case Kind::Tuple: return unfolded_within(QV_TRY(make_tuple(QV_TRY(values()))));
    case Kind::Array: {
        static constexpr std::string_view FIELDS[] = {"typecode", "items"};
        static constexpr bool REQUIRED[] = {true, true};
        bool seen[2] = {};
        std::string code;
        std::vector<Value> items;
        QV_TRY(j.record(
            "struct Array with 2 elements", FIELDS, REQUIRED, 2,
            [&](std::size_t i) -> Result<void> {
                if (i == 0)
                    code = QV_TRY(j.string());
                else
                    items = QV_TRY(values());
                return {};
            },
            seen));
        static constexpr std::string_view CODES = "bBuhHiIlLqQfd";
        // The checks wait for the end of the record, since the items may come before the typecode.
        // After them, make_array_of gets a known code and items that fit it.
        if (code.size() != 1 || CODES.find(code[0]) == std::string_view::npos)
            return read_error(fill("invalid value: typecode \"{}\"", code));
        for (const Value& item : items)
            if (!fits_typecode(code[0], item))
                return read_error(
                    fill("invalid value: an item that typecode '{}' cannot hold", code));
        return types::make_array_of(code[0], items);
    }
    case Kind::Dict:
    case Kind::OrderedDict:
    case Kind::Counter: {
        Value dict = QV_TRY(make_dict(kind));
        // All three dict kinds are filed before their entries are read, so a value inside may
        // refer to the dict around it.
        QV_TRY(made(dict));
        return dict_into(std::move(dict));
    }
    case Kind::DictView: {
        static constexpr std::string_view FIELDS[] = {"dict", "kind"};
        static constexpr bool REQUIRED[] = {true, true};
        bool seen[2] = {};
        // An array of pairs fills this new dict. An object is a tagged value and takes its place,
        // so the view then shows a dict that other places hold too.
        Value dict = QV_TRY(make_dict());
        std::optional<std::size_t> view;
        QV_TRY(j.record(
            "struct DictView with 2 elements", FIELDS, REQUIRED, 2,
            [&](std::size_t i) -> Result<void> {
                // The dict itself when the export found it in other places too.
                if (i == 0 && j.peek() == JsonReader::Next::Object) {
                    dict = QV_TRY(value());
                    if (!value::has_dict_body(dict))
                        return read_error("invalid type: a dict view of a value that is no dict");
                } else if (i == 0) {
                    QV_TRY(dict_into(dict));
                } else {
                    const std::string k = QV_TRY(j.string());
                    view = name_index(DICT_VIEW_KIND_NAMES, k);
                    if (!view) return read_error(fill("unknown variant `{}`", k));
                }
                return {};
            },
            seen));
        // The kind is required in both forms of the record, so `view` is set. The cast depends on
        // DICT_VIEW_KIND_NAMES standing in the order of the enumeration.
        return make_dict_view(dict, static_cast<value::DictViewKind>(*view));
    }
    case Kind::Set:
    case Kind::Frozenset: {
        // The items as values, or in the key form that keeps the hashes of instances.
        Value set = QV_TRY(make_set(kind));
        HashSpread spread;
        // An array holds plain values, while an object is the record of keys and table layout.
        // This is decided before anything is read, because `items` uses it to choose between key()
        // and value().
        const bool keyed = j.peek() == JsonReader::Next::Object;
        std::vector<std::pair<Value, std::int64_t>> read_keys;
        auto items = [&]() -> Result<void> {
            return j.array([&]() -> Result<void> {
                std::pair<Value, std::int64_t> item;
                if (keyed) {
                    item = QV_TRY(key());
                } else {
                    item.first = QV_TRY(value());
                    // Hashing walks a tuple as written out: older blobs give tuples here, in
                    // full, and the sharing tags of newer ones may not stand for more.
                    if (unfolded && item.first.is_object()) {
                        // The size was filed by unfolded_within, so this applies to tuples and
                        // frozensets. hashed_through_ is a member and not a local, which makes the
                        // limit hold for the sets of the whole reading together and not for each
                        // set by itself.
                        const auto found = unfolded->find(item.first.object());
                        if (found != unfolded->end() &&
                            (hashed_through_ += found->second) > MAX_UNFOLDED_ITEMS)
                            return read_error(fill(
                                "invalid value: set items that hash through more than {} values",
                                MAX_UNFOLDED_ITEMS));
                    }
                    item.second = QV_TRY(hash_value(item.first));
                    if (item.first.is(Kind::Instance)) hashed_instances.push_back(item.first);
                }
                QV_TRY(spread.add(item.second));
                // Copied before the item is moved into the set. take_layout needs the keys with
                // their hashes in the order they were read.
                if (keyed) read_keys.push_back(item);
                QV_TRY(set_add_hashed(*set_body(set), std::move(item.first), item.second));
                return {};
            });
        };
        if (!keyed) {
            // Plain values bring no layout, so the set is finished once they are inserted.
            QV_TRY(items());
            return kind == Kind::Frozenset ? unfolded_within(std::move(set)) : set;
        }
        // The table's layout, when the writer gave it: its size, the pop finger, the slots of
        // the items and those of the deleted entries.
        static constexpr std::string_view FIELDS[] = {"keys", "table"};
        static constexpr bool REQUIRED[] = {true, false};
        bool seen[2] = {};
        std::uint64_t size = 0, finger = 0;
        std::vector<std::size_t> at[2];
        QV_TRY(j.record(
            "struct SetKeys with 2 elements", FIELDS, REQUIRED, 1,
            [&](std::size_t i) -> Result<void> {
                if (i == 0) return items();
                std::size_t n = 0;
                QV_TRY(j.array([&]() -> Result<void> {
                    switch (n++) {
                    case 0: size = QV_TRY(j.u64()); return {};
                    case 1: finger = QV_TRY(j.u64()); return {};
                    case 2:
                    case 3:
                        return j.array([&]() -> Result<void> {
                            // The switch has already raised n, so it is 3 while the third element
                            // is read and 4 during the fourth. The subtraction gives at[0] for the
                            // slots of the items and at[1] for those of the deleted entries.
                            at[n - 3].push_back(QV_TRY(j.u64()));
                            return {};
                        });
                    default:
                        return read_error("invalid length, expected 4 elements in a set table");
                    }
                }));
                if (n != 4) return read_error("invalid length, expected 4 elements in a set table");
                return {};
            },
            seen));
        // A layout the hashes read here do not fit (an item hashed by its identity has another
        // one now, or the blob was made by hand) is dropped: the set stays as inserting its
        // items made it.
        if (seen[1] && set_body(set)->table.take_layout(size, read_keys, at[0], at[1], finger))
            QV_TRY(set_recharge(*set_body(set)));
        return kind == Kind::Frozenset ? unfolded_within(std::move(set)) : set;
    }
    case Kind::DefaultDict: {
        static constexpr std::string_view FIELDS[] = {"items", "factory"};
        static constexpr bool REQUIRED[] = {true, true};
        bool seen[2] = {};
        // make_defaultdict needs the factory, which may come after the items. The entries
        // therefore wait in a plain dict and are then inserted again with the hashes stored in it,
        // without calling hash_value.
        Value items = QV_TRY(make_dict());
        Value factory;
        QV_TRY(j.record(
            "struct DefaultDictData with 2 elements", FIELDS, REQUIRED, 2,
            [&](std::size_t i) -> Result<void> {
                if (i == 0)
                    QV_TRY(dict_into(items));
                else
                    factory = QV_TRY(value());
                return {};
            },
            seen));
        Value dd = QV_TRY(make_defaultdict(std::move(factory)));
        std::size_t pos = 0;
        const DictEntry* e;
        while (dict_next(*dict_body(items), pos, e))
            QV_TRY(dict_set_hashed(*dict_body(dd), e->key, e->hash, e->value));
        return dd;
    }
    case Kind::Range: {
        static constexpr std::string_view FIELDS[] = {"start", "stop", "step"};
        static constexpr bool REQUIRED[] = {true, true, true};
        bool seen[3] = {};
        Value b[3];
        QV_TRY(j.record(
            "struct Range with 3 elements", FIELDS, REQUIRED, 3,
            [&](std::size_t i) -> Result<void> {
                // A bound beyond 64 bits is an int value.
                if (j.peek() == JsonReader::Next::Number) {
                    b[i] = Value::from_int(QV_TRY(j.i64()));
                    return {};
                }
                b[i] = QV_TRY(value());
                if (!b[i].is(Kind::Int) && !b[i].is(Kind::BigInt))
                    return read_error("invalid type: a range bound that is no int");
                return {};
            },
            seen));
        // Python has no range with a step of 0. Refusing it here keeps it from reaching
        // make_range.
        if (b[2].is(Kind::Int) && b[2].int_value() == 0)
            return read_error("invalid value: range step 0");
        return types::make_range(b[0], b[1], b[2]);
    }
    case Kind::Slice: {
        static constexpr std::string_view FIELDS[] = {"start", "stop", "step"};
        static constexpr bool REQUIRED[] = {true, true, true};
        bool seen[3] = {};
        Value b[3];
        QV_TRY(j.record(
            "struct SliceValue with 3 elements", FIELDS, REQUIRED, 3,
            [&](std::size_t i) -> Result<void> {
                // The parts of a slice may be of whatever kind, None for an open end included, so
                // there is no type check as there is for a range.
                b[i] = QV_TRY(value());
                return {};
            },
            seen));
        return make_slice(b[0], b[1], b[2]);
    }
    case Kind::Lazy: {
        static constexpr std::string_view FIELDS[] = {"items", "cursor_id", "kind"};
        static constexpr bool REQUIRED[] = {true, true, true};
        bool seen[3] = {};
        std::vector<Value> items;
        std::optional<std::size_t> lazy;
        QV_TRY(j.record(
            "struct Lazy with 3 elements", FIELDS, REQUIRED, 3,
            [&](std::size_t i) -> Result<void> {
                if (i == 0) {
                    items = QV_TRY(values());
                } else if (i == 1) {
                    // The number is read so that the position moves past it, and then dropped; the
                    // iterator is made from its items and kind alone.
                    QV_TRY(j.u64());
                } else {
                    const std::string k = QV_TRY(j.string());
                    lazy = name_index(LAZY_KIND_NAMES, k);
                    if (!lazy) return read_error(fill("unknown variant `{}`", k));
                }
                return {};
            },
            seen));
        // The index in LAZY_KIND_NAMES is used as the enumerator's number, so a kind must be added
        // to the table and the enumeration at the same place.
        return make_lazy(static_cast<value::LazyKind>(*lazy), std::move(items));
    }
    case Kind::ModuleFunction: {
        // "call": the keywords of a call of the member, whose result is the value; "class":
        // the library class whose method it is, by the last part of the name.
        static constexpr std::string_view FIELDS[] = {"module", "name", "call", "class"};
        static constexpr bool REQUIRED[] = {true, true, false, false};
        bool seen[4] = {};
        std::string texts[2];
        std::string owner;
        std::vector<std::pair<std::string, Value>> call;
        QV_TRY(j.record(
            "struct ModuleFunction with 2 elements", FIELDS, REQUIRED, 2,
            [&](std::size_t i) -> Result<void> {
                if (i == 2) {
                    call = QV_TRY(name_map());
                    return {};
                }
                if (i == 3) {
                    owner = QV_TRY(j.string());
                    return {};
                }
                texts[i] = QV_TRY(j.string());
                return {};
            },
            seen));
        std::vector<Kwarg> keywords;
        // The keywords alone do not tell whether the member is called: an empty "call" object
        // still means a call without arguments. The tests below therefore ask seen[2] and not
        // whether this list is empty.
        for (auto& [name, v] : call) keywords.push_back({s.symbols.intern(name), v});
        if (seen[3]) {
            // "Random.shuffle" is looked up as "shuffle". A name without a point stays whole,
            // since npos + 1 wraps to 0.
            const std::string_view own = std::string_view(texts[1]).substr(texts[1].rfind('.') + 1);
            Result<Value> cls = eval::classes::module_class(owner);
            const Value* member =
                cls && cls->is(Kind::Class)
                    ? cls->as<value::ClassObject>()->dict.find(s.symbols.intern(own))
                    : nullptr;
            // A property found under the name stands for its getter, so a getter that is itself
            // the value can be written by its property's name.
            const Value* fn = member && member->is(Kind::Property)
                                  ? &member->as<value::PropertyObject>()->getter
                                  : member;
            if (fn && fn->is(Kind::Function)) {
                if (!seen[2]) return *fn;
                // The result must again be a function. A call that fails or returns something else
                // ends in the error below, so the blob does not see the call's own error.
                Result<Value> made = eval::functions::call_value(*fn, Args{{}, keywords});
                if (made && made->is(Kind::Function)) return std::move(*made);
            }
            return read_error(fill("unknown method '{}' of class '{}'", texts[1], owner));
        }
        const auto* m = eval::modules::find_module(texts[0]);
        // Functions in the module's table are compared by their second name. A record with "call"
        // skips the table and goes through module_member.
        if (m && !seen[2]) {
            for (const auto& fn : m->functions)
                if (fn.names.second == texts[1]) return eval::modules::function_value(fn);
        }
        // A function the module's library source defines, or the one a call of it returns.
        Result<Value> member =
            m ? eval::modules::module_member(eval::modules::module_value(*m), texts[1])
              : Result<Value>(Value());
        // For an unknown module `member` holds None, which is no function, so that case ends in
        // the same error as an unknown name.
        if (member && member->is(Kind::Function)) {
            if (!seen[2]) return std::move(*member);
            Result<Value> made = eval::functions::call_value(*member, Args{{}, keywords});
            if (made && made->is(Kind::Function)) return std::move(*made);
        }
        return read_error(fill("unknown module function '{}.{}'", texts[0], texts[1]));
    }
    case Kind::Date: {
        const std::string t = QV_TRY(j.string());
        const auto d = parse_date(t);
        // parse_date looks at the first ten characters only, so the length test is what refuses
        // text after the date.
        if (!d || t.size() != 10) return read_error(fill("invalid date \"{}\"", t));
        return make_date(d->year, d->month, d->day);
    }
    case Kind::Time: {
        // A naive time without a fold is its text alone; any other is a record like DateTime's.
        if (j.peek() == JsonReader::Next::String) {
            const std::string t = QV_TRY(j.string());
            const auto us = parse_time(t);
            if (!us) return read_error(fill("invalid time \"{}\"", t));
            return make_time(*us);
        }
        const Clock c = QV_TRY(read_clock(*this, "t", "struct Time with 3 elements"));
        const auto us = parse_time(c.text);
        if (!us) return read_error(fill("invalid time \"{}\"", c.text));
        // held() comes last because the written hash is remembered for the finished value, not for
        // the record.
        return c.held(make_time(*us, c.fold, QV_TRY(c.zone())));
    }
    case Kind::DateTime: {
        const Clock c = QV_TRY(read_clock(*this, "dt", "struct DateTime with 3 elements"));
        const std::string& t = c.text;
        const auto d = parse_date(t);
        // With more than eleven characters, index 10 exists and so does text after it.
        // "2024-05-01T08:30:00" splits into the date, the T and "08:30:00"; a space in place of
        // the T is refused.
        const auto us = t.size() > 11 && t[10] == 'T' ? parse_time(std::string_view(t).substr(11))
                                                      : std::nullopt;
        if (!d || !us) return read_error(fill("invalid date-time \"{}\"", t));
        return c.held(make_datetime(*d, *us, QV_TRY(c.zone()), c.fold));
    }
    case Kind::TimeDelta: {
        // From timedelta.min to timedelta.max: 999999999 days either way, less a microsecond.
        constexpr Micros LIMIT = Micros{1000000000} * US_PER_DAY;
        // The count is in microseconds. A billion days are 8.64 * 10**19 of them, more than 64
        // bits can hold, hence the 128-bit reader.
        const Micros us = QV_TRY(j.i128());
        if (us < -Micros{999999999} * US_PER_DAY || us >= LIMIT)
            return read_error("invalid value: a timedelta outside timedelta.min to timedelta.max");
        return make_timedelta(us);
    }
    case Kind::TimeZone: {
        // The offset alone, or a record of the offset and the zone's name.
        if (j.peek() == JsonReader::Next::Number) {
            const std::int64_t secs = QV_TRY(j.i64());
            // This form has no fraction that could lift -86400 above a full day, so both bounds
            // are refused.
            if (secs <= -86400 || secs >= 86400)
                return read_error(fill("invalid value: UTC offset {}", secs));
            return make_timezone(secs * US_PER_SECOND);
        }
        const Clock c = QV_TRY(read_zone_record(j));
        const std::int64_t offset_us = *c.offset * US_PER_SECOND + c.fraction_us;
        // A timezone marked as its own has to be an object distinct from others with the same
        // offset and name, so it goes through new_timezone and not through make_timezone.
        if (c.own) return new_timezone(offset_us, c.zone_name);
        return make_timezone(offset_us, c.zone_name);
    }
    case Kind::HashDigest: {
        static constexpr std::string_view FIELDS[] = {"algo", "bytes", "params"};
        static constexpr bool REQUIRED[] = {true, true, false};
        bool seen[3] = {};
        std::string algo, data, params;
        QV_TRY(j.record(
            "struct HashDigest with 2 elements", FIELDS, REQUIRED, 2,
            [&](std::size_t i) -> Result<void> {
                if (i == 0)
                    algo = QV_TRY(j.string());
                else if (i == 1)
                    data = QV_TRY(bytes());
                else
                    params = QV_TRY(bytes());
                return {};
            },
            seen));
        const auto known = eval::functions::methods::digest_name(algo);
        // The name must be spelled exactly as digest_name returns it, so another spelling that
        // digest_name would also recognise is refused.
        if (!known || *known != algo) return read_error(fill("unknown hash algorithm '{}'", algo));
        // BLAKE2's parameter block, last-node byte and key, consistent with each other; no
        // parameters for every other digest and for OpenSSL's BLAKE2 ("blake2b512").
        if (!params.empty()) {
            const bool blake2 = algo == "blake2b" || algo == "blake2s";
            const std::size_t block = algo == "blake2b" ? 64 : 32;
            // The first byte of the parameters is the digest size and the second the key length. A
            // blake2b digest with a 16-byte key has 64 + 1 + 16 = 81 bytes, and its second byte
            // must be 16. The total is tested against the block before the subtractions, which
            // would wrap for a shorter string.
            const auto size = static_cast<unsigned char>(params[0]);
            if (!blake2 || params.size() <= block || size == 0 || size > block ||
                static_cast<unsigned char>(params[1]) != params.size() - block - 1 ||
                params.size() - block - 1 > block)
                return read_error(fill("invalid parameters of hash algorithm '{}'", algo));
        }
        return make_hash_digest(std::move(algo), std::move(data), std::move(params));
    }
    case Kind::Deque: {
        static constexpr std::string_view FIELDS[] = {"items", "maxlen"};
        static constexpr bool REQUIRED[] = {true, false};
        bool seen[2] = {};
        std::vector<Value> items;
        std::optional<std::uint64_t> maxlen;
        QV_TRY(j.record(
            "struct Deque with 2 elements", FIELDS, REQUIRED, 2,
            [&](std::size_t i) -> Result<void> {
                // A null is consumed by the test itself and leaves maxlen unset, as does an absent
                // field, which means a deque without a bound.
                if (i == 0)
                    items = QV_TRY(values());
                else if (!j.null())
                    maxlen = QV_TRY(j.u64());
                return {};
            },
            seen));
        return make_deque(std::move(items), maxlen);
    }
    case Kind::ChainMap: {
        std::vector<Value> maps = QV_TRY(values());
        // Instances are let in beside the dict kinds, so that a mapping of a script's class can be
        // one of the maps.
        for (const Value& m : maps)
            if (!is_dict_kind(m) && !m.is(Kind::Instance))
                return read_error("invalid value: a ChainMap holds mappings");
        return make_chainmap(std::move(maps));
    }
    case Kind::Decimal: {
        std::string text;
        std::optional<std::size_t> dk;
        std::size_t n = 0;
        QV_TRY(j.array([&]() -> Result<void> {
            switch (n++) {
            case 0:
                // A number is accepted in place of the text. It is read as a double and turned
                // back into text, so both forms go through decimal_text.
                if (j.peek() == JsonReader::Next::Number) {
                    const double d = QV_TRY(j.number());
                    text = fill("{}", d);
                } else {
                    text = QV_TRY(j.string());
                }
                return {};
            case 1: {
                const std::string k = QV_TRY(j.string());
                dk = name_index(DECIMAL_KIND_NAMES, k);
                if (!dk) return read_error(fill("unknown variant `{}`", k));
                return {};
            }
            default:
                return read_error(
                    "invalid length, expected tuple variant Value::Decimal with 2 elements");
            }
        }));
        if (n != 2)
            return read_error(fill(
                "invalid length {}, expected tuple variant Value::Decimal with 2 elements", n));
        // Both elements were read, so the kind is set. It is passed as a number and cast there,
        // which needs DECIMAL_KIND_NAMES to stand in the order of the enumeration.
        return decimal_text(text, static_cast<int>(*dk));
    }
    case Kind::Fraction: {
        Value parts[2];
        std::size_t n = 0;
        QV_TRY(j.array([&]() -> Result<void> {
            if (n >= 2) return read_error("invalid length, expected 2 elements in a fraction");
            parts[n++] = QV_TRY(bigint());
            return {};
        }));
        if (n != 2) return read_error("invalid length, expected 2 elements in a fraction");
        value::Mpz num, den, g;
        value_to_mpz(parts[0], num.z);
        value_to_mpz(parts[1], den.z);
        if (mpz_sgn(den.z) == 0) return read_error("invalid value: a fraction with denominator 0");
        // Brings the fraction to lowest terms with a positive denominator, whatever the blob held.
        // 2 over -4 becomes -2 over 4, the greatest common divisor is 2, and the result is -1 over
        // 2. A numerator of 0 gives a divisor equal to the denominator, so 0 over 5 becomes 0 over
        // 1.
        if (mpz_sgn(den.z) < 0) {
            mpz_neg(num.z, num.z);
            mpz_neg(den.z, den.z);
        }
        mpz_gcd(g.z, num.z, den.z);
        if (mpz_cmp_ui(g.z, 1) > 0) {
            mpz_divexact(num.z, num.z, g.z);
            mpz_divexact(den.z, den.z, g.z);
        }
        Value numerator = QV_TRY(int_from_mpz(num.z));
        Value denominator = QV_TRY(int_from_mpz(den.z));
        return make_fraction(std::move(numerator), std::move(denominator));
    }
    case Kind::Function:
    case Kind::Lambda: return read_function_record(*this, kind);
    case Kind::BuiltinTypeMethod: {
        static constexpr std::string_view FIELDS[] = {"type_name", "method"};
        static constexpr bool REQUIRED[] = {true, true};
        bool seen[2] = {};
        std::string texts[2];
        QV_TRY(j.record(
            "struct BuiltinTypeMethod with 2 elements", FIELDS, REQUIRED, 2,
            [&](std::size_t i) -> Result<void> {
                texts[i] = QV_TRY(j.string());
                return {};
            },
            seen));
        // A library type's methods (collections.deque.append) name the type with its module,
        // but for the classes CPython writes in Python (Counter, Fraction).
        const std::string& type_name = texts[0];
        // Counter and Fraction are written without their modules, so the full name is put together
        // for the lookup alone. The type itself is made from the name as the record has it.
        const std::string dotted = type_name == "Counter"    ? "collections.Counter"
                                   : type_name == "Fraction" ? "fractions.Fraction"
                                                             : type_name;
        const bool library = eval::modules::module_class_value(dotted).has_value();
        const Value type = library ? QV_TRY(value::make_str(type_name, Kind::Type))
                                   : QV_TRY(named_builtin("BuiltinName", type_name));
        return eval::functions::type_method(type, s.symbols.intern(texts[1]));
    }
    case Kind::Coroutine: {
        static constexpr std::string_view FIELDS[] = {"func", "args", "kwargs", "awaited"};
        static constexpr bool REQUIRED[] = {true, true, true, true};
        bool seen[4] = {};
        auto* c = QV_TRY(new_object<CoroutineObject>(48));
        // The coroutine exists before its fields are read, so c can be filled in place and the
        // pending call below can keep the same object.
        Value coroutine = Value::adopt(Kind::Coroutine, c);
        PendingCoroutine call;
        bool awaited = true;
        QV_TRY(j.record(
            "struct CoroutineValue with 4 elements", FIELDS, REQUIRED, 4,
            [&](std::size_t i) -> Result<void> {
                switch (i) {
                case 0: c->function = QV_TRY(read_function_record(*this, Kind::Function)); break;
                case 1: call.args = QV_TRY(values()); break;
                case 2: call.kwargs = QV_TRY(keyword_map()); break;
                default: awaited = QV_TRY(j.boolean()); break;
                }
                return {};
            },
            seen));
        // A started body, a suspended frame, stays behind: that coroutine counts as awaited.
        // One that never ran is bound to its call's arguments again once its function is
        // built.
        GeneratorObject* body = QV_TRY(new_object<GeneratorObject>(24));
        // A started body together with the awaited flag makes the coroutine spent. One that had
        // not been awaited is in this state as well until its entry in pending_coroutines is dealt
        // with.
        body->started = true;
        c->body = Value::adopt(Kind::Generator, body);
        c->awaited = true;
        if (!awaited) {
            call.coroutine = coroutine;
            pending_coroutines.push_back(std::move(call));
        }
        return coroutine;
    }
    case Kind::OperatorGetter: {
        // The payload is an object of its own, with one member that names the variant. It is
        // opened by hand, as in value(), and is closed after the branches.
        QV_TRY(j.open('{'));
        const std::string variant = QV_TRY(j.string());
        QV_TRY(j.expect(':'));
        auto* g = QV_TRY(new_object<OperatorGetterObject>(16));
        Value getter = Value::adopt(Kind::OperatorGetter, g);
        if (variant == "ItemGetter") {
            g->getter = GetterKind::Item;
            g->items = QV_TRY(values());
            // Python's itemgetter takes at least one item; the attribute variant below has the
            // same rule for its paths.
            if (g->items.empty()) return read_error("invalid length: an item getter of no items");
        } else if (variant == "AttrGetter") {
            g->getter = GetterKind::Attr;
            QV_TRY(j.array([&]() -> Result<void> {
                // One path for each attribute argument, split at the points: attrgetter("a.b",
                // "c") is written [["a", "b"], ["c"]].
                std::vector<std::string> path;
                QV_TRY(j.array([&]() -> Result<void> {
                    path.push_back(QV_TRY(j.string()));
                    return {};
                }));
                if (path.empty()) return read_error("invalid length: an empty attribute path");
                g->paths.push_back(std::move(path));
                return {};
            }));
            if (g->paths.empty())
                return read_error("invalid length: an attribute getter of no paths");
        } else if (variant == "MethodCaller") {
            g->getter = GetterKind::Method;
            static constexpr std::string_view FIELDS[] = {"name", "args", "kwargs"};
            static constexpr bool REQUIRED[] = {true, true, true};
            bool seen[3] = {};
            QV_TRY(j.record(
                "struct MethodCaller with 3 elements", FIELDS, REQUIRED, 3,
                [&](std::size_t i) -> Result<void> {
                    if (i == 0)
                        g->method = QV_TRY(j.string());
                    else if (i == 1)
                        g->items = QV_TRY(values());
                    else
                        g->kwargs = QV_TRY(keyword_map());
                    return {};
                },
                seen));
        } else {
            return read_error(fill("unknown variant `{}`", variant));
        }
        QV_TRY(j.expect('}'));
        j.close();
        return getter;
    }
    case Kind::LruCache: {
        static constexpr std::string_view FIELDS[] = {"func",   "maxsize", "typed",    "hits",
                                                      "misses", "cache",   "decorated"};
        static constexpr bool REQUIRED[] = {true, false, false, false, false, false, false};
        bool seen[7] = {};
        auto* c = QV_TRY(new_object<LruCacheObject>(48));
        Value cache = Value::adopt(Kind::LruCache, c);
        QV_TRY(j.record(
            "struct Wire with 2 elements", FIELDS, REQUIRED, 2,
            [&](std::size_t i) -> Result<void> {
                // A null maxsize is consumed by the test in the second branch and then matches
                // none of the later ones, so the bound stays unset and the cache is unbounded.
                if (i == 0)
                    c->function = QV_TRY(value());
                else if (i == 1 && !j.null())
                    c->maxsize = QV_TRY(j.u64());
                else if (i == 2)
                    c->typed = QV_TRY(j.boolean());
                else if (i == 3)
                    c->hits = QV_TRY(j.u64());
                else if (i == 4)
                    c->misses = QV_TRY(j.u64());
                else if (i == 5)
                    c->cache = QV_TRY(value());
                else if (i == 6)
                    c->decorated = QV_TRY(j.boolean());
                return {};
            },
            seen));
        // A None is allowed and is also what an absent field leaves. Other kinds must be refused
        // here, since the trimming below and later users take the cache's dict body.
        if (!c->cache.is_none() && !c->cache.is(Kind::Dict))
            return read_error("invalid value: an lru_cache whose cache is not a dict");
        // A bounded cache keeps no more than its bound, the most recent ones.
        if (c->cache.is(Kind::Dict) && c->maxsize)
            while (dict_body(c->cache)->size() > *c->maxsize)
                value::dict_pop_end(*dict_body(c->cache), false);
        return cache;
    }
    case Kind::SingleDispatch: {
        static constexpr std::string_view FIELDS[] = {"name", "default", "registry"};
        static constexpr bool REQUIRED[] = {true, true, true};
        bool seen[3] = {};
        auto* d = QV_TRY(new_object<SingleDispatchObject>(48));
        Value dispatch = Value::adopt(Kind::SingleDispatch, d);
        QV_TRY(j.record(
            "struct Wire with 3 elements", FIELDS, REQUIRED, 3,
            [&](std::size_t i) -> Result<void> {
                if (i == 0) {
                    d->name = QV_TRY(j.string());
                } else if (i == 1) {
                    d->default_function = QV_TRY(value());
                } else {
                    // The registry maps the names of types to their implementations. A name is
                    // looked for among the interpreter's fallback names, then among the abstract
                    // classes of collections.abc, and last among the script's classes, where an
                    // unknown name becomes an error.
                    return j.object([&](std::string type_name) -> Result<void> {
                        Value type;
                        Symbol sym;
                        if (s.symbols.find(type_name, sym) && sym.id < s.fallback_names.size())
                            type = s.fallback_names[sym.id];
                        // The abstract classes of collections.abc go by their type names.
                        if (type.is_none() && type_name.starts_with("collections.abc.") &&
                            eval::modules::is_abstract_class_name(
                                std::string_view(type_name).substr(16)))
                            type = QV_TRY(value::make_str(type_name, Kind::Type));
                        if (type.is_none()) type = QV_TRY(class_named(type_name));
                        d->registry.emplace_back(std::move(type), QV_TRY(value()));
                        return {};
                    });
                }
                return {};
            },
            seen));
        return dispatch;
    }
    case Kind::ExceptionMethod: {
        static constexpr std::string_view FIELDS[] = {"method", "exception"};
        static constexpr bool REQUIRED[] = {true, true};
        bool seen[2] = {};
        auto* m = QV_TRY(new_object<ExceptionMethodObject>(32));
        Value method = Value::adopt(Kind::ExceptionMethod, m);
        // The exception is written as a bare record without its kind's name, so exception_record
        // reads it directly.
        QV_TRY(j.record(
            "struct ExceptionMethod with 2 elements", FIELDS, REQUIRED, 2,
            [&](std::size_t i) -> Result<void> {
                if (i == 0)
                    m->method = QV_TRY(j.string());
                else
                    m->exception = QV_TRY(exception_record());
                return {};
            },
            seen));
        return method;
    }
    case Kind::BoundMethod: {
        static constexpr std::string_view FIELDS[] = {"receiver", "method", "function"};
        static constexpr bool REQUIRED[] = {true, true, false};
        bool seen[3] = {};
        Value receiver, function;
        std::string method;
        QV_TRY(j.record(
            "struct BoundMethod with 2 elements", FIELDS, REQUIRED, 2,
            [&](std::size_t i) -> Result<void> {
                if (i == 0) {
                    // The receiver sits in an object of its own, {"Snapshot": value}, and no other
                    // member name is accepted. The object is opened and closed by hand, so its
                    // level of nesting is given back before the next field.
                    QV_TRY(j.open('{'));
                    const std::string variant = QV_TRY(j.string());
                    if (variant != "Snapshot")
                        return read_error(
                            fill("unknown variant `{}`, expected `Snapshot`", variant));
                    QV_TRY(j.expect(':'));
                    receiver = QV_TRY(value());
                    QV_TRY(j.expect('}'));
                    j.close();
                } else if (i == 1) {
                    method = QV_TRY(j.string());
                } else {
                    function = QV_TRY(value());
                }
                return {};
            },
            seen));
        // Only what a class binds to an instance: user functions, their caches, the methods a
        // class runtime generates and builtin methods.
        switch (function.kind()) {
        // None is what `function` holds when the record has no such field; the method is then
        // known by its name alone.
        case Kind::None:
        case Kind::Function:
        case Kind::Lambda:
        case Kind::LruCache:
        case Kind::BuiltinTypeMethod:
        case Kind::ModuleFunction:
        case Kind::Property: break;
        default: return read_error("invalid value: a bound method of no function");
        }
        return make_bound_method(std::move(receiver), std::move(function), std::move(method));
    }
    case Kind::UnboundClassMethod: {
        static constexpr std::string_view FIELDS[] = {"class", "method", "function"};
        static constexpr bool REQUIRED[] = {true, true, true};
        bool seen[3] = {};
        auto* m = QV_TRY(new_object<UnboundClassMethodObject>(32));
        Value method = Value::adopt(Kind::UnboundClassMethod, m);
        QV_TRY(j.record(
            "struct UnboundClassMethod with 2 elements", FIELDS, REQUIRED, 3,
            [&](std::size_t i) -> Result<void> {
                // The class is written by its name and not as a tagged value, so class_named
                // resolves it and refuses an unknown one.
                if (i == 0)
                    m->cls = QV_TRY(class_named(QV_TRY(j.string())));
                else if (i == 1)
                    m->method = QV_TRY(j.string());
                else
                    m->function = QV_TRY(value());
                return {};
            },
            seen));
        return method;
    }
    case Kind::Super:
    case Kind::SuperClass: {
        // The two kinds share one branch and differ in their second field: Super holds an
        // instance, written as a bare instance record, and SuperClass holds a class, written by
        // its name.
        const bool instance = kind == Kind::Super;
        static constexpr std::string_view FIELDS_SUPER[] = {"defining_class", "instance"};
        static constexpr std::string_view FIELDS_CLASS[] = {"defining_class", "class_name"};
        static constexpr bool REQUIRED[] = {true, true};
        bool seen[2] = {};
        Value defining, receiver;
        QV_TRY(j.record(
            instance ? "struct Super with 2 elements" : "struct SuperClass with 2 elements",
            instance ? FIELDS_SUPER : FIELDS_CLASS, REQUIRED, 2,
            [&](std::size_t i) -> Result<void> {
                if (i == 0)
                    defining = QV_TRY(class_named(QV_TRY(j.string())));
                else if (instance)
                    receiver = QV_TRY(instance_record());
                else
                    receiver = QV_TRY(class_named(QV_TRY(j.string())));
                return {};
            },
            seen));
        return make_super(kind, std::move(defining), std::move(receiver));
    }
    case Kind::RePattern: {
        std::string pattern;
        std::int64_t flags = DEFAULT_RE_FLAGS;
        // A string alone is a pattern with the default flags. The record form gives the flags
        // explicitly and requires them.
        if (j.peek() == JsonReader::Next::String) {
            pattern = QV_TRY(j.string());
        } else {
            static constexpr std::string_view FIELDS[] = {"pattern", "flags"};
            static constexpr bool REQUIRED[] = {true, true};
            bool seen[2] = {};
            QV_TRY(j.record(
                "struct RePattern with 2 elements", FIELDS, REQUIRED, 2,
                [&](std::size_t i) -> Result<void> {
                    if (i == 0)
                        pattern = QV_TRY(j.string());
                    else
                        flags = QV_TRY(j.u32());
                    return {};
                },
                seen));
        }
        return compiled_pattern(pattern, flags);
    }
    case Kind::ReMatch: {
        static constexpr std::string_view FIELDS[] = {"groups",  "named", "string",
                                                      "pattern", "pos",   "endpos"};
        static constexpr bool REQUIRED[] = {true, true, false, false, false, false};
        bool seen[6] = {};
        // The match is made before its groups are read, so that each group can be charged to it as
        // it arrives. A long list then meets the memory limit part way and not after it has been
        // stored.
        auto* m = QV_TRY(new_object<ReMatchObject>(64));
        Value match = Value::adopt(Kind::ReMatch, m);
        GroupNames named;
        QV_TRY(j.record(
            "struct MatchValue with 2 elements", FIELDS, REQUIRED, 2,
            [&](std::size_t i) -> Result<void> {
                switch (i) {
                case 0:
                    return j.array([&]() -> Result<void> {
                        // Each group is charged as a search charges it: its record and its
                        // text.
                        if (j.null()) {
                            QV_TRY(charge_object(m, 48));
                            m->groups.emplace_back(std::nullopt);
                            return {};
                        }
                        static constexpr std::string_view GROUP[] = {"text", "start", "end"};
                        static constexpr bool GROUP_REQUIRED[] = {true, true, true};
                        bool group_seen[3] = {};
                        MatchGroup g;
                        QV_TRY(j.record(
                            "struct MatchGroup with 3 elements", GROUP, GROUP_REQUIRED, 3,
                            [&](std::size_t k) -> Result<void> {
                                if (k == 0)
                                    g.text = QV_TRY(j.string());
                                else if (k == 1)
                                    g.start = QV_TRY(j.u64());
                                else
                                    g.end = QV_TRY(j.u64());
                                return {};
                            },
                            group_seen));
                        QV_TRY(charge_object(m, 48 + g.text.size()));
                        m->groups.emplace_back(std::move(g));
                        return {};
                    });
                case 1:
                    return j.object([&](std::string name) -> Result<void> {
                        // The name is charged before it is added to the list, in the same way as
                        // the groups.
                        QV_TRY(charge_object(m, 16 + name.size()));
                        named.emplace_back(std::move(name), QV_TRY(j.u32()));
                        return {};
                    });
                case 2: m->string = QV_TRY(value()); break;
                case 3: m->pattern = QV_TRY(value()); break;
                case 4: m->pos = QV_TRY(j.u64()); break;
                default: m->endpos = QV_TRY(j.u64()); break;
                }
                return {};
            },
            seen));
        // Group 0 is the whole match, and a match always has it. Its text is also needed below,
        // when the record brings no string.
        if (m->groups.empty() || !m->groups[0])
            return read_error("invalid value: a match without its whole match");
        m->named = std::make_shared<const GroupNames>(std::move(named));
        // Each name must point at a group that was read: with three groups the numbers 0 to 2 are
        // valid and 3 is refused.
        for (const auto& [name, number] : *m->named)
            if (number >= m->groups.size())
                return read_error(
                    fill("invalid value: group {} of {} groups", number, m->groups.size()));
        // Runs before the replacements below, so it sees the string as the record gave it. seen[2]
        // and seen[5] tell a string and an endpos that were read from fields that still have their
        // initial values.
        QV_TRY(check_match_spans(*m, seen[2], seen[5]));
        // Without a string the text of the whole match takes its place. The spans are left as they
        // were read, so they may point beyond that shorter text.
        if (!m->string.is(Kind::String) && !m->string.is(Kind::Bytes))
            m->string = QV_TRY(make_str(std::string_view(m->groups[0]->text)));
        m->bytes = m->string.is(Kind::Bytes);
        // Gives the field a pattern, an empty one, when the record has none or holds a value of
        // another kind.
        if (!m->pattern.is(Kind::RePattern))
            m->pattern = QV_TRY(compiled_pattern("", DEFAULT_RE_FLAGS));
        return match;
    }
    case Kind::Generator:
    case Kind::AsyncGenerator: {
        // No frame is written: a generator whose body had ended comes back ended, one marked
        // suspended comes back lost (stepping it fails), and a record without the mark is read
        // as ended.
        static constexpr std::string_view FIELDS[] = {"id", "qualname", "suspended"};
        static constexpr bool REQUIRED[] = {true, false, false};
        bool seen[3] = {};
        std::uint64_t id = 0;
        // The name kept when a record does not bring one.
        std::string qualname = "<genexpr>";
        bool suspended = false;
        QV_TRY(j.record(
            "struct Generator with 1 elements", FIELDS, REQUIRED, 1,
            [&](std::size_t i) -> Result<void> {
                if (i == 0)
                    id = QV_TRY(j.u64());
                else if (i == 1)
                    qualname = QV_TRY(j.string());
                else
                    suspended = QV_TRY(j.boolean());
                return {};
            },
            seen));
        // The length of the name is part of the object's size, so it has to be taken before the
        // name is moved away.
        GeneratorObject* g = QV_TRY(new_object<GeneratorObject>(24 + qualname.size()));
        g->id = id;
        g->name = std::make_shared<const std::string>(std::move(qualname));
        g->started = true;
        g->lost = suspended;
        Value generator = Value::adopt(Kind::Generator, g);
        if (kind == Kind::Generator) return generator;
        // An async generator is two objects: the plain generator made above, which becomes its
        // body, and this one around it. Its closed flag is the reverse of suspended, matching
        // `lost` in the body.
        auto* ag = QV_TRY(new_object<AsyncGeneratorObject>(32));
        Value async_generator = Value::adopt(Kind::AsyncGenerator, ag);
        ag->body = std::move(generator);
        ag->closed = !suspended;
        ag->first_step = false;
        return async_generator;
    }
    case Kind::AsyncGenStep: {
        static constexpr std::string_view FIELDS[] = {"awaited", "mode", "args"};
        static constexpr bool REQUIRED[] = {true, true, true};
        bool seen[3] = {};
        auto* st = QV_TRY(new_object<AsyncGenStepObject>(48));
        Value step = Value::adopt(Kind::AsyncGenStep, st);
        // The mode stays a plain number until its range has been checked; a cast before that could
        // give a mode outside the enumeration.
        std::uint64_t mode = 0;
        QV_TRY(j.record(
            "struct AsyncGenStep with 3 elements", FIELDS, REQUIRED, 3,
            [&](std::size_t i) -> Result<void> {
                switch (i) {
                case 0: st->generator = QV_TRY(value()); break;
                case 1: mode = QV_TRY(j.u64()); break;
                default: st->args = QV_TRY(values()); break;
                }
                return {};
            },
            seen));
        // What a step must hold depends on its mode. Default needs exactly one argument, Wrapper
        // needs a coroutine and no arguments, and the other modes need an async generator. A mode
        // past Wrapper is refused first.
        const bool with_default = mode == static_cast<std::uint64_t>(AsyncStepMode::Default);
        const bool wrapper = mode == static_cast<std::uint64_t>(AsyncStepMode::Wrapper);
        if (mode > static_cast<std::uint64_t>(AsyncStepMode::Wrapper) ||
            (with_default ? st->args.size() != 1
             : wrapper    ? !st->generator.is(Kind::Coroutine) || !st->args.empty()
                          : !st->generator.is(Kind::AsyncGenerator)))
            return read_error("invalid value: an async generator step of no generator");
        st->mode = static_cast<AsyncStepMode>(mode);
        // Whatever state the step was in when it was written, it comes back closed.
        st->state = AsyncStepState::Closed;
        return step;
    }
    case Kind::BuiltinIter: return builtin_iterator_record();
    case Kind::Property: {
        static constexpr std::string_view FIELDS[] = {
            "class_name", "name", "descriptor", "getter", "setter", "deleter", "cached"};
        static constexpr bool REQUIRED[] = {true, true, false, false, false, false, false};
        // The position in this table decides how the value is built: 0 is a property, 1 and 2 are
        // wrappers whose index is cast to DescriptorKind, 3 is a generated method and 4 a member.
        // The order must therefore not change.
        static constexpr std::string_view DESCRIPTORS[] = {"Property", "StaticMethod",
                                                           "ClassMethod", "Generated", "Member"};
        bool seen[7] = {};
        std::string texts[2];
        // A record without the descriptor field counts as a generated method.
        std::size_t descriptor = 3;
        Value accessors[3];
        bool cached = false;
        QV_TRY(j.record(
            "struct Property with 2 elements", FIELDS, REQUIRED, 2,
            [&](std::size_t i) -> Result<void> {
                if (i < 2) {
                    texts[i] = QV_TRY(j.string());
                } else if (i == 2) {
                    const std::string k = QV_TRY(j.string());
                    const auto d = name_index(DESCRIPTORS, k);
                    if (!d) return read_error(fill("unknown variant `{}`", k));
                    descriptor = *d;
                } else if (i < 6) {
                    // Fields 3, 4 and 5 are the getter, the setter and the deleter, hence the
                    // shift by 3.
                    accessors[i - 3] = QV_TRY(value());
                } else {
                    cached = QV_TRY(j.boolean());
                }
                return {};
            },
            seen));
        // Generated methods and members are made from their class and name alone, so the class is
        // needed. For a property or a wrapper an empty class name just leaves the owner as None.
        if (descriptor >= 3 && texts[0].empty())
            return read_error("invalid value: a generated method or member without its class");
        Value owner;
        if (!texts[0].empty()) owner = QV_TRY(class_named(texts[0]));
        const Symbol name = s.symbols.intern(texts[1]);
        if (descriptor == 3) return make_generated_method(std::move(owner), name);
        if (descriptor == 4) return make_member(std::move(owner), name);
        // A static or class method uses the first accessor alone, as the function it wraps; a
        // setter or deleter in its record is not used.
        Value p = descriptor == 0
                      ? QV_TRY(make_property(accessors[0], accessors[1], accessors[2], Value()))
                      : QV_TRY(make_method_wrapper(static_cast<DescriptorKind>(descriptor),
                                                   accessors[0]));
        // The owner, the name and the cached flag are no arguments of the functions that make the
        // value, so they are set on the finished object.
        auto* prop = p.as<PropertyObject>();
        prop->owner = std::move(owner);
        prop->name = name;
        prop->cached = cached;
        return p;
    }
    case Kind::Instance: return instance_record();
    case Kind::Exception: return exception_record();
    case Kind::Partial: {
        static constexpr std::string_view FIELDS[] = {"func", "args", "keywords", "attrs"};
        static constexpr bool REQUIRED[] = {true, true, true, false};
        bool seen[4] = {};
        Value func;
        std::vector<Value> args;
        std::vector<std::pair<Value, Value>> keywords;
        std::vector<std::pair<std::string, Value>> attrs;
        QV_TRY(j.record(
            "struct PartialData with 3 elements", FIELDS, REQUIRED, 4,
            [&](std::size_t i) -> Result<void> {
                if (i == 0)
                    func = QV_TRY(value());
                else if (i == 1)
                    args = QV_TRY(values());
                else if (i == 2)
                    keywords = QV_TRY(keyword_map());
                else
                    attrs = QV_TRY(name_map());
                return {};
            },
            seen));
        // The extra attributes are set after the partial is made, since make_partial takes just
        // the function and its arguments.
        Value partial = QV_TRY(make_partial(std::move(func), std::move(args), std::move(keywords)));
        for (auto& [name, v] : attrs)
            partial.as<PartialObject>()->attrs.set(s.symbols.intern(name), std::move(v));
        return partial;
    }
    case Kind::EnumMember: {
        static constexpr std::string_view FIELDS[] = {"class_name", "member_name", "value", "kind"};
        static constexpr bool REQUIRED[] = {true, true, true, true};
        bool seen[4] = {};
        std::string class_name, member_name;
        Value member_value;
        std::optional<std::size_t> ek;
        QV_TRY(j.record(
            "struct EnumMember with 4 elements", FIELDS, REQUIRED, 4,
            [&](std::size_t i) -> Result<void> {
                switch (i) {
                case 0: class_name = QV_TRY(j.string()); break;
                case 1: member_name = QV_TRY(j.string()); break;
                case 2: member_value = QV_TRY(value()); break;
                default: {
                    const std::string k = QV_TRY(j.string());
                    ek = name_index(ENUM_KIND_NAMES, k);
                    if (!ek) return read_error(fill("unknown variant `{}`", k));
                }
                }
                return {};
            },
            seen));
        Value cls = QV_TRY(class_named(class_name));
        // The class's own member, so that identity holds.
        if (const Value* member = cls.as<ClassObject>()->dict.find(s.symbols.intern(member_name));
            member && member->is(Kind::EnumMember) &&
            member->as<EnumMemberObject>()->cls.object() == cls.object())
            return *member;
        // A flag combination is made once per value (so that equal ones stay identical), once
        // the class has its members.
        const auto& c = *cls.as<ClassObject>();
        // With members 1 and 2 in a flag class, the value 3 has no member of its own and is made
        // by flag_member. enum_index is None until the class has its members. A negative value or
        // one too large for an Int goes on to the last step.
        if ((c.enum_kind == value::EnumKind::Flag || c.enum_kind == value::EnumKind::IntFlag) &&
            !c.enum_index.is_none() && member_value.is(Kind::Int) && member_value.int_value() >= 0)
            return eval::protocol::flag_member(cls, member_value.int_value());
        // Reached when the class does not hold the member under this name, or not yet, and the
        // value is no flag combination to look up. The member is then made from what the record
        // says.
        return make_enum_member(cls, std::move(member_name), std::move(member_value),
                                static_cast<value::EnumKind>(*ek));
    }
    default: break;
    }
    // Reached by a kind that has no branch above. None, Ellipsis and NotImplemented have none
    // either, but value() and key() answer those before they call payload().
    return read_error(fill("the value kind {} cannot be deserialized", name));
}

} // namespace quorvane::snapshot
