// printf-style `%` formatting of str and bytes, conversion by conversion as CPython's
// PyUnicode_Format and bytes formatting do: arguments are taken in template order, so an
// error names the first conversion that fails.
#include <charconv>
#include <cmath>
#include <optional>

#include "eval/classes/builtin_bases.hpp"
#include "eval/format/access.hpp"
#include "eval/format/format.hpp"
#include "eval/format/mini_language.hpp"
#include "numeric/bigint.hpp"
#include "numeric/float_text.hpp"
#include "numeric/number_text.hpp"
#include "objects/bytes_object.hpp"
#include "objects/class_object.hpp"
#include "objects/exception_value.hpp"
#include "objects/number_objects.hpp"
#include "objects/str_object.hpp"
#include "objects/tuple.hpp"
#include "runtime/check_point.hpp"
#include "runtime/memory.hpp"
#include "text/fill.hpp"
#include "text/unicode.hpp"
#include "text/value_text.hpp"
#include "types/memoryview.hpp"
#include "types/types.hpp"

namespace quorvane::eval::format {

namespace {

// Each flag is its own bit, so a repeated flag changes nothing and the order in the template does
// not matter.
constexpr unsigned F_LJUST = 1, F_SIGN = 2, F_BLANK = 4, F_ALT = 8, F_ZERO = 16;

// One parsed conversion. PercentFormatter::conversion() fills it from the template, convert() sets
// `sign` and write() reads it all to pad the text.
struct Conversion {
    unsigned flags = 0;
    std::int64_t width = -1;
    // -1 means no precision was given, which differs from 0: '%.f' asks for no decimals, while
    // '%f' falls back to six.
    std::int64_t prec = -1;
    char32_t ch = 0;
    bool sign = false; // a numeric conversion: the sign and zero fill apply
};

// Kinds CPython treats as mappings here (they have a mapping subscript); tuples, and the
// template's own text kinds, never are.
bool is_mapping_operand(const Value& v, bool bytes) {
    // The answer does two things in run(): it permits '%(key)s' and it silences the complaint
    // about unused arguments. So 'abc' % [1] simply yields abc, while 'abc' % 5 is an error.
    switch (v.kind()) {
    case Kind::Dict:
    case Kind::OrderedDict:
    case Kind::DefaultDict:
    case Kind::Counter:
    case Kind::ChainMap:
    case Kind::List:
    case Kind::Array:
    case Kind::MemoryView:
    case Kind::Range:
    case Kind::ReMatch: return true;
    case Kind::Bytes:
    case Kind::ByteArray: return !bytes;
    default: return false;
    }
}

Result<bool> user_mapping(const Value& v) {
    // A str never is, whatever its class: only its mapping subscript would make it one.
    if (!has_user_class(v) || data_value(v).is(Kind::String)) return false;
    // Only an AttributeError means the object is no mapping. Other errors raised by the lookup are
    // passed on, not swallowed.
    auto method = get_attribute(v, "__getitem__");
    if (method) return true;
    if (is_error_of(method.error(), "AttributeError")) return false;
    return fail(std::move(method).error());
}

std::string_view bytes_of(const Value& v) {
    // The optional is dereferenced unchecked, so callers must already know that the value is
    // bytes-like. The view owns nothing and must not outlive the bytes.
    return *types::buffer_bytes(v);
}

bool is_bytes_like(const Value& v) {
    return types::buffer_bytes(v).has_value();
}

// The integer a %d, %x ... conversion formats, or the TypeError naming the conversion.
Result<Value> integer_argument(const Value& v, char32_t ch) {
    // The base 8 and 16 conversions refuse floats, decimals and fractions, whereas %d, %i and %u
    // truncate them toward zero. The flag also picks the wording of the error.
    const bool index_only = ch == 'o' || ch == 'x' || ch == 'X';
    auto wrong_type = [&]() {
        return value::raise_error(
            Exc::TypeError, fill("%{} format: {} is required, not {}", static_cast<char>(ch),
                                 index_only ? "an integer" : "a real number", value::type_name(v)));
    };
    switch (v.kind()) {
    case Kind::Bool: return Value::from_int(v.bool_value() ? 1 : 0);
    case Kind::Int:
    case Kind::BigInt: return v;
    case Kind::Float: {
        if (index_only) return wrong_type();
        const double d = v.float_value();
        if (std::isinf(d))
            return value::raise_error(Exc::OverflowError,
                                      "cannot convert float infinity to integer");
        if (std::isnan(d))
            return value::raise_error(Exc::ValueError, "cannot convert float NaN to integer");
        // Going through decimal text keeps large values whole: 1e20 does not fit in an int64, yet
        // its digits can still be read as a big int. 2.9 becomes 2 this way.
        return value::int_from_decimal_text(text::format_double(std::trunc(d), 'f', 0, 0));
    }
    case Kind::Decimal: {
        if (index_only) return wrong_type();
        const auto* dec = v.as<value::DecimalObject>();
        if (value::is_nan_kind(dec->decimal_kind))
            return value::raise_error(Exc::ValueError, "cannot convert NaN to integer");
        if (dec->decimal_kind == value::DecimalKind::PosInf ||
            dec->decimal_kind == value::DecimalKind::NegInf)
            return value::raise_error(Exc::OverflowError, "cannot convert Infinity to integer");
        // The exact digits, truncated toward zero at the point.
        std::string exact = QV_TRY(format_builtin(v, "f"));
        const std::size_t point = exact.find('.');
        if (point != std::string::npos) exact.resize(point);
        if (exact == "-0") exact = "0";
        return value::int_from_decimal_text(exact);
    }
    case Kind::Fraction: {
        if (index_only) return wrong_type();
        const auto* f = v.as<value::FractionObject>();
        // Truncation toward zero: floor division of the magnitude.
        const Value q =
            QV_TRY(types::binary_op(types::ArithOp::FloorDiv, f->numerator, f->denominator));
        const Value r = QV_TRY(types::binary_op(types::ArithOp::Mod, f->numerator, f->denominator));
        // The sign is read from the numerator alone, so the denominator has to be positive.
        const bool negative = f->numerator.is(Kind::BigInt) ? value::bigint_sign(f->numerator) < 0
                                                            : f->numerator.int_value() < 0;
        const bool exact = r.is(Kind::Int) && r.int_value() == 0;
        // Floor division rounds down, so a negative inexact quotient is one too low. For -7/2, q
        // is -4 and r is 1, and adding 1 gives -3. For -4/1, r is 0 and q stays.
        if (negative && !exact) return types::binary_op(types::ArithOp::Add, q, Value::from_int(1));
        return q;
    }
    case Kind::EnumMember: {
        const auto* m = v.as<value::EnumMemberObject>();
        // Enum members with an integer value are formatted as that value by recursion. Enum kinds
        // not named here go on to the checks below the switch.
        if (m->enum_kind == value::EnumKind::Int || m->enum_kind == value::EnumKind::IntFlag)
            return integer_argument(m->value, ch);
        if (m->enum_kind == value::EnumKind::Float)
            return index_only ? wrong_type() : integer_argument(m->value, ch);
        break;
    }
    default: break;
    }
    // An int of a subclass is formatted as the int it is, its class's methods not asked.
    if (const Value* body = classes::builtin_body(v);
        body && (body->is(Kind::Int) || body->is(Kind::BigInt)))
        return *body;
    if (has_user_class(v)) {
        // int() asks __int__ before __index__; %o, %x and %X take __index__ only.
        for (std::string_view dunder :
             {std::string_view("__int__"), std::string_view("__index__")}) {
            // Skipping __int__ here leaves __index__ as the only method asked for the base 8 and
            // 16 conversions.
            if (index_only && dunder == "__int__") continue;
            auto result = call_dunder(v, dunder, {});
            if (!result) {
                // A TypeError raised inside the user's method is replaced by the message naming
                // the conversion. Errors of other types reach the caller unchanged.
                if (is_error_of(result.error(), "TypeError")) return wrong_type();
                return fail(std::move(result).error());
            }
            // An empty result means the class lacks this method, so the next one is tried. A
            // result that is there but is not an integer ends the search with an error.
            if (!*result) continue;
            const Value& r = **result;
            if (r.is(Kind::Int) || r.is(Kind::BigInt)) return r;
            // A bool is turned into an int because integer_text reads int_value() from whatever is
            // not a BigInt.
            if (r.is(Kind::Bool)) return Value::from_int(r.bool_value() ? 1 : 0);
            return wrong_type();
        }
    }
    return wrong_type();
}

// The digits of an integer conversion: sign, base prefix (with '#'), precision zeros.
Result<std::string> integer_text(const Value& n, const Conversion& c) {
    const int base = c.ch == 'o' ? 8 : (c.ch == 'x' || c.ch == 'X') ? 16 : 10;
    std::string digits;
    if (n.is(Kind::BigInt)) {
        // Big ints borrow format_int_value with a bare spec, which also charges the work for their
        // digits. Prefix and precision are added below for both kinds.
        FormatSpec spec;
        spec.type = base == 8 ? 'o' : base == 16 ? 'x' : 'd';
        digits = QV_TRY(format_int_value(n, spec));
    } else {
        digits = text::int64_to_text(n.int_value(), base);
    }
    const bool negative = !digits.empty() && digits[0] == '-';
    // The minus sign is taken off first so that precision counts digits only: -5 with '%.3d'
    // becomes -005.
    if (negative) digits.erase(0, 1);
    if (c.prec > static_cast<std::int64_t>(digits.size()))
        digits.insert(0, static_cast<std::size_t>(c.prec) - digits.size(), '0');
    std::string out = negative ? "-" : "";
    if ((c.flags & F_ALT) && base != 10) out += base == 8 ? "0o" : "0x";
    out += digits;
    if (c.ch == 'X')
        for (char& ch : out)
            if (ch >= 'a' && ch <= 'x') ch = static_cast<char>(ch - 'a' + 'A');
    return out;
}

// Built-in numbers are converted directly, then the float inside a subclass instance is used, and
// only after that are the methods of a user class asked.
Result<double> float_argument(const Value& v) {
    auto wrong_type = [&]() {
        return value::raise_error(Exc::TypeError,
                                  fill("must be real number, not {}", value::type_name(v)));
    };
    switch (v.kind()) {
    case Kind::Float: return v.float_value();
    case Kind::Bool:
    case Kind::Int:
    case Kind::BigInt: return int_to_double(v);
    case Kind::Decimal: {
        const std::string text = QV_TRY(value::str(v));
        // Decimal text that does not parse as a float counts as NaN and raises no error here.
        return QV_TRY(text::parse_float_text(text)).value_or(NAN);
    }
    case Kind::Fraction: {
        const auto* f = v.as<value::FractionObject>();
        const Value q =
            QV_TRY(types::binary_op(types::ArithOp::TrueDiv, f->numerator, f->denominator));
        if (q.is(Kind::Float)) return q.float_value();
        return wrong_type();
    }
    case Kind::EnumMember: {
        const auto* m = v.as<value::EnumMemberObject>();
        if (m->enum_kind == value::EnumKind::Int || m->enum_kind == value::EnumKind::IntFlag ||
            m->enum_kind == value::EnumKind::Float)
            return float_argument(m->value);
        break;
    }
    default: break;
    }
    // A float of a subclass is formatted as the float it is.
    if (const Value* body = classes::builtin_body(v); body && body->is(Kind::Float))
        return body->float_value();
    if (has_user_class(v)) {
        for (std::string_view dunder :
             {std::string_view("__float__"), std::string_view("__index__")}) {
            // Unlike in integer_argument, an error raised by the method is passed on as it is,
            // even a TypeError.
            const std::optional<Value> r = QV_TRY(call_dunder(v, dunder, {}));
            if (!r) continue;
            // Once __float__ exists its result decides: a value that is not a float is an error,
            // and __index__ is not tried as a second chance.
            if (dunder == "__float__") {
                if (r->is(Kind::Float)) return r->float_value();
                return value::raise_error(Exc::TypeError,
                                          fill("{}.__float__ returned non-float (type {})",
                                               value::type_name(v), value::type_name(*r)));
            }
            if (r->is(Kind::Int) || r->is(Kind::BigInt) || r->is(Kind::Bool))
                return int_to_double(*r);
            return value::raise_error(
                Exc::TypeError, fill("__index__ returned non-int (type {})", value::type_name(*r)));
        }
    }
    return wrong_type();
}

// An instance's __index__ for %c; nothing when it has none.
Result<std::optional<Value>> char_index(const Value& v) {
    if (!has_user_class(v)) return std::optional<Value>();
    std::optional<Value> r = QV_TRY(call_dunder(v, "__index__", {}));
    // The result is checked here so that the %c functions, which call themselves again with it,
    // receive an integer kind.
    if (r && !r->is(Kind::Int) && !r->is(Kind::BigInt) && !r->is(Kind::Bool))
        return value::raise_error(
            Exc::TypeError, fill("__index__ returned non-int (type {})", value::type_name(*r)));
    return r;
}

// The character of %c in a str template.
Result<std::string> str_char_argument(const Value& given) {
    if (const std::optional<Value> index = QV_TRY(char_index(given)))
        return str_char_argument(*index);
    const Value& v = data_value(given);
    if (v.is(Kind::String)) {
        // The length counts characters, not bytes, so a single multibyte character is accepted.
        // Strings of any other length drop to the TypeError at the end.
        if (value::str_length(v) == 1) return std::string(value::str_view(v));
    } else if (v.is(Kind::Bool) || v.is(Kind::Int) || v.is(Kind::BigInt)) {
        // A big int is mapped to -1, so it fails the range check below with the same message as a
        // negative code.
        const std::int64_t code = v.is(Kind::Bool)  ? v.bool_value()
                                  : v.is(Kind::Int) ? v.int_value()
                                                    : -1;
        if (code < 0 || code > 0x10FFFF)
            return value::raise_error(Exc::OverflowError, "%c arg not in range(0x110000)");
        std::string out;
        unicode::append_utf8(out, static_cast<char32_t>(code));
        return out;
    }
    return value::raise_error(Exc::TypeError, "%c requires int or char");
}

Result<std::string> bytes_char_argument(const Value& given) {
    if (const std::optional<Value> index = QV_TRY(char_index(given)))
        return bytes_char_argument(*index);
    const Value& v = classes::without_body(given);
    // Only a single byte is taken as a character. Longer or empty bytes skip the integer branch
    // and end in the TypeError.
    if ((v.is(Kind::Bytes) || v.is(Kind::ByteArray)) && bytes_of(v).size() == 1)
        return std::string(bytes_of(v));
    if (v.is(Kind::Bool) || v.is(Kind::Int) || v.is(Kind::BigInt)) {
        const std::int64_t code = v.is(Kind::Bool)  ? v.bool_value()
                                  : v.is(Kind::Int) ? v.int_value()
                                                    : -1;
        // The limit is one byte here, against the whole Unicode range in str_char_argument: 256 is
        // refused.
        if (code < 0 || code > 255)
            return value::raise_error(Exc::OverflowError, "%c arg not in range(256)");
        return std::string(1, static_cast<char>(code));
    }
    return value::raise_error(Exc::TypeError,
                              "%c requires an integer in range(256) or a single byte");
}

Result<std::string> bytes_argument(const Value& v) {
    // The buffer is tried before __bytes__, so an instance that carries bytes is written from its
    // contents and its own __bytes__ is not called.
    if (is_bytes_like(classes::without_body(v))) {
        std::string out;
        QV_TRY(value::append_text_checked(out, bytes_of(classes::without_body(v))));
        return out;
    }
    if (has_user_class(v)) {
        const std::optional<Value> r = QV_TRY(call_dunder(v, "__bytes__", {}));
        if (r) {
            if (r->is(Kind::Bytes)) return std::string(value::bytes_view(*r));
            return value::raise_error(Exc::TypeError, fill("__bytes__ returned non-bytes (type {})",
                                                           value::type_name(*r)));
        }
    }
    return value::raise_error(
        Exc::TypeError,
        fill("%b requires a bytes-like object, or an object that implements __bytes__, not '{}'",
             value::type_name(v)));
}

// The operand's values: an instance of a class deriving from tuple gives its items, as a tuple
// does.
const Value& operand_values(const Value& args) {
    // The result refers either to `args` or to the tuple inside it, so it is valid only as long as
    // the operand. The formatter copies it into args_.
    const Value* body = classes::builtin_body(args);
    return body && body->is(Kind::Tuple) ? *body : args;
}

// Formats one template; run() moves the result out, so an object serves once. Arguments are
// tracked by argidx_ and arglen_. A tuple starts at 0 with its size. A single value uses -2 and
// -1: the first next_argument() sees -2 < -1 and returns the value, the second sees -1 < -1 fail
// and reports too few. A '%(key)' resets the pair to -2 and -1 with the looked-up item as the
// single value.
class PercentFormatter {
public:
    // fmt_ only borrows the template, so the text must outlive the formatter.
    PercentFormatter(std::string_view fmt, const Value& args, bool bytes)
        : fmt_(fmt), args_(operand_values(args)), bytes_(bytes) {
        if (args_.is(Kind::Tuple)) {
            arglen_ = static_cast<std::int64_t>(value::tuple_items(args_).size());
            argidx_ = 0;
        }
    }

    Result<std::string> run() {
        has_dict_ = is_mapping_operand(args_, bytes_) || QV_TRY(user_mapping(args_));
        if (args_.is(Kind::Tuple)) has_dict_ = false;
        // dict_ keeps the original operand, because args_ is overwritten by each '%(key)' lookup.
        dict_ = args_;
        while (pos_ < fmt_.size()) {
            const std::size_t next = fmt_.find('%', pos_);
            // Literal text up to the next '%', or to the end when there is none, is copied in one
            // piece. When next equals pos_, a conversion starts here.
            if (next != pos_) {
                const std::size_t stop = next == std::string_view::npos ? fmt_.size() : next;
                QV_TRY(append_text(out_, fmt_.substr(pos_, stop - pos_)));
                pos_ = stop;
                continue;
            }
            ++pos_;
            // Each conversion is a step of the loop, charged as an operation (which reads the
            // clock and the cancellation), so a template of many fields meets the limits.
            QV_TRY(value::charge_work(1));
            QV_TRY(conversion());
        }
        // An unused single value is caught as well, since its index is still -2 and below -1.
        // Mappings are exempt, as their keys need not all be used.
        if (argidx_ < arglen_ && !has_dict_)
            return value::raise_error(Exc::TypeError,
                                      fill("not all arguments converted during {} formatting",
                                           bytes_ ? "bytes" : "string"));
        return std::move(out_);
    }

private:
    // Reads the next character of the template into `ch_`; false at the end.
    bool next() {
        // At the end ch_ keeps its old value, so callers test eof_ too before they trust what ch_
        // holds.
        if (pos_ >= fmt_.size()) {
            eof_ = true;
            return false;
        }
        if (bytes_)
            ch_ = static_cast<unsigned char>(fmt_[pos_++]);
        else
            ch_ = unicode::decode(fmt_, pos_);
        return true;
    }

    Result<Value> next_argument() {
        if (argidx_ < arglen_) {
            const std::int64_t index = argidx_++;
            // A negative arglen_ marks a single value, which is handed over whole and not indexed.
            if (arglen_ < 0) return args_;
            return value::tuple_items(args_)[static_cast<std::size_t>(index)];
        }
        return value::raise_error(Exc::TypeError, "not enough arguments for format string");
    }

    Result<std::int64_t> star_argument(bool precision) {
        // The star uses up an argument like any conversion does. In '%(a)*d' it takes the
        // looked-up item, and the conversion itself then finds no argument left.
        const Value v = data_value(QV_TRY(next_argument()));
        if (v.is(Kind::BigInt))
            return value::raise_error(Exc::OverflowError,
                                      precision ? "Python int too large to convert to C int"
                                                : "Python int too large to convert to C ssize_t");
        if (!v.is(Kind::Int) && !v.is(Kind::Bool))
            return value::raise_error(Exc::TypeError, "* wants int");
        const std::int64_t n = v.is(Kind::Bool) ? v.bool_value() : v.int_value();
        // Precision has the range of a C int, while a width may use the full 64 bits until
        // convert() applies the format limit.
        if (precision && (n > INT32_MAX || n < INT32_MIN))
            return value::raise_error(Exc::OverflowError,
                                      "Python int too large to convert to C int");
        return n;
    }

    Result<std::int64_t> digits(const char* too_big) {
        // ch_ must already hold the first digit. On return it holds the first character after the
        // number, unless the template ended.
        std::int64_t n = static_cast<std::int64_t>(ch_ - '0');
        while (next()) {
            if (ch_ < '0' || ch_ > '9') break;
            // The test is made before multiplying, since n * 10 + d fits only while n is at most
            // (INT64_MAX - d) / 10. Signed overflow would be undefined behaviour.
            if (n > (INT64_MAX - static_cast<std::int64_t>(ch_ - '0')) / 10)
                return value::raise_error(Exc::ValueError, too_big);
            n = n * 10 + static_cast<std::int64_t>(ch_ - '0');
        }
        return n;
    }

    Result<void> conversion() {
        // Only an immediate second '%' is a literal percent sign and takes no argument. '%5%' runs
        // the normal path, consumes an argument and is then refused as unsupported.
        if (pos_ < fmt_.size() && fmt_[pos_] == '%') {
            out_ += '%';
            ++pos_;
            return {};
        }
        Conversion c;
        if (pos_ < fmt_.size() && fmt_[pos_] == '(') {
            if (!has_dict_) return value::raise_error(Exc::TypeError, "format requires a mapping");
            ++pos_;
            const std::size_t start = pos_;
            int depth = 1;
            // Parentheses nest, so '%(a(b))s' looks up the key a(b). Scanning bytes works for
            // UTF-8 as well, as no byte of a multibyte character equals a parenthesis.
            while (depth > 0 && pos_ < fmt_.size()) {
                const char ch = fmt_[pos_++];
                if (ch == ')')
                    --depth;
                else if (ch == '(')
                    ++depth;
            }
            if (depth > 0) return value::raise_error(Exc::ValueError, "incomplete format key");
            // pos_ now stands behind the closing parenthesis, hence the 1 taken off the length.
            const std::string_view key_text = fmt_.substr(start, pos_ - 1 - start);
            const Value key =
                QV_TRY(bytes_ ? value::make_bytes(key_text) : value::make_str(key_text));
            args_ = QV_TRY(get_item(dict_, key));
            // Back to single-value mode, so the item just found serves the rest of this conversion
            // even if it is a tuple.
            arglen_ = -1;
            argidx_ = -2;
        }
        // Here `continue` goes on with the while loop, and the first character that is no flag
        // leaves it. A leading zero is always a flag: '%05d' sets F_ZERO and then reads the width
        // 5.
        while (next()) {
            switch (ch_) {
            case '-': c.flags |= F_LJUST; continue;
            case '+': c.flags |= F_SIGN; continue;
            case ' ': c.flags |= F_BLANK; continue;
            case '#': c.flags |= F_ALT; continue;
            case '0': c.flags |= F_ZERO; continue;
            }
            break;
        }
        if (ch_ == '*') {
            c.width = QV_TRY(star_argument(false));
            if (c.width < 0) {
                c.flags |= F_LJUST;
                // A negative star width means left alignment with its absolute value. INT64_MIN
                // has no positive counterpart, so it becomes INT64_MAX.
                c.width = c.width == INT64_MIN ? INT64_MAX : -c.width;
            }
            next();
        } else if (ch_ >= '0' && ch_ <= '9' && !eof_) {
            c.width = QV_TRY(digits("width too big"));
        }
        if (ch_ == '.' && !eof_) {
            // A point with nothing after it means precision 0.
            c.prec = 0;
            next();
            if (ch_ == '*' && !eof_) {
                c.prec = QV_TRY(star_argument(true));
                // A negative star precision counts as 0, not as missing.
                if (c.prec < 0) c.prec = 0;
                next();
            } else if (ch_ >= '0' && ch_ <= '9' && !eof_) {
                c.prec = QV_TRY(digits("precision too big"));
                if (c.prec > INT32_MAX)
                    return value::raise_error(Exc::ValueError, "precision too big");
            }
        }
        // One C length modifier is skipped without effect, so '%ld' equals '%d'. A second one is
        // taken as the conversion character and refused.
        if (!eof_ && (ch_ == 'h' || ch_ == 'l' || ch_ == 'L')) next();
        if (eof_) return value::raise_error(Exc::ValueError, "incomplete format");
        c.ch = ch_;
        // True from plain_conversion means the text is already in out_. False means nothing was
        // consumed, so convert() can start from the same argument.
        if (c.flags == 0 && c.width < 0 && c.prec < 0 && !bytes_ && QV_TRY(plain_conversion(c.ch)))
            return {};
        const std::string text = QV_TRY(convert(c));
        // Room is requested before writing because write() returns nothing and could not report a
        // failure. The larger of text and width counts, so a short text in a wide field is
        // covered.
        QV_TRY(make_text_room(
            out_,
            std::max<std::size_t>(text.size(), c.width > 0 ? static_cast<std::size_t>(c.width) : 0),
            text.capacity()));
        write(c, text);
        return {};
    }

    // `%s` of a str and `%d` or `%i` of an int, with no flag, width or precision: written
    // straight into the result once it fits. False, taking no argument, for anything else.
    Result<bool> plain_conversion(char32_t ch) {
        // With no argument left this returns false, so that next_argument() raises the usual
        // error.
        if (argidx_ >= arglen_ || (ch != 's' && ch != 'd' && ch != 'i')) return false;
        const Value& v = arglen_ < 0 ? args_ : value::tuple_items(args_)[argidx_];
        if (ch == 's' ? !v.is(Kind::String) : !v.is(Kind::Int)) return false;
        // The index moves only after the kind has matched. Counting earlier would make convert()
        // skip an argument. A bool is not Kind::Int and takes the longer way.
        ++argidx_;
        if (ch == 's') {
            QV_TRY(append_text(out_, value::str_view(v)));
        } else {
            // 24 bytes are enough for any int64: INT64_MIN takes 20 characters, and to_chars
            // writes no NUL.
            char digits[24];
            QV_TRY(append_text(
                out_,
                std::string_view(
                    digits, std::to_chars(digits, digits + sizeof digits, v.int_value()).ptr)));
        }
        return true;
    }

    // The conversions of the template's kind: `b` is bytes' alone.
    bool known_conversion(char32_t ch) const {
        switch (ch) {
        case 's':
        case 'r':
        case 'a':
        case 'i':
        case 'd':
        case 'u':
        case 'o':
        case 'x':
        case 'X':
        case 'e':
        case 'E':
        case 'f':
        case 'F':
        case 'g':
        case 'G':
        case 'c': return true;
        case 'b': return bytes_;
        default: return false;
        }
    }

    Result<std::string> convert(Conversion& c) {
        // The argument is fetched before the character is checked, so a missing argument is
        // reported ahead of an unknown conversion.
        const Value v = QV_TRY(next_argument());
        if (!known_conversion(c.ch)) return unsupported_conversion(c.ch);
        // The width and precision are refused once the argument is known to be there and the
        // conversion to exist, as those errors come first, and before any text is made.
        if (c.width > MAX_FORMAT_WIDTH)
            return fail(error::ErrorKind::LimitExceeded,
                        fill("format width {} exceeds maximum ({})", c.width, MAX_FORMAT_WIDTH));
        if (c.prec > MAX_FORMAT_WIDTH)
            return fail(error::ErrorKind::LimitExceeded,
                        fill("format precision {} exceeds maximum ({})", c.prec, MAX_FORMAT_WIDTH));
        switch (c.ch) {
        case 's':
            if (bytes_) return bytes_argument(v);
            return value::str(v);
        case 'b':
            if (bytes_) return bytes_argument(v);
            break;
        case 'r':
            // In bytes templates 'r' behaves like 'a', producing ASCII text.
            if (bytes_) return ascii_text(v);
            return value::repr(v);
        case 'a': return ascii_text(v);
        case 'i':
        case 'd':
        case 'u':
        case 'o':
        case 'x':
        case 'X': {
            const Value n = QV_TRY(integer_argument(v, c.ch));
            // Setting this makes write() read a leading '-' as a sign. It stays false for text
            // such as '%s', where a minus is ordinary content and zero fill is not used.
            c.sign = true;
            return integer_text(n, c);
        }
        case 'e':
        case 'E':
        case 'f':
        case 'F':
        case 'g':
        case 'G': {
            const double x = QV_TRY(float_argument(v));
            c.sign = true;
            // Only the '#' flag is passed on. The '+' and blank flags are left to write(), which
            // adds the sign during padding.
            return text::format_double(x, static_cast<char>(c.ch),
                                       c.prec < 0 ? 6 : static_cast<int>(c.prec),
                                       (c.flags & F_ALT) ? text::FLOAT_ALT : 0);
        }
        case 'c': return bytes_ ? bytes_char_argument(v) : str_char_argument(v);
        default: break;
        }
        return unsupported_conversion(c.ch);
    }

    Result<std::string> unsupported_conversion(char32_t ch) const {
        // The position counts characters of a str template, bytes of a bytes one.
        const std::uint64_t index = (bytes_ ? pos_ : value::utf8_length(fmt_.substr(0, pos_))) - 1;
        std::string hex = text::int64_to_text(static_cast<std::int64_t>(ch), 16);
        // Characters outside 31 to 126 appear as '?', and the hex code beside it still identifies
        // them.
        const char shown = ch >= 31 && ch <= 126 ? static_cast<char>(ch) : '?';
        return value::raise_error(
            Exc::ValueError,
            fill("unsupported format character '{}' (0x{}) at index {}", shown, hex, index));
    }

    // Pads the converted text: a sign and the '0x' prefix stay in front of zero fill.
    void write(Conversion& c, std::string_view text) {
        // Lengths are measured in characters for str and in bytes for bytes, so width and
        // precision follow the unit of the template.
        auto length_of = [&](std::string_view s) {
            return static_cast<std::int64_t>(bytes_ ? s.size() : value::utf8_length(s));
        };
        std::int64_t len = length_of(text);
        // Precision cuts text conversions only. Numbers have already applied it to their digits,
        // and %c ignores it.
        if ((c.ch == 's' || c.ch == 'r' || c.ch == 'a' || c.ch == 'b') && c.prec >= 0 &&
            len > c.prec) {
            if (bytes_) {
                text = text.substr(0, static_cast<std::size_t>(c.prec));
            } else {
                std::size_t cut = 0;
                // Decoding `prec` characters finds the byte offset for the cut, so no multibyte
                // character is split. len > prec guarantees that there are enough of them.
                for (std::int64_t i = 0; i < c.prec; ++i) unicode::decode(text, cut);
                text = text.substr(0, cut);
            }
            len = c.prec;
        }
        // Zero fill is for numbers only: '%05s' of ab is padded with spaces.
        const char fill_char = c.sign && (c.flags & F_ZERO) ? '0' : ' ';
        char sign_char = 0;
        if (c.sign) {
            if (!text.empty() && (text[0] == '-' || text[0] == '+')) {
                sign_char = text[0];
                text.remove_prefix(1);
                // From here len counts the text without its sign, and the column for the sign is
                // taken from width below.
                --len;
            } else if (c.flags & F_SIGN) {
                sign_char = '+';
            } else if (c.flags & F_BLANK) {
                sign_char = ' ';
            } else {
                // No sign needs printing, so the flag is cleared and no column is set aside for
                // one.
                c.sign = false;
            }
        }
        std::int64_t width = std::max(c.width, len);
        if (c.sign) {
            // With zero fill the sign goes out before the zeros. With spaces it waits until after
            // them, so '%+5d' of 42 has width 4 and len 2 left, and gives two spaces and then +42.
            if (fill_char != ' ') out_ += sign_char;
            if (width > len) --width;
        }
        const bool prefix = (c.flags & F_ALT) && (c.ch == 'x' || c.ch == 'X' || c.ch == 'o');
        std::string_view prefix_text;
        if (prefix) {
            // The first two characters are the prefix, because integer_text puts it right after
            // the sign, which is already removed.
            prefix_text = text.substr(0, 2);
            text.remove_prefix(2);
            if (fill_char != ' ') out_ += prefix_text;
            // Traced for '%#08x' of 255: the text 0xff has length 4 and width 8. Taking off the
            // prefix leaves 6 and 2, so four zeros follow it, giving 0x0000ff.
            width = std::max<std::int64_t>(0, width - 2);
            len -= 2;
        }
        if (width > len && !(c.flags & F_LJUST)) {
            out_.append(static_cast<std::size_t>(width - len), fill_char);
            // Setting width to len marks the padding as spent, otherwise the last line would add
            // it again on the right.
            width = len;
        }
        if (fill_char == ' ') {
            if (c.sign) out_ += sign_char;
            if (prefix) out_ += prefix_text;
        }
        out_ += text;
        // Left-aligned fields are always filled with spaces, even with the '0' flag: '%-05d' of 3
        // is a 3 followed by four spaces.
        if (width > len) out_.append(static_cast<std::size_t>(width - len), ' ');
    }

    std::string_view fmt_;
    Value args_;
    Value dict_;
    bool bytes_;
    bool has_dict_ = false;
    std::int64_t arglen_ = -1;
    std::int64_t argidx_ = -2;
    // A byte offset for both template kinds; only the index in error messages is converted to
    // characters.
    std::size_t pos_ = 0;
    char32_t ch_ = 0;
    bool eof_ = false;
    std::string out_;
};

} // namespace

// The template's kind selects the mode and also the kind of the result. Each call builds a new
// formatter, so no state carries over between calls.
Result<Value> percent_format(const Value& format, const Value& args) {
    switch (format.kind()) {
    case Kind::String: {
        const std::string out =
            QV_TRY(PercentFormatter(value::str_view(format), args, false).run());
        return value::make_str(out);
    }
    case Kind::Bytes:
    case Kind::ByteArray: {
        // A bytearray template is copied first: formatting may run user code that changes it.
        const std::string tmpl(bytes_of(format));
        std::string out = QV_TRY(PercentFormatter(tmpl, args, true).run());
        // The result has the type of the template, so a bytearray template gives a bytearray.
        if (format.is(Kind::Bytes)) return value::make_bytes(out);
        return value::make_bytearray(std::move(out));
    }
    default:
        return value::raise_error(Exc::TypeError,
                                  fill("unsupported operand type(s) for %: '{}' and '{}'",
                                       value::type_name(format), value::type_name(args)));
    }
}

} // namespace quorvane::eval::format
