/*
 * Turns source text into a syntax tree or a single SyntaxError. The parser keeps only the first
 * error it records, together with a place measured in bytes. parse_syntax runs the tokenizer and
 * then the parser, even when tokenizing failed, chooses which of the two errors to report and
 * converts the byte place into a character column. The compile-time checks are a separate step on
 * top, run only on a tree that parsed.
 */
#include "parser/parser.hpp"

#include <vector>

#include "objects/error.hpp"
#include "parser/checks.hpp"
#include "parser/parser_impl.hpp"
#include "parser/tokenizer.hpp"
#include "runtime/symbol_names.hpp"
#include "text/fill.hpp"

namespace quorvane::parser {

namespace {} // namespace

// Always returns false, so a caller can record an error and fail in one return statement.
bool Parser::fail(std::string message) {
    return fail_at(std::move(message), tok());
}

bool Parser::fail_at(std::string message, const Token& t) {
    return fail_at(std::move(message), pos_of(t));
}

bool Parser::fail_at(std::string message, const ast::Pos& pos) {
    // An empty error_ means that no error has been recorded, so messages must not be empty.
    // error_at_ is the index of the current token even when the reported place is another one;
    // parse_syntax uses it to tell how far the parser got.
    if (error_.empty()) {
        error_ = std::move(message);
        error_at_ = i_;
        error_place_ = ErrorPlace{pos.lineno, pos.col_offset, false, 0, pos.offset};
    }
    return false;
}

bool Parser::fail_fstring(const Token& t, std::string_view message, bool prefixed) {
    // Leaves before error_fstring_ is set, so that an earlier error is not marked as one from an
    // f-string.
    if (!error_.empty()) return false;
    // Start and end are both the end of the token, which puts the error just after the string.
    const ast::Pos after{t.end_line, t.end_col, t.end_line, t.end_col, t.end, t.end};
    fail_at(prefixed ? fill("f-string: {}", message) : std::string(message), after);
    error_fstring_ = true;
    return false;
}

std::uint32_t Parser::chars_in(std::size_t from, std::size_t to) const {
    std::uint32_t n = 0;
    for (std::size_t k = from; k < to && k < src_.size(); ++k)
        if ((static_cast<unsigned char>(src_[k]) & 0xC0) != 0x80) ++n;
    return n;
}

bool Parser::fail_unexpected() {
    const Token& t = tok();
    if (t.kind != Tok::Indent && t.kind != Tok::Dedent && fail_with_hint()) return false;
    // Read before fail fills error_. Without it, the adjustments below would move the place of an
    // error recorded earlier.
    const bool first = error_.empty();
    switch (t.kind) {
    case Tok::Indent: fail("unexpected indent"); break;
    case Tok::Dedent: fail("unexpected unindent"); break;
    // Points at the furthest token that was looked at, which may lie beyond the current one when
    // an abandoned alternative had read ahead.
    default: fail_at("invalid syntax", toks_[std::max(furthest_, i_)]); break;
    }
    if (!first) return false;
    // An unexpected indent stands at its last character; an unexpected dedent, and any token
    // met at the end of the text, name the line alone.
    if (t.kind == Tok::Indent && t.end_col > 0) error_place_.byte_column = t.end_col - 1;
    if (t.kind == Tok::Dedent || toks_[std::max(furthest_, i_)].kind == Tok::EndMarker)
        error_place_.columnless = true;
    return false;
}

bool Parser::fail_with_hint() {
    // A hint needs the current token to come directly after the last operand and to be able to
    // start another expression. last_operand_end_ begins as SIZE_MAX, which matches no token
    // index, so there is no hint before the first operand.
    if (!error_.empty() || last_operand_end_ != i_ || !starts_expression(tok().kind) ||
        at(Tok::Star) || at(Tok::Yield))
        return false;
    const Token& first = toks_[last_operand_start_];
    // The operand must be a single name token directly before this one, as in `print x`. With an
    // opening parenthesis it would be an ordinary call.
    const bool legacy = first.kind == Tok::Name && last_operand_start_ + 1 == i_ &&
                        !at(Tok::LPar) &&
                        (first.sym == SYM_print || symbols_.text(first.sym) == "exec");
    if (legacy) {
        const std::string_view name = symbols_.text(first.sym);
        fail_at(fill("Missing parentheses in call to '{}'. Did you mean {}(...)?", name, name),
                first);
        return true;
    }
    // A name directly followed by a string (a string prefix written apart, f "x") and a soft
    // keyword starting a statement get no hint.
    if (first.kind == Tok::Name &&
        (toks_[last_operand_start_ + 1].kind == Tok::String || first.sym == SYM_match ||
         first.sym == SYM_case || first.sym == SYM__))
        return false;
    // Counts the brackets still open before the current token. In `[1 2]` the level at `2` is 1
    // and the comma is suggested; in a bare `1 2` it is 0 and the plain message stands. The field
    // of an f-string starts at 1, as if it were in parentheses.
    int level = base_level_;
    for (std::size_t k = 0; k < i_; ++k) {
        switch (toks_[k].kind) {
        case Tok::LPar:
        case Tok::LSqb:
        case Tok::LBrace: ++level; break;
        case Tok::RPar:
        case Tok::RSqb:
        case Tok::RBrace: --level; break;
        default: break;
        }
    }
    if (level <= 0) return false;
    fail_at("invalid syntax. Perhaps you forgot a comma?", first);
    return true;
}

error::InterpreterError refusal_error(const StackRefusal& refusal) {
    return segment_refusal_error(refusal.used);
}

namespace {

// The 1-based character column of byte `byte_column` on line `line` of `source`.
std::uint32_t character_column(std::string_view source, std::uint32_t line,
                               std::uint32_t byte_column) {
    std::size_t at = 0;
    // Stops at the first byte of the wanted line. In `\r\n` only the `\n` counts, so the pair is
    // one line end, while a lone `\r` is a line end by itself.
    for (std::uint32_t l = 1; l < line && at < source.size(); ++at) {
        if (source[at] == '\n' ||
            (source[at] == '\r' && (at + 1 >= source.size() || source[at + 1] != '\n')))
            ++l;
    }
    std::uint32_t column = 1;
    // The column starts at 1 and grows by one per character: with a two-byte letter first on the
    // line, byte column 2 is character column 2. A column beyond the text stops at its end.
    for (std::size_t k = at; k < at + byte_column && k < source.size(); ++k)
        if ((static_cast<unsigned char>(source[k]) & 0xC0) != 0x80) ++column;
    return column;
}

error::InterpreterError syntax_error(std::string message, std::uint32_t line,
                                     std::uint32_t column) {
    auto e =
        error::InterpreterError::with_message(error::ErrorKind::SyntaxError, std::move(message));
    e.line = line;
    e.column = column;
    return e;
}

} // namespace

error::InterpreterError syntax_error_at(std::string message, std::string_view source,
                                        const ast::Pos& pos) {
    return syntax_error(std::move(message), pos.lineno,
                        character_column(source, pos.lineno, pos.col_offset));
}

ParseResult parse_syntax(std::string_view source, SymbolTable& symbols) {
    // The byte-order mark is skipped through a start offset and not cut off, so token offsets
    // still refer to the whole source.
    std::size_t start = source.starts_with("\xEF\xBB\xBF") ? 3 : 0;
    std::vector<Token> tokens;
    TokenizeError tok_error;
    bool tokenized = tokenize(source, start, symbols, tokens, tok_error);
    if (!tokenized) {
        // The parser still reads the tokens before the tokenizer's failure.
        Token end;
        // The parser needs a last token to stop at, since peek clamps to the end of the array.
        // This marker stands where the tokenizer gave up.
        end.kind = Tok::EndMarker;
        end.start = end.end = tok_error.offset;
        tokens.push_back(end);
    }
    auto tree = std::make_shared<ast::Tree>();
    Parser parser(source, tokens, tree->arena, symbols);
    bool parsed = parser.module(tree->body);
    // Tested before the syntax errors, because a refused stack segment says nothing about whether
    // the source is valid.
    if (parser.refusal()) return std::unexpected(refusal_error(parser.refusal()));
    // The line of this place is compared with the tokenizer's when both failed. A parser that
    // stopped on the last token only ran into the marker added above, so then the tokenizer's
    // error is reported.
    const Parser::ErrorPlace& place = parser.error_place();
    // As CPython, the tokenizer's error wins over the parser's, which it finds reading the
    // rest of the text after a failed parse, unless it is text ending inside brackets that
    // opened on the line of the parser's error or after it.
    if (!tokenized && (parsed || parser.error_at() + 1 >= tokens.size() || !tok_error.unclosed ||
                       tok_error.line < place.line))
        return std::unexpected(
            syntax_error(std::move(tok_error.message), tok_error.line, tok_error.column));
    if (!parsed) {
        // A fixed column is already in characters and is used as it stands. Real columns start at
        // 1, which leaves 0 to mean that only the line is known.
        const std::uint32_t column = place.fixed_column ? place.fixed_column
                                     : place.columnless
                                         ? 0
                                         : character_column(source, place.line, place.byte_column);
        return std::unexpected(syntax_error(parser.error(), place.line, column));
    }
    return tree;
}

ParseResult parse_without_mangling(std::string_view source, SymbolTable& symbols,
                                   ScopeTable& scopes) {
    ParseResult tree = parse_syntax(source, symbols);
    if (!tree) return tree;
    // Names are still as written when the scopes are filled; parse_module rewrites them
    // afterwards.
    if (auto broken = check_compile_rules(**tree, symbols, scopes, source))
        return std::unexpected(std::move(*broken));
    return tree;
}

} // namespace quorvane::parser
