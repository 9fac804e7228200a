// The tokens of Python source, as the tokenizer hands them to the parser.
#pragma once

#include <cstdint>
#include <string_view>

#include "runtime/symbol.hpp"

namespace quorvane::parser {

enum class Tok : std::uint8_t {
    EndMarker,
    Name,
    Number,
    String,
    Newline,
    Indent,
    Dedent,
    // operators and delimiters
    LPar,
    RPar,
    LSqb,
    RSqb,
    LBrace,
    RBrace,
    Colon,
    Comma,
    Semi,
    Dot,
    Ellipsis,
    Arrow,
    ColonEqual,
    Plus,
    Minus,
    Star,
    Slash,
    DoubleSlash,
    Percent,
    At,
    DoubleStar,
    VBar,
    Amper,
    CircumFlex,
    Tilde,
    LeftShift,
    RightShift,
    Less,
    Greater,
    Equal,
    EqEqual,
    NotEqual,
    LessEqual,
    GreaterEqual,
    PlusEqual,
    MinEqual,
    StarEqual,
    SlashEqual,
    DoubleSlashEqual,
    PercentEqual,
    AtEqual,
    DoubleStarEqual,
    VBarEqual,
    AmperEqual,
    CircumflexEqual,
    LeftShiftEqual,
    RightShiftEqual,
    Exclamation,
    // keywords
    False,
    None,
    True,
    And,
    As,
    Assert,
    Async,
    Await,
    Break,
    Class,
    Continue,
    Def,
    Del,
    Elif,
    Else,
    Except,
    Finally,
    For,
    From,
    Global,
    If,
    Import,
    In,
    Is,
    Lambda,
    Nonlocal,
    Not,
    Or,
    Pass,
    Raise,
    Return,
    Try,
    While,
    With,
    Yield
};

// Number tokens: which literal form.
enum class NumberForm : std::uint8_t { Int, Float, Imaginary };

// String tokens: prefix letters, as bits.
enum StringPrefix : std::uint8_t {
    PREFIX_R = 1,
    PREFIX_B = 2,
    PREFIX_F = 4,
    PREFIX_U = 8,
};

struct Token {
    Tok kind;
    std::uint8_t flags = 0;      // NumberForm for numbers; StringPrefix bits for strings
    std::uint8_t quote_len = 0;  // strings: 1 or 3
    std::uint8_t prefix_len = 0; // strings: bytes of prefix letters
    std::uint32_t start = 0;
    std::uint32_t end = 0;
    std::uint32_t line = 0;
    std::uint32_t col = 0;
    std::uint32_t end_line = 0;
    std::uint32_t end_col = 0;
    Symbol sym{}; // names: the interned, normalised identifier
};

} // namespace quorvane::parser
