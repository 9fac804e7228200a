#include "parser/parser.hpp"

#include <vector>

#include "objects/error.hpp"
#include "parser/checks.hpp"
#include "parser/parser_impl.hpp"
#include "parser/tokenizer.hpp"
#include "text/fill.hpp"

namespace quorvane::parser {

namespace {

const char* spelling(Tok k) {
    switch (k) {
    case Tok::LPar: return "(";
    case Tok::RPar: return ")";
    case Tok::LSqb: return "[";
    case Tok::RSqb: return "]";
    case Tok::LBrace: return "{";
    case Tok::RBrace: return "}";
    case Tok::Colon: return ":";
    case Tok::Comma: return ",";
    case Tok::Semi: return ";";
    case Tok::Dot: return ".";
    case Tok::Ellipsis: return "...";
    case Tok::Arrow: return "->";
    case Tok::ColonEqual: return ":=";
    case Tok::Plus: return "+";
    case Tok::Minus: return "-";
    case Tok::Star: return "*";
    case Tok::Slash: return "/";
    case Tok::DoubleSlash: return "//";
    case Tok::Percent: return "%";
    case Tok::At: return "@";
    case Tok::DoubleStar: return "**";
    case Tok::VBar: return "|";
    case Tok::Amper: return "&";
    case Tok::CircumFlex: return "^";
    case Tok::Tilde: return "~";
    case Tok::LeftShift: return "<<";
    case Tok::RightShift: return ">>";
    case Tok::Less: return "<";
    case Tok::Greater: return ">";
    case Tok::Equal: return "=";
    case Tok::EqEqual: return "==";
    case Tok::NotEqual: return "!=";
    case Tok::LessEqual: return "<=";
    case Tok::GreaterEqual: return ">=";
    case Tok::PlusEqual: return "+=";
    case Tok::MinEqual: return "-=";
    case Tok::StarEqual: return "*=";
    case Tok::SlashEqual: return "/=";
    case Tok::DoubleSlashEqual: return "//=";
    case Tok::PercentEqual: return "%=";
    case Tok::AtEqual: return "@=";
    case Tok::DoubleStarEqual: return "**=";
    case Tok::VBarEqual: return "|=";
    case Tok::AmperEqual: return "&=";
    case Tok::CircumflexEqual: return "^=";
    case Tok::LeftShiftEqual: return "<<=";
    case Tok::RightShiftEqual: return ">>=";
    case Tok::Exclamation: return "!";
    case Tok::False: return "False";
    case Tok::None: return "None";
    case Tok::True: return "True";
    case Tok::And: return "and";
    case Tok::As: return "as";
    case Tok::Assert: return "assert";
    case Tok::Async: return "async";
    case Tok::Await: return "await";
    case Tok::Break: return "break";
    case Tok::Class: return "class";
    case Tok::Continue: return "continue";
    case Tok::Def: return "def";
    case Tok::Del: return "del";
    case Tok::Elif: return "elif";
    case Tok::Else: return "else";
    case Tok::Except: return "except";
    case Tok::Finally: return "finally";
    case Tok::For: return "for";
    case Tok::From: return "from";
    case Tok::Global: return "global";
    case Tok::If: return "if";
    case Tok::Import: return "import";
    case Tok::In: return "in";
    case Tok::Is: return "is";
    case Tok::Lambda: return "lambda";
    case Tok::Nonlocal: return "nonlocal";
    case Tok::Not: return "not";
    case Tok::Or: return "or";
    case Tok::Pass: return "pass";
    case Tok::Raise: return "raise";
    case Tok::Return: return "return";
    case Tok::Try: return "try";
    case Tok::While: return "while";
    case Tok::With: return "with";
    case Tok::Yield: return "yield";
    default: return "";
    }
}

// The text form of a token in "invalid syntax. Got unexpected token {}".
std::string token_text(std::string_view src, const Token& t) {
    std::string_view text = src.substr(t.start, t.end - t.start);
    switch (t.kind) {
    case Tok::Name: return fill("'{}'", text);
    case Tok::Number:
        if (static_cast<NumberForm>(t.flags) == NumberForm::Imaginary)
            return quorvane::fill("{}j{}", std::string_view("0"), text.substr(0, text.size() - 1));
        return fill("'{}'", text);
    case Tok::String: {
        std::string out;
        if (t.flags & PREFIX_R) out.push_back('r');
        if (t.flags & PREFIX_F) out.push_back('f');
        if (t.flags & PREFIX_B) out.push_back(out.empty() ? 'b' : 'b');
        if (t.flags & PREFIX_U) out.push_back('u');
        std::string quotes(t.quote_len, '"');
        out += quotes;
        out.append(
            text.substr(t.prefix_len + t.quote_len, text.size() - t.prefix_len - 2 * t.quote_len));
        out += quotes;
        return out;
    }
    case Tok::Newline: return "Newline";
    case Tok::Indent: return "Indent";
    case Tok::Dedent: return "Dedent";
    case Tok::EndMarker: return "EOF";
    default: return fill("'{}'", spelling(t.kind));
    }
}

} // namespace

bool Parser::fail(std::string message) {
    if (error_.empty()) {
        error_ = std::move(message);
        error_at_ = i_;
    }
    return false;
}

bool Parser::fail_fstring(std::string_view message) {
    if (!error_.empty()) return false;
    error_ = fill("f-string: {}", message);
    error_at_ = i_;
    error_fstring_ = true;
    return false;
}

bool Parser::fail_unexpected() {
    const Token& t = tok();
    switch (t.kind) {
    case Tok::EndMarker: return fail("Got unexpected EOF");
    case Tok::Indent: return fail("unexpected indent");
    default: return fail(fill("invalid syntax. Got unexpected token {}", token_text(src_, t)));
    }
}

error::InterpreterError refusal_error(const StackRefusal& refusal) {
    return segment_refusal_error(refusal.used);
}

namespace {

error::InterpreterError syntax_error(std::string message) {
    return error::InterpreterError::with_message(error::ErrorKind::SyntaxError, std::move(message));
}

} // namespace

ParseResult parse_syntax(std::string_view source, SymbolTable& symbols) {
    std::size_t start = source.starts_with("\xEF\xBB\xBF") ? 3 : 0;
    std::vector<Token> tokens;
    TokenizeError tok_error;
    bool tokenized = tokenize(source, start, symbols, tokens, tok_error);
    if (!tokenized) {
        // The parser still reads the tokens before the tokenizer's failure, so an earlier
        // grammar error is the one reported, as CPython's lazy tokenizer would have it.
        Token end;
        end.kind = Tok::EndMarker;
        end.start = end.end = tok_error.offset;
        tokens.push_back(end);
    }
    auto tree = std::make_shared<ast::Tree>();
    Parser parser(source, tokens, tree->arena, symbols);
    bool parsed = parser.module(tree->body);
    if (parser.refusal()) return std::unexpected(refusal_error(parser.refusal()));
    if (!tokenized && (parsed || parser.error_at() + 1 >= tokens.size()))
        return std::unexpected(syntax_error(std::move(tok_error.message)));
    if (!parsed) return std::unexpected(syntax_error(parser.error()));
    return tree;
}

ParseResult parse_without_mangling(std::string_view source, SymbolTable& symbols,
                                   ScopeTable& scopes) {
    ParseResult tree = parse_syntax(source, symbols);
    if (!tree) return tree;
    if (auto broken = check_compile_rules(**tree, symbols, scopes))
        return std::unexpected(std::move(*broken));
    return tree;
}

} // namespace quorvane::parser
