/*
 * Turns Python source into a vector of tokens, interning the names, and stops at the first error,
 * whose message and place go into a TokenizeError. For a whole module it checks the bytes, then
 * loops: it measures indentation where a logical line starts and hands the next character to the
 * reader for names, numbers, strings or operators. A fragment uses the same readers without
 * indentation or line tokens. The readers share a byte cursor, the current line and its start, and
 * a stack of open brackets that decides whether a line end counts. A separate scan interns names
 * without making tokens.
 */
#include "parser/tokenizer.hpp"

#include <cstdio>
#include <cstring>

#include "parser/identifier.hpp"
#include "text/fill.hpp"
#include "text/unicode.hpp"

namespace quorvane::parser {

namespace {

constexpr int TAB_SIZE = 8;

// Switching on the length first leaves at most eight comparisons for a word. Words that Python
// reserves only in some places, such as match and case, are not listed and come back as Tok::Name.
Tok keyword_of(std::string_view w) {
    auto is = [&](const char* k) { return w == k; };
    switch (w.size()) {
    case 2:
        if (is("if")) return Tok::If;
        if (is("in")) return Tok::In;
        if (is("is")) return Tok::Is;
        if (is("or")) return Tok::Or;
        if (is("as")) return Tok::As;
        break;
    case 3:
        if (is("def")) return Tok::Def;
        if (is("for")) return Tok::For;
        if (is("and")) return Tok::And;
        if (is("not")) return Tok::Not;
        if (is("del")) return Tok::Del;
        if (is("try")) return Tok::Try;
        break;
    case 4:
        if (is("None")) return Tok::None;
        if (is("True")) return Tok::True;
        if (is("else")) return Tok::Else;
        if (is("elif")) return Tok::Elif;
        if (is("from")) return Tok::From;
        if (is("pass")) return Tok::Pass;
        if (is("with")) return Tok::With;
        break;
    case 5:
        if (is("False")) return Tok::False;
        if (is("class")) return Tok::Class;
        if (is("while")) return Tok::While;
        if (is("yield")) return Tok::Yield;
        if (is("break")) return Tok::Break;
        if (is("raise")) return Tok::Raise;
        if (is("async")) return Tok::Async;
        if (is("await")) return Tok::Await;
        break;
    case 6:
        if (is("return")) return Tok::Return;
        if (is("import")) return Tok::Import;
        if (is("lambda")) return Tok::Lambda;
        if (is("except")) return Tok::Except;
        if (is("global")) return Tok::Global;
        if (is("assert")) return Tok::Assert;
        break;
    case 7:
        if (is("finally")) return Tok::Finally;
        break;
    case 8:
        if (is("continue")) return Tok::Continue;
        if (is("nonlocal")) return Tok::Nonlocal;
        break;
    }
    return Tok::Name;
}

bool is_ascii_ident_start(unsigned char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_';
}
bool is_ascii_ident(unsigned char c) {
    return is_ascii_ident_start(c) || (c >= '0' && c <= '9');
}
bool is_digit(char c) {
    return c >= '0' && c <= '9';
}
bool is_hex_digit(char c) {
    return is_digit(c) || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
}
// A character that could continue an identifier, as CPython's tokenizer tells one after a
// number: an ASCII letter, digit or underscore, or any byte of a non-ASCII character.
bool is_identifier_char(char c) {
    return is_ascii_ident(static_cast<unsigned char>(c)) || static_cast<unsigned char>(c) >= 0x80;
}

// The characters of UTF-8 text from byte `from` to byte `to`.
std::uint32_t chars_between(std::string_view text, std::size_t from, std::size_t to) {
    // Bytes of the form 10xxxxxx continue a character and are not counted, so `é` (C3 A9) adds 1.
    // A `to` past the end of the text is cut off there.
    std::uint32_t n = 0;
    for (std::size_t i = from; i < to && i < text.size(); ++i)
        if ((static_cast<unsigned char>(text[i]) & 0xC0) != 0x80) ++n;
    return n;
}

// The prefix bits of a string prefix, or 0 when `w` is not one.
std::uint8_t string_prefix(std::string_view w) {
    // An empty word gives 0 as well, so name() can test the result directly. `rB` gives PREFIX_R |
    // PREFIX_B = 3.
    std::uint8_t bits = 0;
    for (char c : w) {
        std::uint8_t bit = 0;
        switch (c) {
        case 'r':
        case 'R': bit = PREFIX_R; break;
        case 'b':
        case 'B': bit = PREFIX_B; break;
        case 'f':
        case 'F': bit = PREFIX_F; break;
        case 'u':
        case 'U': bit = PREFIX_U; break;
        default: return 0;
        }
        // A letter given twice, in either case, makes no prefix: `rR"x"` is read as a name and
        // then a string.
        if (bits & bit) return 0;
        bits |= bit;
    }
    // u stands alone, and b and f exclude each other, so the two-letter prefixes left are r with b
    // and r with f, in either order.
    if ((bits & PREFIX_U) && bits != PREFIX_U) return 0;
    if ((bits & PREFIX_B) && (bits & PREFIX_F)) return 0;
    return bits;
}

// One object reads one text once, through either run or run_fragment. It holds references to the
// symbol table, the token vector and the error, which must outlive it. Tokens are appended as they
// are read, and those made before an error stay in the vector.
class Tokenizer {
public:
    Tokenizer(std::string_view src, std::size_t start, SymbolTable& symbols,
              std::vector<Token>& out, TokenizeError& error)
        : src_(src), pos_(start), line_start_(start), symbols_(symbols), out_(out), error_(error) {}

    bool run();
    bool run_fragment(std::uint32_t line);
    // Needed when reading starts in the middle of a line. push subtracts line_start_ from byte
    // positions, so it must not lie after the first token.
    void set_line_start(std::size_t at) { line_start_ = at; }

private:
    // An error at byte `at` of the current line.
    bool fail(std::string message, std::size_t at) {
        return fail_placed(std::move(message), at, line_, column_of(line_start_, at));
    }
    // Returns false so that a caller can record the error and leave in one statement. The offset
    // is passed apart from line and column because some errors point the two at different places.
    bool fail_placed(std::string message, std::size_t at, std::uint32_t line,
                     std::uint32_t column) {
        error_.message = std::move(message);
        error_.offset = static_cast<std::uint32_t>(at);
        error_.line = line;
        error_.column = column;
        return false;
    }
    // The 1-based character column of byte `at` on the line starting at `line_start`.
    std::uint32_t column_of(std::size_t line_start, std::size_t at) const {
        return chars_between(src_, line_start, at) + 1;
    }
    // The characters of the current line, its line end left out.
    std::uint32_t line_length() const {
        std::size_t end = line_start_;
        while (end < src_.size() && src_[end] != '\n' && src_[end] != '\r') ++end;
        return chars_between(src_, line_start_, end);
    }
    // The line of the text's last character, counting a missing final line end as there.
    std::uint32_t last_line() const {
        const bool ended = !src_.empty() && (src_.back() == '\n' || src_.back() == '\r');
        return ended && line_ > 1 ? line_ - 1 : line_;
    }
    // Gives '\0' past the end, so lookahead needs no bounds test of its own.
    char at(std::size_t p) const { return p < src_.size() ? src_[p] : '\0'; }
    // For tokens that lie on the current line. The columns are byte offsets from 0, unlike the
    // 1-based character columns of errors. string() fills in its token by hand because a literal
    // can span lines.
    void push(Tok kind, std::size_t start, std::size_t end) {
        Token t;
        t.kind = kind;
        t.start = static_cast<std::uint32_t>(start);
        t.end = static_cast<std::uint32_t>(end);
        t.line = line_;
        t.col = static_cast<std::uint32_t>(start - line_start_);
        t.end_line = line_;
        t.end_col = static_cast<std::uint32_t>(end - line_start_);
        out_.push_back(t);
        line_has_tokens_ = true;
    }
    // Consumes a line end at pos_ (\n, \r\n or \r).
    void new_line_at(std::size_t& p) {
        // `\r\n` counts as one line end. The position may be pos_ or a local cursor; line_ and
        // line_start_ move at once in both cases.
        if (src_[p] == '\r' && at(p + 1) == '\n') ++p;
        ++p;
        ++line_;
        line_start_ = p;
    }
    // The character at `at`, `len` bytes, can start no token.
    bool invalid_character(std::size_t at, int len, char32_t cp) {
        char hex[16];
        std::snprintf(hex, sizeof hex, "U+%04X", static_cast<unsigned>(cp));
        if (!unicode::is_printable(cp))
            return fail(fill("invalid non-printable character {}", std::string_view(hex)), at);
        return fail(fill("invalid character '{}' ({})",
                         src_.substr(at, static_cast<std::size_t>(len)), std::string_view(hex)),
                    at);
    }
    bool indentation();
    bool name();
    bool number();
    bool string(std::size_t start, std::uint8_t prefix);
    bool op();

    std::string_view src_;
    std::size_t pos_;
    std::size_t line_start_;
    std::uint32_t line_ = 1;
    SymbolTable& symbols_;
    std::vector<Token>& out_;
    TokenizeError& error_;
    // The columns of the open blocks, outermost first. alt_indents_ holds the second count for the
    // same blocks, so the two are pushed and popped together. The 0 at the bottom is never popped,
    // which keeps back() valid.
    std::vector<std::uint32_t> indents_{0};
    std::vector<std::uint32_t> alt_indents_{0};
    // The open brackets, innermost last, with where each opened: the byte and the start of its
    // line, so that its column is counted only for a message, not at each bracket of a long
    // line.
    struct Open {
        char bracket;
        std::uint32_t line;
        std::size_t line_start;
        std::size_t at;
    };
    // While this is not empty, run treats line ends as white space. run_fragment puts an entry
    // with bracket '\0' at the bottom, which no closing bracket matches.
    std::vector<Open> brackets_;
    bool at_line_start_ = true;
    // Set by each token and cleared when a logical line begins; run makes a Newline only where it
    // is set.
    bool line_has_tokens_ = false;
    std::string scratch_;
};

// Measures the indentation of a new logical line and emits INDENT or DEDENT tokens. Blank and
// comment-only lines are skipped whole. Columns use tab stops of 8; a second count with tabs as
// one column detects indentation whose meaning depends on the tab size.
bool Tokenizer::indentation() {
    for (;;) {
        std::uint32_t col = 0, alt = 0;
        std::size_t p = pos_;
        for (;; ++p) {
            char c = at(p);
            if (c == ' ') {
                ++col;
                ++alt;
            } else if (c == '\t') {
                // Moves to the next multiple of 8: from column 2 to (2 / 8 + 1) * 8 = 8, and from
                // column 8 to 16.
                col = (col / TAB_SIZE + 1) * TAB_SIZE;
                ++alt;
            } else if (c == '\f') {
                // A form feed restarts both counts, so white space before it is no part of the
                // indentation.
                col = alt = 0;
            } else if (c == '\\' && (at(p + 1) == '\n' || at(p + 1) == '\r')) {
                // A line continuation inside the indentation: the count goes on with the
                // next physical line, as CPython 3.11 counts it.
                ++p;
                new_line_at(p);
                // new_line_at leaves p on the first byte of the next line, which the loop's own
                // ++p would otherwise skip.
                --p;
            } else {
                break;
            }
        }
        // No Dedent is made at the end of the text; run closes the open blocks itself.
        if (p >= src_.size()) {
            pos_ = p;
            return true;
        }
        char c = src_[p];
        if (c == '#' || c == '\n' || c == '\r') {
            while (p < src_.size() && src_[p] != '\n' && src_[p] != '\r') ++p;
            if (p >= src_.size()) {
                pos_ = p;
                return true;
            }
            new_line_at(p);
            pos_ = p;
            continue;
        }
        pos_ = p;
        at_line_start_ = false;
        const auto inconsistent = [&] {
            return fail_placed("inconsistent use of tabs and spaces in indentation", p, line_, 1);
        };
        // Equal columns must have equal second counts too. A block indented by 8 spaces has col 8
        // and alt 8; a next line indented by one tab has col 8 but alt 1, so it is refused.
        if (col == indents_.back()) {
            if (alt != alt_indents_.back()) return inconsistent();
        } else if (col > indents_.back()) {
            // A deeper line must be deeper in both counts, or another tab size could put it level
            // with the enclosing block.
            if (alt <= alt_indents_.back()) return inconsistent();
            indents_.push_back(col);
            alt_indents_.push_back(alt);
            push(Tok::Indent, line_start_, p);
        } else {
            // Makes one Dedent for each block closed. With open columns 0, 4 and 8, a line at
            // column 4 closes one block and goes on; a line at column 6 also closes the block at
            // 8, then fails because 6 is not 4.
            while (indents_.size() > 1 && col < indents_.back()) {
                indents_.pop_back();
                alt_indents_.pop_back();
                push(Tok::Dedent, p, p);
            }
            if (col != indents_.back())
                return fail_placed("unindent does not match any outer indentation level", p, line_,
                                   line_length() + 1);
            if (alt != alt_indents_.back()) return inconsistent();
        }
        return true;
    }
}

// Python decodes the whole text before tokenizing it, so malformed UTF-8 anywhere (comments
// included) is an error, and so is a null byte anywhere.
bool check_text(std::string_view text, std::size_t& bad, const char*& message) {
    constexpr std::uint64_t ONES = 0x0101010101010101ull;
    constexpr std::uint64_t HIGHS = 0x8080808080808080ull;
    std::size_t i = 0, n = text.size();
    while (i < n) {
        // Takes eight bytes at once when they are all ASCII and none is null. Otherwise the code
        // below handles one character and the fast path is tried again after it. memcpy allows any
        // alignment.
        if (i + 8 <= n) {
            std::uint64_t chunk;
            std::memcpy(&chunk, text.data() + i, 8);
            // Nonzero exactly when some byte is zero: subtracting 1 from a zero byte sets its top
            // bit, and ~chunk drops the top bits that were set before.
            bool has_zero = ((chunk - ONES) & ~chunk & HIGHS) != 0;
            if ((chunk & HIGHS) == 0 && !has_zero) {
                i += 8;
                continue;
            }
        }
        unsigned char c = static_cast<unsigned char>(text[i]);
        if (c == 0) {
            // Relative to the text passed in; run passes the part from pos_ on and adds pos_ back.
            bad = i;
            message = "source code string cannot contain null bytes";
            return false;
        }
        if (c < 0x80) {
            ++i;
            continue;
        }
        char32_t cp;
        int len = decode_utf8(text, i, cp);
        if (len == 0) {
            bad = i;
            message = "Got unexpected unicode";
            return false;
        }
        i += static_cast<std::size_t>(len);
    }
    return true;
}

bool Tokenizer::run() {
    std::size_t bad = 0;
    const char* message = nullptr;
    // This error is given no place in a line, so line and column are 0.
    if (!check_text(src_.substr(pos_), bad, message)) return fail_placed(message, pos_ + bad, 0, 0);
    out_.reserve(src_.size() / 4 + 16);
    for (;;) {
        // A logical line can begin only with no bracket open, so lines inside brackets give
        // neither Indent nor Dedent.
        if (at_line_start_ && brackets_.empty()) {
            line_has_tokens_ = false;
            if (!indentation()) return false;
        }
        at_line_start_ = false;
        while (pos_ < src_.size() &&
               (src_[pos_] == ' ' || src_[pos_] == '\t' || src_[pos_] == '\f'))
            ++pos_;
        if (pos_ >= src_.size()) break;
        unsigned char c = static_cast<unsigned char>(src_[pos_]);
        // Stops before the line end, so that the branch below still sees it and can end the
        // logical line.
        if (c == '#') {
            while (pos_ < src_.size() && src_[pos_] != '\n' && src_[pos_] != '\r') ++pos_;
            continue;
        }
        if (c == '\n' || c == '\r') {
            if (brackets_.empty() && line_has_tokens_) {
                std::size_t end = pos_ + (c == '\r' && at(pos_ + 1) == '\n' ? 2 : 1);
                // Must come before new_line_at, which moves line_ on and puts line_start_ after
                // this token.
                push(Tok::Newline, pos_, end);
            }
            new_line_at(pos_);
            at_line_start_ = brackets_.empty();
            continue;
        }
        if (c == '\\') {
            std::size_t p = pos_ + 1;
            // Taken now because new_line_at below changes the line, while an error for a text that
            // ends after the continuation belongs to the line of the backslash.
            const std::uint32_t line = line_, column = column_of(line_start_, p);
            if (p >= src_.size())
                return fail_placed("unexpected EOF while parsing", p, line, column);
            if (src_[p] != '\n' && src_[p] != '\r')
                return fail_placed("unexpected character after line continuation character", p,
                                   line, column);
            // at_line_start_ stays false, so the leading white space of the next physical line is
            // skipped and not measured as indentation.
            new_line_at(p);
            pos_ = p;
            if (pos_ >= src_.size())
                return fail_placed("unexpected EOF while parsing", p, line, column);
            continue;
        }
        bool ok;
        // Non-ASCII characters all go to name(), which refuses one that cannot begin an
        // identifier. A dot begins a number only before a digit: `.5` is a Number, `.x` a Dot and
        // a Name.
        if (is_ascii_ident_start(c) || c >= 0x80) {
            ok = name();
        } else if (is_digit(static_cast<char>(c)) || (c == '.' && is_digit(at(pos_ + 1)))) {
            ok = number();
        } else if (c == '"' || c == '\'') {
            // A string with a prefix does not arrive here: its first letter leads to name(), which
            // passes the prefix bits on.
            ok = string(pos_, 0);
        } else {
            ok = op();
        }
        if (!ok) return false;
    }
    if (!brackets_.empty()) {
        // Reports the innermost bracket still open. Line and column are the bracket's, while the
        // offset is the end of the text.
        const Open& open = brackets_.back();
        error_.unclosed = true;
        return fail_placed(fill("'{}' was never closed", std::string_view(&open.bracket, 1)), pos_,
                           open.line, column_of(open.line_start, open.at));
    }
    // A last line without a line end still gets a Newline, of zero length, so `x = 1` gives the
    // same token kinds with or without one.
    if (line_has_tokens_ && !out_.empty() && out_.back().kind != Tok::Newline &&
        out_.back().kind != Tok::Indent && out_.back().kind != Tok::Dedent)
        push(Tok::Newline, pos_, pos_);
    // The dedents and the end marker stand after the text of the last line, as CPython places
    // them.
    const std::size_t end_mark = out_.size();
    while (indents_.size() > 1) {
        indents_.pop_back();
        push(Tok::Dedent, pos_, pos_);
    }
    push(Tok::EndMarker, pos_, pos_);
    std::size_t text_end = src_.size();
    if (src_.ends_with("\r\n"))
        text_end -= 2;
    else if (src_.ends_with('\n') || src_.ends_with('\r'))
        --text_end;
    std::size_t last_start = text_end;
    while (last_start > 0 && src_[last_start - 1] != '\n' && src_[last_start - 1] != '\r')
        --last_start;
    for (std::size_t k = end_mark; k < out_.size(); ++k) {
        out_[k].line = out_[k].end_line = last_line();
        out_[k].col = out_[k].end_col = chars_between(src_, last_start, text_end);
    }
    return true;
}

bool Tokenizer::name() {
    std::size_t start = pos_;
    std::size_t p = pos_;
    bool ascii = true;
    while (p < src_.size()) {
        unsigned char c = static_cast<unsigned char>(src_[p]);
        if (is_ascii_ident(c)) {
            ++p;
            continue;
        }
        if (c < 0x80) break;
        char32_t cp;
        int len = decode_utf8(src_, p, cp);
        if (len == 0) return fail("Got unexpected unicode", p);
        // A later character that cannot continue the name just ends it. The next call then starts
        // on that character and raises the error there.
        bool valid = p == start ? is_xid_start(cp) : is_xid_continue(cp);
        if (!valid) {
            if (p == start) return invalid_character(p, len, cp);
            break;
        }
        ascii = false;
        p += len;
    }
    std::string_view word = src_.substr(start, p - start);
    // A prefix has at most two ASCII letters and touches the quote. Another word before a quote,
    // as in `in"ab"`, stays a word, and the string is read as the next token.
    if (ascii && word.size() <= 2 && (at(p) == '"' || at(p) == '\'')) {
        if (std::uint8_t prefix = string_prefix(word)) return string(start, prefix);
    }
    pos_ = p;
    // Keywords are matched as written, before normalisation, so a word with non-ASCII letters is a
    // name even if NFKC gives it a keyword's spelling.
    Tok kind = ascii ? keyword_of(word) : Tok::Name;
    push(kind, start, p);
    if (kind == Tok::Name) {
        // NFKC leaves ASCII unchanged, so an ASCII word is interned straight from the source.
        // Other spellings that normalise alike share one symbol.
        if (ascii) {
            out_.back().sym = symbols_.intern(word);
        } else {
            scratch_.clear();
            nfkc_normalize(word, scratch_);
            out_.back().sym = symbols_.intern(scratch_);
        }
    }
    return true;
}

// Reads a number literal as CPython's tokenizer does, with its errors and their places: an error
// found at a character stands at the column of the cursor, which has read that character or
// been moved back onto it. A literal may be followed directly by a few keywords (`1if x else
// y`); any other identifier character makes it invalid.
bool Tokenizer::number() {
    const std::size_t start = pos_;
    std::size_t cur = pos_;
    char c = '\0';
    // cur stands one past the character last read. Beyond the end next reads '\0' and still moves
    // on, so a later back is right there too. back does not restore c.
    const auto next = [&] { return c = at(cur++); };
    const auto back = [&] { --cur; };
    // The offset is the start of the literal, but the column follows the cursor. For `1_` alone on
    // a line, cur is moved back to 2 and the column is 3 - 1 = 2.
    const auto error = [&](std::string message) {
        return fail_placed(std::move(message), start, line_, column_of(line_start_, cur) - 1);
    };
    // The character just read may end a literal of `kind`.
    const auto ends = [&](std::string_view kind) {
        // The rest begins at c, and only its start is compared, so `1input` is cut into the number
        // 1 and the name input.
        const std::string_view rest = cur - 1 < src_.size() ? src_.substr(cur - 1) : "";
        const bool keyword = rest.starts_with("and") || rest.starts_with("else") ||
                             rest.starts_with("for") || rest.starts_with("if") ||
                             rest.starts_with("in") || rest.starts_with("is") ||
                             rest.starts_with("or") || rest.starts_with("not");
        if (keyword || !is_identifier_char(c)) return true;
        back();
        return error(fill("invalid {} literal", kind));
    };
    // The digits and single underscores after a digit already read.
    const auto decimal_tail = [&] {
        // Leaves c on the first character after the digits, with cur past it. An underscore needs
        // a digit after it, so `1_` and `1__0` fail.
        for (;;) {
            do next();
            while (is_digit(c));
            if (c != '_') return true;
            if (!is_digit(next())) {
                back();
                return error("invalid decimal literal");
            }
        }
    };
    const auto finish = [&](NumberForm form) {
        // c is the first character after the literal, so the cursor steps back onto it before the
        // end is taken.
        back();
        pos_ = cur;
        push(Tok::Number, start, cur);
        out_.back().flags = static_cast<std::uint8_t>(form);
        return true;
    };
    bool fraction = false;
    next();
    if (c == '.') {
        // The callers send a dot here only with a digit after it, so c is now a digit and the
        // fraction is read further down.
        next();
        fraction = true;
    } else if (c == '0' && (at(cur) == 'x' || at(cur) == 'X' || at(cur) == 'o' || at(cur) == 'O' ||
                            at(cur) == 'b' || at(cur) == 'B')) {
        // Setting bit 0x20 turns X, O or B into lower case.
        const char letter = static_cast<char>(next() | 0x20);
        const int base = letter == 'x' ? 16 : letter == 'o' ? 8 : 2;
        const std::string_view name = base == 16 ? "hexadecimal" : base == 8 ? "octal" : "binary";
        const auto in_base = [&](char d) {
            return base == 16 ? is_hex_digit(d) : d >= '0' && d < '0' + base;
        };
        const auto bad_digit = [&] {
            return error(fill("invalid digit '{}' in {} literal", c, name));
        };
        next();
        // Each round takes an optional underscore and a run of digits, so `0x_1f` passes while
        // `0x` and `0b1__0` fail. Hexadecimal digits are taken greedily: `0x1for` gives 0x1f and
        // then the keyword or.
        do {
            if (c == '_') next();
            if (!in_base(c)) {
                if (base != 16 && is_digit(c)) return bad_digit();
                back();
                return error(fill("invalid {} literal", name));
            }
            do next();
            while (in_base(c));
        } while (c == '_');
        // Catches a digit too large for the base after valid ones, like the 2 in `0b12`. The
        // cursor stays past it, so the column is that of the digit.
        if (base != 16 && is_digit(c)) return bad_digit();
        return ends(name) && finish(NumberForm::Int);
    } else if (c == '0') {
        next();
        for (;;) {
            // The call to next replaces c by the character after the underscore, which the tests
            // below then look at.
            if (c == '_' && !is_digit(next())) {
                back();
                return error("invalid decimal literal");
            }
            if (c != '0') break;
            next();
        }
        // Another digit after leading zeros is allowed if the literal turns out to be a float or
        // imaginary, as in `012.5` or `09j`. The decision therefore waits until the digits are
        // read; `0012` fails.
        const bool nonzero = is_digit(c);
        if (nonzero && !decimal_tail()) return false;
        if (c == '.') {
            next();
            fraction = true;
        } else if (nonzero && c != 'e' && c != 'E' && c != 'j' && c != 'J') {
            return fail("leading zeros in decimal integer literals are not permitted; use an 0o "
                        "prefix for octal integers",
                        start);
        }
    } else if (!decimal_tail()) {
        return false;
    } else if (c == '.') {
        next();
        fraction = true;
    }
    if (fraction && is_digit(c) && !decimal_tail()) return false;
    if (c == 'e' || c == 'E') {
        next();
        if (c == '+' || c == '-') {
            // After a sign a digit is required, so `1e+` is an error, while an e without sign or
            // digit may still begin a keyword.
            if (!is_digit(next())) {
                back();
                return error("invalid decimal literal");
            }
        } else if (!is_digit(c)) {
            // Not an exponent: the literal ends before the letter, unless a name follows.
            back();
            // In `1else` c had moved on to l and is set to e again, so ends finds else and finish
            // makes the Number `1`.
            c = at(cur - 1);
            if (!ends("decimal")) return false;
            return finish(fraction ? NumberForm::Float : NumberForm::Int);
        }
        if (!decimal_tail()) return false;
        // An exponent makes a float even without a dot, as in `1e5`.
        fraction = true;
    }
    if (c == 'j' || c == 'J') {
        next();
        return ends("imaginary") && finish(NumberForm::Imaginary);
    }
    return ends("decimal") && finish(fraction ? NumberForm::Float : NumberForm::Int);
}

bool Tokenizer::string(std::size_t start, std::uint8_t prefix) {
    std::size_t p = start;
    while (src_[p] != '"' && src_[p] != '\'') ++p;
    std::size_t prefix_len = p - start;
    char q = src_[p];
    // Two quotes without a third are an empty string, not the opening of a triple-quoted one.
    bool triple = at(p + 1) == q && at(p + 2) == q;
    // Kept because new_line_at changes line_ and line_start_ when the literal runs over several
    // lines.
    std::uint32_t first_line = line_;
    std::size_t first_line_start = line_start_;
    const auto unterminated = [&] {
        // The error stands at the start of the literal. For a single-quoted or double-quoted one
        // the line in the message can still be a later one, after an escaped line end.
        return fail_placed(fill("unterminated {}string literal (detected at line {})",
                                std::string_view(triple ? "triple-quoted " : ""),
                                triple ? last_line() : line_),
                           start, first_line, column_of(first_line_start, start));
    };
    if (triple) {
        p += 3;
        for (;;) {
            if (p >= src_.size()) return unterminated();
            char c = src_[p];
            // The character after a backslash is skipped whatever it is, in raw strings too, so
            // `r"\""` ends at its third quote. An escaped line end goes through new_line_at to
            // keep the line count right.
            if (c == '\\') {
                ++p;
                if (p >= src_.size()) return unterminated();
                if (src_[p] == '\n' || src_[p] == '\r')
                    new_line_at(p);
                else
                    ++p;
            } else if (c == q && at(p + 1) == q && at(p + 2) == q) {
                p += 3;
                break;
            } else if (c == '\n' || c == '\r') {
                new_line_at(p);
            } else {
                ++p;
            }
        }
    } else {
        ++p;
        for (;;) {
            if (p >= src_.size()) return unterminated();
            char c = src_[p];
            if (c == '\\') {
                ++p;
                if (p >= src_.size()) return unterminated();
                if (src_[p] == '\n' || src_[p] == '\r')
                    new_line_at(p);
                else
                    ++p;
            } else if (c == q) {
                ++p;
                break;
            } else if (c == '\n' || c == '\r') {
                // Without triple quotes a line end must be escaped, and the backslash branch has
                // already taken those.
                return unterminated();
            } else {
                ++p;
            }
        }
    }
    // The token covers prefix, quotes and contents as written; escapes are not decoded here.
    Token t;
    t.kind = Tok::String;
    t.flags = prefix;
    t.quote_len = triple ? 3 : 1;
    t.prefix_len = static_cast<std::uint8_t>(prefix_len);
    t.start = static_cast<std::uint32_t>(start);
    t.end = static_cast<std::uint32_t>(p);
    t.line = first_line;
    t.col = static_cast<std::uint32_t>(start - first_line_start);
    t.end_line = line_;
    t.end_col = static_cast<std::uint32_t>(p - line_start_);
    out_.push_back(t);
    line_has_tokens_ = true;
    pos_ = p;
    return true;
}

bool Tokenizer::op() {
    std::size_t p = pos_;
    char c = src_[p];
    char c1 = at(p + 1);
    char c2 = at(p + 2);
    Tok kind;
    std::size_t len = 1;
    // Sets len together with the kind. The cases below look for longer operators first, so `**=`
    // is one token and not `**` and `=`.
    auto two = [&](char next, Tok with, Tok without) {
        if (c1 == next) {
            len = 2;
            return with;
        }
        return without;
    };
    switch (c) {
    case '(': kind = Tok::LPar; break;
    case ')': kind = Tok::RPar; break;
    case '[': kind = Tok::LSqb; break;
    case ']': kind = Tok::RSqb; break;
    case '{': kind = Tok::LBrace; break;
    case '}': kind = Tok::RBrace; break;
    case ',': kind = Tok::Comma; break;
    case ';': kind = Tok::Semi; break;
    case '~': kind = Tok::Tilde; break;
    case ':': kind = two('=', Tok::ColonEqual, Tok::Colon); break;
    case '.':
        // Two dots without a third give two Dot tokens, one for each call.
        if (c1 == '.' && c2 == '.') {
            kind = Tok::Ellipsis;
            len = 3;
        } else {
            kind = Tok::Dot;
        }
        break;
    case '+': kind = two('=', Tok::PlusEqual, Tok::Plus); break;
    case '-':
        if (c1 == '>') {
            kind = Tok::Arrow;
            len = 2;
        } else {
            kind = two('=', Tok::MinEqual, Tok::Minus);
        }
        break;
    case '*':
        if (c1 == '*') {
            kind = c2 == '=' ? Tok::DoubleStarEqual : Tok::DoubleStar;
            len = c2 == '=' ? 3 : 2;
        } else {
            kind = two('=', Tok::StarEqual, Tok::Star);
        }
        break;
    case '/':
        if (c1 == '/') {
            kind = c2 == '=' ? Tok::DoubleSlashEqual : Tok::DoubleSlash;
            len = c2 == '=' ? 3 : 2;
        } else {
            kind = two('=', Tok::SlashEqual, Tok::Slash);
        }
        break;
    case '%': kind = two('=', Tok::PercentEqual, Tok::Percent); break;
    case '@': kind = two('=', Tok::AtEqual, Tok::At); break;
    case '|': kind = two('=', Tok::VBarEqual, Tok::VBar); break;
    case '&': kind = two('=', Tok::AmperEqual, Tok::Amper); break;
    case '^': kind = two('=', Tok::CircumflexEqual, Tok::CircumFlex); break;
    case '=': kind = two('=', Tok::EqEqual, Tok::Equal); break;
    case '!': kind = two('=', Tok::NotEqual, Tok::Exclamation); break;
    case '<':
        if (c1 == '<') {
            kind = c2 == '=' ? Tok::LeftShiftEqual : Tok::LeftShift;
            len = c2 == '=' ? 3 : 2;
        } else {
            kind = two('=', Tok::LessEqual, Tok::Less);
        }
        break;
    case '>':
        if (c1 == '>') {
            kind = c2 == '=' ? Tok::RightShiftEqual : Tok::RightShift;
            len = c2 == '=' ? 3 : 2;
        } else {
            kind = two('=', Tok::GreaterEqual, Tok::Greater);
        }
        break;
    // A character that starts no token ends the tokens there: the parser meets the end.
    default: return fail("invalid syntax", p);
    }
    switch (kind) {
    case Tok::LPar:
    case Tok::LSqb:
    case Tok::LBrace: brackets_.push_back(Open{c, line_, line_start_, p}); break;
    case Tok::RPar:
    case Tok::RSqb:
    case Tok::RBrace: {
        const char open = kind == Tok::RPar ? '(' : kind == Tok::RSqb ? '[' : '{';
        const std::string_view closing(&c, 1);
        // The '\0' entry counts as no open bracket, so a closing bracket in a fragment must match
        // one opened in that fragment.
        if (brackets_.empty() || brackets_.back().bracket == '\0')
            return fail(fill("unmatched '{}'", closing), p);
        const Open& opened = brackets_.back();
        if (opened.bracket != open) {
            const std::string_view opening(&opened.bracket, 1);
            // The opening line is named only when it differs from the current one.
            if (opened.line != line_)
                return fail(fill("closing parenthesis '{}' does not match opening parenthesis "
                                 "'{}' on line {}",
                                 closing, opening, opened.line),
                            p);
            return fail(fill("closing parenthesis '{}' does not match opening parenthesis '{}'",
                             closing, opening),
                        p);
        }
        brackets_.pop_back();
        break;
    }
    default: break;
    }
    pos_ = p + len;
    push(kind, p, p + len);
    return true;
}

// Reads the text as if it stood inside brackets: line ends are skipped, and no Indent, Dedent or
// Newline is made. Line numbers count on from the one given.
bool Tokenizer::run_fragment(std::uint32_t line) {
    line_ = line;
    at_line_start_ = false;
    brackets_.push_back(Open{'\0', line, 0, 0});
    for (;;) {
        while (pos_ < src_.size() &&
               (src_[pos_] == ' ' || src_[pos_] == '\t' || src_[pos_] == '\f'))
            ++pos_;
        if (pos_ >= src_.size()) break;
        unsigned char c = static_cast<unsigned char>(src_[pos_]);
        bool ok;
        if (c == '\n' || c == '\r') {
            new_line_at(pos_);
            continue;
        }
        if (is_ascii_ident_start(c) || c >= 0x80) {
            ok = name();
        } else if (is_digit(static_cast<char>(c)) || (c == '.' && is_digit(at(pos_ + 1)))) {
            ok = number();
        } else if (c == '"' || c == '\'') {
            ok = string(pos_, 0);
        } else {
            // A `#` or a backslash outside a string has no branch in this loop and reaches op,
            // which refuses it with "invalid syntax".
            ok = op();
        }
        if (!ok) return false;
    }
    // Just the bottom entry may be left; a further one is a bracket the fragment opened and did
    // not close.
    if (brackets_.size() != 1) return fail("unexpected EOF while parsing", pos_);
    push(Tok::EndMarker, pos_, pos_);
    return true;
}

} // namespace

bool tokenize_fragment(std::string_view source, std::size_t begin, std::size_t end,
                       std::uint32_t line, std::size_t line_start, SymbolTable& symbols,
                       std::vector<Token>& out, TokenizeError& error) {
    // The text is cut only at its end, so positions stay relative to the whole source and columns
    // can reach back to line_start. With begin 10 and line_start 4, a token right at begin gets
    // column 6.
    Tokenizer t(source.substr(0, end), begin, symbols, out, error);
    t.set_line_start(line_start);
    return t.run_fragment(line);
}

bool tokenize(std::string_view source, std::size_t start, SymbolTable& symbols,
              std::vector<Token>& out, TokenizeError& error) {
    return Tokenizer(source, start, symbols, out, error).run();
}

namespace {

// The end of the string literal whose opening quote is at `q`, as Tokenizer::string finds it:
// byte searches for the next quote and the next backslash before it, as a docstring is long.
std::size_t string_end(std::string_view source, std::size_t q) {
    const char quote = source[q];
    const bool triple = q + 2 < source.size() && source[q + 1] == quote && source[q + 2] == quote;
    const char* const begin = source.data();
    const char* const end = begin + source.size();
    const char* p = begin + q + (triple ? 3 : 1);
    while (p < end) {
        const char* found = static_cast<const char*>(std::memchr(p, quote, end - p));
        if (!found) break;
        // Skips the first backslash with the character after it, then searches again. In `"a\\"`
        // the pair of backslashes goes first, so the last quote closes the literal.
        if (const void* escape = std::memchr(p, '\\', found - p)) {
            p = static_cast<const char*>(escape) + 2;
            continue;
        }
        if (!triple) return found - begin + 1;
        if (end - found >= 3 && found[1] == quote && found[2] == quote) return found - begin + 3;
        // A quote that is not one of three in a row is part of a triple-quoted literal's contents.
        p = found + 1;
    }
    // An unterminated literal takes the rest of the text.
    return source.size();
}

} // namespace

// Skips comments, strings and numbers and interns the ASCII words left that are not keywords. It
// reports no errors, so malformed text does not stop it.
void intern_names(std::string_view source, SymbolTable& symbols) {
    std::size_t p = 0;
    while (p < source.size()) {
        const unsigned char c = static_cast<unsigned char>(source[p]);
        if (c == '#') {
            p = source.find('\n', p);
            if (p == std::string_view::npos) return;
        } else if (c == '"' || c == '\'') {
            p = string_end(source, p);
        } else if (c == '\\') {
            // After a final backslash this steps one past the end, and the loop condition then
            // stops the scan.
            p += 2;
        } else if (is_digit(static_cast<char>(c))) {
            // A number's letters (0x1f, 1e5, 2j) and its dots are no names.
            while (p < source.size() &&
                   (is_ascii_ident(static_cast<unsigned char>(source[p])) || source[p] == '.'))
                ++p;
        } else if (is_ascii_ident_start(c)) {
            const std::size_t start = p;
            while (p < source.size() && is_ascii_ident(static_cast<unsigned char>(source[p]))) ++p;
            const std::string_view word = source.substr(start, p - start);
            // The same prefix test as in name(), so the r of `r"x"` is not interned as a name.
            if (word.size() <= 2 && p < source.size() && (source[p] == '"' || source[p] == '\'') &&
                string_prefix(word))
                p = string_end(source, p);
            else if (keyword_of(word) == Tok::Name)
                symbols.intern(word);
        } else {
            ++p;
        }
    }
}

} // namespace quorvane::parser
