// Literal keys of mapping patterns are compared by value (1, 1.0 and True are one key), as a
// dict would; value patterns (dotted names) are not known until the match runs and are left out.
#include "parser/pattern_keys.hpp"

#include <variant>
#include <vector>

#include "numeric/float_text.hpp"
#include "text/fill.hpp"

namespace quorvane::parser {

using namespace ast;

namespace {

// Number covers int, float, True and False, so those compare by value alone. The other classes
// keep look-alikes apart: "a" and b"a" carry the same text but differ in class.
enum class KeyClass : std::uint8_t { Number, BigInt, Str, Bytes, None, Ellipsis };

// Equality compares all three fields, so a field the class does not use has to stay at its
// default, or equal keys would stop matching.
struct Key {
    KeyClass cls;
    double number = 0;
    std::string text;
    bool operator==(const Key&) const = default;
};

// Double quotes are chosen only when the text has a single quote and no double quote: it's comes
// out as "it's". With both kinds present the outer quote is single and the inner single quotes get
// a backslash.
std::string quoted(std::string_view s, bool bytes) {
    const bool has_single = s.find('\'') != std::string_view::npos;
    const char quote = has_single && s.find('"') == std::string_view::npos ? '"' : '\'';
    std::string out = bytes ? "b" : "";
    out += quote;
    for (char c : s) {
        switch (c) {
        case '\\': out += "\\\\"; break;
        case '\n': out += "\\n"; break;
        case '\r': out += "\\r"; break;
        case '\t': out += "\\t"; break;
        default:
            if (c == quote) out += '\\';
            out += c;
        }
    }
    out += quote;
    return out;
}

// The key and its repr, for a literal key (a constant, or a negated number).
std::optional<std::pair<Key, std::string>> literal_key(const Expr* e) {
    // signed_number() wraps a negative literal in one UnaryOp, so one layer is removed here and
    // its sign is put back into both the value and the repr.
    bool negative = false;
    if (e->kind == ExprKind::UnaryOp && e->as<UnaryOp>()->op == UnaryOpKind::USub) {
        negative = true;
        e = e->as<UnaryOp>()->operand;
    }
    if (e->kind != ExprKind::Constant) return std::nullopt;
    const auto* c = e->as<Constant>();
    const std::string sign = negative ? "-" : "";
    const double s = negative ? -1 : 1;
    switch (c->value_kind) {
    case ConstantKind::Int:
        return std::pair{Key{KeyClass::Number, s * static_cast<double>(c->int_value), {}},
                         fill("{}{}", sign, c->int_value)};
    case ConstantKind::Float:
        return std::pair{Key{KeyClass::Number, s * c->float_value, {}},
                         text::float_repr(s * c->float_value)};
    case ConstantKind::True: return std::pair{Key{KeyClass::Number, 1, {}}, std::string("True")};
    case ConstantKind::False: return std::pair{Key{KeyClass::Number, 0, {}}, std::string("False")};
    // The signed text is what gets compared here, and number stays 0.
    case ConstantKind::BigInt:
        return std::pair{Key{KeyClass::BigInt, 0, sign + std::string(c->text)},
                         sign + std::string(c->text)};
    case ConstantKind::Str:
        return std::pair{Key{KeyClass::Str, 0, std::string(c->text)}, quoted(c->text, false)};
    case ConstantKind::Bytes:
        return std::pair{Key{KeyClass::Bytes, 0, std::string(c->text)}, quoted(c->text, true)};
    case ConstantKind::None: return std::pair{Key{KeyClass::None, 0, {}}, std::string("None")};
    case ConstantKind::Ellipsis:
        return std::pair{Key{KeyClass::Ellipsis, 0, {}}, std::string("Ellipsis")};
    case ConstantKind::Complex: return std::nullopt;
    }
    return std::nullopt;
}

} // namespace

// Each key is compared with the distinct ones before it, and the later spelling is returned: for
// {1: a, True: b} the second key is Number 1 like the first, so the result is "True".
std::optional<std::string> duplicate_mapping_key(const MatchMapping& m) {
    std::vector<Key> seen;
    for (const Expr* e : m.keys) {
        auto key = literal_key(e);
        if (!key) continue;
        for (const Key& k : seen) {
            if (k == key->first) return std::move(key->second);
        }
        seen.push_back(std::move(key->first));
    }
    return std::nullopt;
}

} // namespace quorvane::parser
