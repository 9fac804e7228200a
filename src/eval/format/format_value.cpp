// format(v, spec): the __format__ of each builtin kind, and the user __format__ before it.
#include "eval/format/format.hpp"

#include <charconv>
#include <optional>

#include "eval/format/access.hpp"
#include "eval/format/kept_format.hpp"
#include "eval/format/mini_language.hpp"
#include "eval/protocol/protocol.hpp"
#include "objects/class_object.hpp"
#include "objects/exception_value.hpp"
#include "objects/number_objects.hpp"
#include "objects/str_object.hpp"
#include "objects/value_hooks.hpp"
#include "runtime/memory.hpp"
#include "text/fill.hpp"
#include "text/unicode.hpp"
#include "text/value_text.hpp"

namespace quorvane::eval::format {

namespace {

// The builtin str formatting once the spec is parsed. Both format_str and append_kept end here, so
// a spec parsed now and one parsed on an earlier call meet the same refusals.
Result<std::string> format_parsed_str(std::string_view text, const FormatSpec& f) {
    if (f.type != 's') return fail(unknown_format_code(f.type, "str"));
    if (f.sign == ' ')
        return value::raise_error(Exc::ValueError, "Space not allowed in string format specifier");
    if (f.sign)
        return value::raise_error(Exc::ValueError, "Sign not allowed in string format specifier");
    if (f.no_neg_0)
        return value::raise_error(
            Exc::ValueError, "Negative zero coercion (z) not allowed in string format specifier");
    if (f.alternate)
        return value::raise_error(Exc::ValueError,
                                  "Alternate form (#) not allowed in string format specifier");
    if (f.align == '=')
        return value::raise_error(Exc::ValueError,
                                  "'=' alignment not allowed in string format specifier");
    // Comes after the refusals above, so a spec that has both a sign and an oversized width
    // reports the sign. It still precedes the padding, so no oversized text is built.
    QV_TRY(check_spec_limits(f));
    std::uint64_t length = value::utf8_length(text);
    // Precision cuts by code points, not bytes. For "héllo" with precision 2 the first step takes
    // "h", the second takes the lead byte of "é" and then skips its continuation byte, so pos ends
    // at 3 and the text becomes "hé". Because length exceeds precision, the walk stops before the
    // text ends.
    if (f.precision >= 0 && length > static_cast<std::uint64_t>(f.precision)) {
        std::size_t pos = 0;
        for (std::int64_t i = 0; i < f.precision; ++i) {
            ++pos;
            while (pos < text.size() && (static_cast<unsigned char>(text[pos]) & 0xC0) == 0x80)
                ++pos;
        }
        text = text.substr(0, pos);
        // The cut text has exactly this many code points, so the padding below needs no second
        // count.
        length = static_cast<std::uint64_t>(f.precision);
    }
    std::string out;
    append_aligned(out, text, length, f);
    return out;
}

// The '<' default keeps a leading zero from turning into '=' alignment: "05" on "ab" gives "ab000"
// instead of a refusal.
Result<std::string> format_str(std::string_view text, std::string_view spec) {
    if (spec.empty()) return std::string(text);
    return format_parsed_str(text, QV_TRY(parse_spec(spec, 's', '<', "str")));
}

// The TypeError for a value whose formatting takes no spec. It is also the answer when a date's
// strftime gives no str.
Result<std::string> unsupported(const Value& v) {
    return value::raise_error(
        Exc::TypeError,
        fill("unsupported format string passed to {}.__format__", value::type_name(v)));
}

} // namespace

// Dispatches on the kind alone and does not consult the user hook for v itself. For the numeric
// kinds an empty spec returns the plain str of the value without parsing anything.
Result<std::string> format_builtin(const Value& v, std::string_view spec) {
    switch (v.kind()) {
    case Kind::String: return format_str(value::str_view(v), spec);
    case Kind::Bool:
    case Kind::Int:
    case Kind::BigInt:
        if (spec.empty()) return value::str(v);
        // The type name comes from the value, so a parse error for a bool names its own type
        // although it shares the integer path.
        return format_int_value(v, QV_TRY(parse_spec(spec, 'd', '>', value::type_name(v))));
    case Kind::Float:
        if (spec.empty()) return value::str(v);
        // Default type 0 records that no code was written, which keeps an absent code distinct
        // from an explicit 'f' or 'g'.
        return format_float(v.float_value(), QV_TRY(parse_spec(spec, 0, '>', "float")), "float");
    case Kind::Complex: {
        if (spec.empty()) return value::str(v);
        const auto* c = v.as<value::ComplexObject>();
        return format_complex(c->real, c->imag, QV_TRY(parse_spec(spec, 0, '>', "complex")));
    }
    case Kind::Decimal:
        if (spec.empty()) return value::str(v);
        // Unlike the other numbers, a decimal hands over the raw spec text, not a parsed
        // FormatSpec.
        return format_decimal(v, spec);
    case Kind::EnumMember: {
        const auto* m = v.as<value::EnumMemberObject>();
        // A data type mixed into Enum formats as the member's str, as Enum.__format__ does.
        if (m->cls.as<value::ClassObject>()->enum_mixin)
            return format_str(QV_TRY(value::str(v)), spec);
        // Members backed by a number or str format their underlying value, with v passed along so
        // that an unknown code names the enum's type. Plain and flag members format their str as
        // text, so width and alignment work on the member's name form.
        switch (m->enum_kind) {
        case value::EnumKind::Float:
        case value::EnumKind::Int:
        case value::EnumKind::IntFlag:
        case value::EnumKind::Str: return format_as(m->value, spec, v);
        case value::EnumKind::Plain:
        case value::EnumKind::Flag: return format_str(QV_TRY(value::str(v)), spec);
        }
        // Reached when enum_kind holds none of the values listed in the switch.
        return unsupported(v);
    }
    case Kind::Date:
    case Kind::DateTime:
    case Kind::Time: {
        // A date's format string is a strftime pattern.
        if (spec.empty()) return value::str(v);
        const Value pattern[] = {QV_TRY(value::make_str(spec))};
        const std::optional<Value> text = QV_TRY(call_dunder(v, "strftime", pattern));
        // The method may be absent or may return something other than a str. Both end as the
        // TypeError, because the text is read as a str just below.
        if (!text || !text->is(Kind::String)) return unsupported(v);
        return std::string(value::str_view(*text));
    }
    default:
        if (spec.empty()) return value::str(v);
        return unsupported(v);
    }
}

namespace {

// What a user class's __format__ returns: a str, or a value of a class deriving from str (an
// instance, a member of a str enum), kept as it is; nothing for a value of no user class.
Result<std::optional<Value>> user_formatted(const Value& v, std::string_view spec) {
    // An empty optional is not a failure: it tells the caller to go on to the builtin formatting.
    // The same holds below when there is no current heap or no hook is installed.
    if (!has_user_class(v)) return std::optional<Value>();
    const value::Heap* heap = value::current_heap();
    if (!heap || !heap->hooks || !heap->hooks->user_format) return std::optional<Value>();
    std::optional<Value> result = QV_TRY(heap->hooks->user_format(v, spec));
    // The check looks through data_value, so a str enum member or an instance of a str subclass
    // passes. The result itself is returned unwrapped, and callers that need its characters must
    // apply data_value again.
    if (result && !data_value(*result).is(Kind::String))
        return value::raise_error(Exc::TypeError, fill("__format__ must return a str, not {}",
                                                       value::type_name(*result)));
    return result;
}

} // namespace

Result<std::string> format_value(const Value& v, std::string_view spec) {
    // An empty spec formats a str as itself and an int as its digits.
    if (spec.empty()) {
        if (v.is(Kind::String)) return std::string(value::str_view(v));
        if (v.is(Kind::Int)) {
            // The longest signed 64-bit decimal takes 20 characters with its sign, so 24 leaves
            // room. No terminator is written; the returned ptr marks the end.
            char digits[24];
            return std::string(digits,
                               std::to_chars(digits, digits + sizeof digits, v.int_value()).ptr);
        }
    }
    // Only the characters survive here. A caller that must keep the class of the returned value
    // uses format_object instead.
    if (const std::optional<Value> result = QV_TRY(user_formatted(v, spec)))
        return std::string(value::str_view(data_value(*result)));
    return format_builtin(v, spec);
}

// Follows the same order as format_value but yields a Value, so a plain str with an empty spec
// comes back as v itself with no new str made.
Result<Value> format_object(const Value& v, std::string_view spec) {
    if (spec.empty() && v.is(Kind::String)) return v;
    if (std::optional<Value> result = QV_TRY(user_formatted(v, spec))) return std::move(*result);
    return value::make_str(QV_TRY(format_builtin(v, spec)));
}

// Recognises the error by rebuilding the one that `data` would have raised and comparing the two.
// With spec "5q", an int inside an enum member fails naming 'int', and the result names the enum's
// type instead. Any other failure passes through unchanged.
EvalError named_format_error(EvalError e, const Value& data, std::string_view spec,
                             const Value& shown) {
    // An empty spec has no code to name, and size() - 1 below would wrap around.
    if (spec.empty()) return e;
    // The type code is the last character of a spec, so this steps back over UTF-8 continuation
    // bytes to where that character starts.
    std::size_t last = spec.size() - 1;
    while (last > 0 && (static_cast<unsigned char>(spec[last]) & 0xC0) == 0x80) --last;
    const char32_t code = unicode::decode(spec, last);
    if (protocol::is_same_exception(e, unknown_format_code(code, value::type_name(data))))
        return unknown_format_code(code, value::type_name(shown));
    return e;
}

// Renames only on failure, so successful formatting pays nothing for the check.
Result<std::string> format_as(const Value& data, std::string_view spec, const Value& shown) {
    Result<std::string> text = format_value(data, spec);
    if (text) return text;
    return fail(named_format_error(std::move(text).error(), data, spec, shown));
}

// Only int, float and str use the kept parse. Bools, big ints and the rest read kept.text again
// through format_value on each call.
Result<void> append_kept(std::string& out, const Value& v, KeptFormat& kept) {
    const Kind kind = v.kind();
    // Each text is appended once the grown buffer, with the text beside it, fits the limit.
    if (kind != Kind::Int && kind != Kind::Float && kind != Kind::String) {
        const std::string text = QV_TRY(format_value(v, kept.text));
        return append_text(out, text, text.capacity());
    }
    // The parse depends on the kind because the defaults differ: "05" means '=' alignment for an
    // int but '<' for a str. A field whose values alternate between kinds is therefore parsed
    // again at each change.
    if (kept.kind != kind) {
        kept.parsed = kind == Kind::Int     ? QV_TRY(parse_spec(kept.text, 'd', '>', "int"))
                      : kind == Kind::Float ? QV_TRY(parse_spec(kept.text, 0, '>', "float"))
                                            : QV_TRY(parse_spec(kept.text, 's', '<', "str"));
        // Set only after the parse has succeeded. A failed parse returns earlier and leaves the
        // previous kind and its parsed form matching each other.
        kept.kind = kind;
    }
    const std::string text = kind == Kind::Int ? QV_TRY(format_int_value(v, kept.parsed))
                             : kind == Kind::Float
                                 ? QV_TRY(format_float(v.float_value(), kept.parsed, "float"))
                                 : QV_TRY(format_parsed_str(value::str_view(v), kept.parsed));
    return append_text(out, text, text.capacity());
}

} // namespace quorvane::eval::format
