// String literals: escape decoding, implicit concatenation, and f-strings as Python 3.11
// parses them (the f-string is one token; each replacement field's expression is tokenized
// and parsed from the source text it covers).
#include <string>

#include "parser/identifier.hpp"
#include "parser/parser_impl.hpp"
#include "parser/tokenizer.hpp"
#include "text/fill.hpp"
#include "text/unicode.hpp"

namespace quorvane::parser {

using namespace ast;

namespace {

// The -1 result lets callers tell a bad digit from a digit worth zero. Both letter cases are
// accepted, so 'b' and 'B' give 11.
int hex_value(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// Newlines count as space here, so a field of a triple-quoted string that holds nothing but a line
// break is still blank.
bool is_space(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v';
}

// Depth 0 is the string body and depth 1 the format spec of one of its fields. `f'{a:{b}}'` is
// therefore accepted, while a field inside the spec of `b` would stand at depth 2 and is refused.
constexpr int MAX_FSTRING_DEPTH = 2;
// Sizes the bracket stack in fstring_field_at; the 201st bracket left open is refused before it
// could be written past the end.
constexpr std::size_t MAX_FIELD_BRACKETS = 200;

} // namespace

// The pieces of a JoinedStr under construction: finished nodes and the literal text that
// will become the next Constant.
struct Parser::StringParts {
    // Kept in source order and copied into the arena once the JoinedStr is built.
    std::vector<Expr*> values;
    // Already decoded. It carries over from one string token to the next, so `'a' f'b{x}'` yields
    // one Constant 'ab' and not two.
    std::string pending;
    // Given to the Constant and FormattedValue nodes made from these parts: the whole
    // concatenation at the top level, the string token inside a format spec.
    Pos pos;
    bool u_prefix = false;
};

// Appends the decoded form of source bytes [begin, end) to `out` without clearing it, which is how
// adjacent literals and the separate runs of an f-string are joined. On failure `out` may already
// hold part of the text.
bool Parser::decode_literal(const Token& t, std::size_t begin, std::size_t end, std::string& out) {
    bool raw = t.flags & PREFIX_R;
    bool bytes = t.flags & PREFIX_B;
    std::size_t p = begin;
    // CPython decodes the literal's text with each non-ASCII character written as a ten-byte
    // \U escape, and names the bytes of the bad escape in that text; the error stands after
    // the literal.
    const auto escaped_offset = [&](std::size_t at) {
        // An ASCII byte counts one, a UTF-8 lead byte ten and a continuation byte nothing. In
        // `'é\xg'` the backslash is at byte 2 of the body but at position 10 here, so the message
        // says 10-11.
        std::size_t n = 0;
        for (std::size_t k = begin; k < at; ++k) {
            const auto c = static_cast<unsigned char>(src_[k]);
            if (c < 0x80)
                ++n;
            else if ((c & 0xC0) != 0x80)
                n += 10;
        }
        return n;
    };
    // A zero-width position at the token's end.
    const ast::Pos after{t.end_line, t.end_col, t.end_line, t.end_col, t.end, t.end};
    // `stop` is exclusive, while the message prints the last position inclusively, hence the -1.
    const auto unicode_error = [&](std::size_t escape, std::size_t stop, std::string_view why) {
        return fail_at(fill("(unicode error) 'unicodeescape' codec can't decode bytes in position "
                            "{}-{}: {}",
                            escaped_offset(escape), escaped_offset(stop) - 1, why),
                       after);
    };
    while (p < end) {
        char c = src_[p];
        // Line ends become '\n' in raw literals too, which is why this comes before the backslash
        // test. "\r\n" collapses to a single newline.
        if (c == '\r') {
            out.push_back('\n');
            p += (p + 1 < end && src_[p + 1] == '\n') ? 2 : 1;
            continue;
        }
        if (bytes && static_cast<unsigned char>(c) >= 0x80)
            return fail_at("bytes can only contain ASCII literal characters", t);
        if (c != '\\' || raw) {
            if (raw && c == '\\' && p + 1 < end) {
                // A raw string keeps the backslash and the character it protects.
                out.push_back(c);
                ++p;
                c = src_[p];
                // Left to the top of the loop, which turns the carriage return into a newline.
                // Pushing it here would skip that step.
                if (c == '\r') continue;
                // Also left to the top of the loop, where the ASCII check refuses it.
                if (bytes && static_cast<unsigned char>(c) >= 0x80) continue;
            }
            out.push_back(c);
            ++p;
            continue;
        }
        // The messages need the offset of the backslash, and `p` moves on while the escape is
        // read.
        const std::size_t escape = p;
        ++p;
        // Reached when an f-string run ends in a backslash before a brace: in `f'\{x}'` the run is
        // the lone backslash, which is kept as text.
        if (p >= end) {
            out.push_back('\\');
            break;
        }
        char e = src_[p++];
        switch (e) {
        // A backslash before a line end joins the two lines and adds nothing to the text.
        case '\n': break;
        case '\r':
            // Takes the second half of "\r\n", which would otherwise be decoded as a newline of
            // its own.
            if (p < end && src_[p] == '\n') ++p;
            break;
        case '\\': out.push_back('\\'); break;
        case '\'': out.push_back('\''); break;
        case '"': out.push_back('"'); break;
        case 'a': out.push_back('\a'); break;
        case 'b': out.push_back('\b'); break;
        case 'f': out.push_back('\f'); break;
        case 'n': out.push_back('\n'); break;
        case 'r': out.push_back('\r'); break;
        case 't': out.push_back('\t'); break;
        case 'v': out.push_back('\v'); break;
        case '0':
        case '1':
        case '2':
        case '3':
        case '4':
        case '5':
        case '6':
        case '7': {
            // Reads at most three octal digits in all: `\101` goes 1, 8, 65 and gives 'A', and a
            // fourth digit would be plain text.
            unsigned value = static_cast<unsigned>(e - '0');
            for (int k = 0; k < 2 && p < end && src_[p] >= '0' && src_[p] <= '7'; ++k)
                value = value * 8 + static_cast<unsigned>(src_[p++] - '0');
            // Three digits can reach 511, for `\777`. Bytes keep the low eight bits, 255, while
            // text gets the character U+01FF.
            if (bytes)
                out.push_back(static_cast<char>(value & 0xFF));
            else
                append_utf8(out, value);
            break;
        }
        case 'x': {
            // A digit beyond `end` and a character that is not a hex digit both give -1, so one
            // test below covers both.
            int hi = p < end ? hex_value(src_[p]) : -1;
            int lo = p + 1 < end ? hex_value(src_[p + 1]) : -1;
            // The plain byte offset is enough here, since a non-ASCII byte earlier in a bytes
            // literal has already been refused.
            if (bytes && (hi < 0 || lo < 0))
                return fail_at(
                    fill("(value error) invalid \\x escape at position {}", escape - begin), after);
            // The reported range takes in the first digit if that one was good: `'\x4'` gives 0-2
            // and `'\xg'` gives 0-1.
            if (hi < 0 || lo < 0)
                return unicode_error(escape, p + (hi < 0 ? 0 : 1), "truncated \\xXX escape");
            p += 2;
            unsigned value = static_cast<unsigned>(hi * 16 + lo);
            if (bytes)
                out.push_back(static_cast<char>(value));
            else
                append_utf8(out, value);
            break;
        }
        case 'u':
        case 'U':
        case 'N':
            // These three escapes exist for text only; a bytes literal keeps the backslash and the
            // letter.
            if (bytes) {
                out.push_back('\\');
                out.push_back(e);
                break;
            }
            if (e == 'N') {
                constexpr std::string_view MALFORMED = "malformed \\N character escape";
                if (p >= end || src_[p] != '{') return unicode_error(escape, p, MALFORMED);
                std::size_t close = src_.find('}', p);
                // The search runs over the whole source, so a brace found beyond `end` belongs to
                // later text and counts as missing.
                if (close == std::string_view::npos || close >= end)
                    return unicode_error(escape, end, MALFORMED);
                const auto cp = unicode::code_point_by_name(src_.substr(p + 1, close - p - 1));
                if (!cp) return unicode_error(escape, close + 1, "unknown Unicode character name");
                append_utf8(out, *cp);
                p = close + 1;
            } else {
                int count = e == 'u' ? 4 : 8;
                std::uint32_t value = 0;
                for (int k = 0; k < count; ++k) {
                    int h = p < end ? hex_value(src_[p]) : -1;
                    if (h < 0)
                        return unicode_error(escape, p,
                                             e == 'u' ? "truncated \\uXXXX escape"
                                                      : "truncated \\UXXXXXXXX escape");
                    value = value * 16 + static_cast<std::uint32_t>(h);
                    ++p;
                }
                // Eight hex digits just fill 32 bits, so the value cannot have wrapped before this
                // test.
                if (value > 0x10FFFF) return unicode_error(escape, p, "illegal Unicode character");
                append_utf8(out, value);
            }
            break;
        default:
            // Unknown escapes stay as written.
            out.push_back('\\');
            // Steps back so that the character passes the top of the loop again, where a non-ASCII
            // byte in a bytes literal is still refused.
            --p;
            break;
        }
    }
    return true;
}

// Parses a run of adjacent string tokens into one node: a Constant when none is an f-string,
// otherwise a JoinedStr. Must be entered on a String token, because the prefix of the first token
// is read unconditionally.
Expr* Parser::strings() {
    Pos start = here();
    std::size_t first = i_;
    bool any_f = false, any_bytes = false, any_text = false;
    // This pass gathers prefixes and moves past the tokens without decoding. The kind of node
    // depends on the whole run, and a mix of bytes and text is reported ahead of a bad escape in
    // one of the literals.
    while (at(Tok::String)) {
        const Token& t = tok();
        if (t.flags & PREFIX_F) any_f = true;
        if (t.flags & PREFIX_B)
            any_bytes = true;
        else
            any_text = true;
        ++i_;
    }
    std::size_t last = i_;
    Pos whole = finish(start);
    if (any_bytes && any_text) {
        // Zero-width, at the end of the last literal.
        const ast::Pos end{whole.end_lineno,     whole.end_col_offset, whole.end_lineno,
                           whole.end_col_offset, whole.end_offset,     whole.end_offset};
        return fail_at("cannot mix bytes and nonbytes literals", end), nullptr;
    }
    // The first literal alone decides: `u'a' 'b'` carries the mark and `'a' u'b'` does not.
    bool u_prefix = toks_[first].flags & PREFIX_U;
    if (!any_f) {
        // A member buffer reused between calls, so the result has to be copied into the arena
        // before the next literal overwrites it.
        text_.clear();
        for (std::size_t k = first; k < last; ++k) {
            const Token& t = toks_[k];
            // Strips prefix and quotes: for `rb'x'` the body starts 2 + 1 = 3 bytes into the token
            // and ends one byte before its end.
            std::size_t begin = t.start + t.prefix_len + t.quote_len;
            std::size_t end = t.end - t.quote_len;
            QP_TRY(decode_literal(t, begin, end, text_));
        }
        auto* c = node<Constant>(whole);
        c->value_kind = any_bytes ? ConstantKind::Bytes : ConstantKind::Str;
        c->u_prefix = u_prefix;
        c->text = arena_.copy_text(text_);
        return c;
    }
    StringParts parts;
    parts.pos = whole;
    parts.u_prefix = u_prefix;
    for (std::size_t k = first; k < last; ++k) {
        const Token& t = toks_[k];
        std::size_t begin = t.start + t.prefix_len + t.quote_len;
        std::size_t end = t.end - t.quote_len;
        if (t.flags & PREFIX_F) {
            QP_TRY(fstring_body(t, begin, end, 0, parts));
        } else {
            // Braces in a plain literal are ordinary text even when its neighbour is an f-string.
            QP_TRY(decode_literal(t, begin, end, parts.pending));
        }
    }
    // Text after the last field. With neither text nor fields, as in `f''`, the JoinedStr has no
    // values.
    if (!parts.pending.empty()) {
        auto* c = node<Constant>(whole);
        c->value_kind = ConstantKind::Str;
        c->u_prefix = u_prefix;
        c->text = arena_.copy_text(parts.pending);
        parts.values.push_back(c);
    }
    auto* j = node<JoinedStr>(whole);
    j->values = arena_.copy(parts.values.data(), parts.values.size());
    return j;
}

// The literal parts and fields of an f-string from `p` to `end`. At depth 0 this is the
// whole string body; deeper it is a format spec, which ends at its closing '}': `p` is left
// there.
bool Parser::fstring_body(const Token& t, std::size_t& p, std::size_t end, int depth,
                          StringParts& parts) {
    bool raw = t.flags & PREFIX_R;
    // Start of the literal text not yet decoded. flush_run does not move it, so each flush that is
    // followed by more scanning must set `run` again, or the same text would be added twice.
    std::size_t run = p;
    auto flush_run = [&](std::size_t upto) { return decode_literal(t, run, upto, parts.pending); };
    while (p < end) {
        char c = src_[p];
        // The character after a backslash is stepped over together with it. In a raw string the
        // backslash is ordinary, so the brace in `rf'\{x}'` is seen below.
        if (c == '\\' && !raw && p + 1 < end) {
            // `\N{...}` holds braces that are not fields; a brace after any other backslash
            // still opens or closes a field.
            char next = src_[p + 1];
            if (next == 'N' && p + 2 < end && src_[p + 2] == '{') {
                // An unclosed name moves `p` to the end, and the decoder then reports the
                // malformed escape when the run is flushed.
                std::size_t close = src_.find('}', p);
                p = close == std::string_view::npos || close >= end ? end : close + 1;
            } else {
                p += (next == '{' || next == '}') ? 1 : 2;
            }
            continue;
        }
        if (c == '{') {
            // Doubling escapes a brace in the string body only. In a format spec the first brace
            // opens a field and the second starts its expression.
            if (depth == 0 && p + 1 < end && src_[p + 1] == '{') {
                // The run takes in the first brace and the second is skipped: `a{{b` adds `a{` and
                // goes on at `b`.
                QP_TRY(flush_run(p + 1));
                p += 2;
                run = p;
                continue;
            }
            // The text before the field must be in `pending` first, because the field turns it
            // into a Constant placed ahead of its own node.
            QP_TRY(flush_run(p));
            QP_TRY(fstring_field_at(t, p, end, depth, parts));
            run = p;
            continue;
        }
        if (c == '}') {
            if (depth > 0) break;
            if (p + 1 < end && src_[p + 1] == '}') {
                QP_TRY(flush_run(p + 1));
                p += 2;
                run = p;
                continue;
            }
            return fail_fstring(t, "single '}' is not allowed");
        }
        ++p;
    }
    return flush_run(p);
}

// Parses one replacement field: `p` is at '{' on entry and just after the matching '}' on success.
// A plain character scan first finds where the expression ends, then that stretch is tokenized and
// given to a second Parser, and last come the optional '=', conversion and format spec. The spec
// goes back through fstring_body, which may call this method again one level deeper.
bool Parser::fstring_field_at(const Token& t, std::size_t& p, std::size_t end, int depth,
                              StringParts& parts) {
    if (depth >= MAX_FSTRING_DEPTH) return fail_fstring(t, "expressions nested too deeply");
    ++p;
    std::size_t expr_start = p;
    // Nonzero while the scan is inside a string nested in the expression, where brackets, colons
    // and '#' have no meaning.
    char quote = 0;
    int quote_len = 0;
    char brackets[MAX_FIELD_BRACKETS];
    std::size_t nested = 0;
    while (p < end) {
        char ch = src_[p];
        // Tested before the quote state, so a backslash inside a nested string is refused as well.
        if (ch == '\\')
            return fail_fstring(t, "f-string expression part cannot include a backslash", false);
        if (quote) {
            if (ch == quote) {
                if (quote_len == 3) {
                    // One or two quotes inside a triple-quoted string are part of its content.
                    if (p + 2 < end && src_[p + 1] == ch && src_[p + 2] == ch) {
                        p += 3;
                        quote = 0;
                        continue;
                    }
                } else {
                    quote = 0;
                }
            }
            ++p;
            continue;
        }
        if (ch == '\'' || ch == '"') {
            if (p + 2 < end && src_[p + 1] == ch && src_[p + 2] == ch) {
                quote_len = 3;
                p += 3;
            } else {
                quote_len = 1;
                ++p;
            }
            quote = ch;
            continue;
        }
        if (ch == '[' || ch == '{' || ch == '(') {
            if (nested >= MAX_FIELD_BRACKETS) return fail_fstring(t, "too many nested parenthesis");
            brackets[nested++] = ch;
            ++p;
            continue;
        }
        if (ch == '#') return fail_fstring(t, "f-string expression part cannot include '#'", false);
        // Inside brackets these characters belong to the expression, as the colon does in
        // `{x[1:2]}`.
        if (nested == 0 &&
            (ch == '!' || ch == ':' || ch == '}' || ch == '=' || ch == '>' || ch == '<')) {
            // Steps over `!=`, `==`, `<=` and `>=` whole. ':' is left out, so `{x:=5}` is the
            // expression `x` with the spec `=5`.
            if (p + 1 < end && src_[p + 1] == '=' && ch != ':' && ch != '}') {
                p += 2;
                continue;
            }
            if (ch == '>' || ch == '<') {
                ++p;
                continue;
            }
            break;
        }
        // A '}' outside brackets has ended the scan above, so with nothing open this can only be
        // ']' or ')'.
        if (ch == ']' || ch == '}' || ch == ')') {
            if (nested == 0) return fail_fstring(t, fill("unmatched '{}'", ch));
            char open = brackets[--nested];
            bool matches = (open == '(' && ch == ')') || (open == '[' && ch == ']') ||
                           (open == '{' && ch == '}');
            if (!matches)
                return fail_fstring(
                    t, fill("closing parenthesis '{}' does not match opening parenthesis '{}'", ch,
                            open));
        }
        ++p;
    }
    if (quote) return fail_fstring(t, "unterminated string");
    if (nested) return fail_fstring(t, fill("unmatched '{}'", brackets[nested - 1]));
    if (p >= end) return fail_fstring(t, "expecting '}'");
    std::size_t expr_end = p;
    bool blank = true;
    for (std::size_t k = expr_start; k < expr_end; ++k) {
        if (!is_space(src_[k])) {
            blank = false;
            break;
        }
    }
    if (blank) {
        // `p` stands on the character that ended the scan: `{}` gets the first message, `{!r}` the
        // second with '!'.
        if (src_[p] == '}') return fail_fstring(t, "empty expression not allowed");
        return fail_fstring(t, fill("expression required before '{}'", src_[p]));
    }

    // The expression's own tokens, with their true source positions.
    FieldLines& fl = field_lines_;
    // Line counting resumes where the previous field of the same token stopped, so a long string
    // with many fields is not rescanned from its start for each. Another token, or a field before
    // that point, starts again from the token's own line.
    if (fl.token_start != t.start || fl.scanned > expr_start)
        fl = FieldLines{t.start, t.start, t.start - t.col, t.line};
    std::uint32_t line = fl.line;
    std::size_t line_start = fl.line_start;
    for (std::size_t k = fl.scanned; k < expr_start; ++k) {
        // In "\r\n" only the '\n' counts, so the pair is one line end.
        if (src_[k] == '\n' || (src_[k] == '\r' && (k + 1 >= src_.size() || src_[k + 1] != '\n'))) {
            ++line;
            line_start = k + 1;
        }
    }
    fl.scanned = expr_start;
    fl.line = line;
    fl.line_start = line_start;
    std::vector<Token> tokens;
    TokenizeError tok_error;
    if (!tokenize_fragment(src_, expr_start, expr_end, line, line_start, symbols_, tokens,
                           tok_error))
        return fail_fstring(t, tok_error.message);
    // Shares the arena and symbols with this parser, so the nodes it makes can be linked into the
    // outer tree directly.
    Parser sub(src_, tokens, arena_, symbols_);
    Expr* value = sub.fstring_field();
    if (!value) {
        // A refusal is not a syntax error: it is passed on with its figure and no message is set.
        if (sub.refusal()) {
            refusal_.note(sub.refusal().used);
            return false;
        }
        // Must be read before the next call, which can fill `error_`. An error already present
        // keeps its place.
        const bool first = error_.empty();
        fail_fstring(t, sub.error());
        if (first) {
            // An error of the expression stands where it would in the field parsed alone
            // inside parentheses, on its own line.
            const ErrorPlace& place = sub.error_place();
            error_place_.line = place.line;
            // The imagined '(' takes column 1, so an error at the expression's first character is
            // in column 2.
            error_place_.fixed_column = 2 + chars_in(expr_start, place.byte);
        }
        return false;
    }
    if (value == sub.bare_tuple()) {
        // Python 3.11 parses the field as if in parentheses, so a bare tuple spans from the
        // opening brace to one past its last character.
        std::uint32_t end_line = line;
        std::size_t end_line_start = line_start;
        for (std::size_t k = expr_start; k < expr_end; ++k) {
            if (src_[k] == '\n' ||
                (src_[k] == '\r' && (k + 1 >= src_.size() || src_[k + 1] != '\n'))) {
                ++end_line;
                end_line_start = k + 1;
            }
        }
        // For `f'{a,b}'` at the start of a line the expression covers bytes 3 to 6, so the tuple
        // runs from column 2 to column 7.
        value->pos = Pos{line,
                         static_cast<std::uint32_t>(expr_start - 1 - line_start),
                         end_line,
                         static_cast<std::uint32_t>(expr_end + 1 - end_line_start),
                         static_cast<std::uint32_t>(expr_start - 1),
                         static_cast<std::uint32_t>(expr_end + 1)};
    }

    // Zero means no '=' was given; a real value lies beyond one and cannot be zero.
    std::size_t debug_end = 0;
    if (src_[p] == '=') {
        ++p;
        while (p < end && is_space(src_[p])) ++p;
        debug_end = p;
    }
    std::int32_t conversion = -1;
    if (p < end && src_[p] == '!') {
        ++p;
        if (p >= end) return fail_fstring(t, "expecting '}'");
        char conv = src_[p++];
        if (conv != 's' && conv != 'r' && conv != 'a')
            return fail_fstring(t, "invalid conversion character: expected 's', 'r', or 'a'");
        conversion = conv;
        if (p < end && src_[p] != ':' && src_[p] != '}') return fail_fstring(t, "expecting '}'");
    }
    Expr* format_spec = nullptr;
    if (p < end && src_[p] == ':') {
        ++p;
        // Python 3.11 places a format spec and its parts at the string token holding it.
        StringParts spec;
        spec.pos = pos_of(t);
        spec.u_prefix = parts.u_prefix;
        // On success `p` is on the closing '}' or at the end of the string, and the check after
        // this block tells the two apart.
        QP_TRY(fstring_body(t, p, end, depth + 1, spec));
        if (!spec.pending.empty()) {
            auto* c = node<Constant>(spec.pos);
            c->value_kind = ConstantKind::Str;
            c->u_prefix = parts.u_prefix;
            c->text = arena_.copy_text(spec.pending);
            spec.values.push_back(c);
        }
        // Built even for an empty spec, so `{x:}` has a JoinedStr without values where `{x}` has
        // null.
        auto* j = node<JoinedStr>(spec.pos);
        j->values = arena_.copy(spec.values.data(), spec.values.size());
        format_spec = j;
    }
    if (p >= end || src_[p] != '}') return fail_fstring(t, "expecting '}'");
    ++p;
    if (debug_end) {
        // The debug text is the source as written, spaces included, and joins the text before the
        // field: `a{x = }` gives the Constant 'ax = '. The conversion defaults to 'r' unless a
        // conversion or a spec was given, so `{x=:>5}` stays at -1.
        parts.pending.append(src_.substr(expr_start, debug_end - expr_start));
        if (conversion == -1 && !format_spec) conversion = 'r';
    }
    if (!parts.pending.empty()) {
        auto* c = node<Constant>(parts.pos);
        c->value_kind = ConstantKind::Str;
        c->u_prefix = parts.u_prefix;
        c->text = arena_.copy_text(parts.pending);
        parts.values.push_back(c);
        parts.pending.clear();
    }
    auto* f = node<FormattedValue>(parts.pos);
    f->value = value;
    f->conversion = conversion;
    f->format_spec = format_spec;
    parts.values.push_back(f);
    return true;
}

// Runs on the second Parser made for a field and must use up its tokens, so `{a b}` fails at `b`.
// A yield is accepted without parentheses.
Expr* Parser::fstring_field() {
    base_level_ = 1;
    Expr* e = at(Tok::Yield) ? yield_expr() : star_expressions();
    QP_TRY(e);
    if (!at(Tok::EndMarker)) return fail_unexpected(), nullptr;
    // `{*a}` is refused here, while `{*a, b}` passes because its outermost node is a tuple.
    if (e->kind == ExprKind::Starred)
        return fail_at("cannot use starred expression here", e->pos), nullptr;
    return e;
}

} // namespace quorvane::parser
