// The recursive-descent parser over a token array. Parsing functions return null (or false)
// on failure with the first error kept in `error_`; speculative parses save and restore the
// token index. Its parts live in statements.cpp, expressions.cpp, patterns.cpp, strings.cpp
// and targets.cpp.
#pragma once

#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

#include "parser/ast.hpp"
#include "parser/deeper.hpp"
#include "parser/token.hpp"

namespace quorvane::parser {

#define QP_TRY(x)                                                                                  \
    do {                                                                                           \
        if (!(x)) return {};                                                                       \
    } while (0)

class Parser {
public:
    Parser(std::string_view source, const std::vector<Token>& tokens, ast::Arena& arena,
           SymbolTable& symbols)
        : src_(source), toks_(tokens), arena_(arena), symbols_(symbols) {}

    // A whole module; false on failure.
    bool module(ast::Span<ast::Stmt*>& body);
    // The expression of an f-string replacement field, up to the end of its tokens; parsed, as
    // CPython parses it, as if inside parentheses.
    ast::Expr* fstring_field();

    const std::string& error() const { return error_; }
    // The last tuple star_expressions built without parentheses.
    const ast::Expr* bare_tuple() const { return bare_tuple_; }
    bool error_is_fstring() const { return error_fstring_; }
    // The index of the token where the first error was found.
    std::size_t error_at() const { return error_at_; }
    // Where the first error is reported: a line and a byte column on it, or the line alone, or
    // a character column of its own (`fixed_column`, when not 0). `byte` is its source offset.
    struct ErrorPlace {
        std::uint32_t line = 0;
        std::uint32_t byte_column = 0;
        bool columnless = false;
        std::uint32_t fixed_column = 0;
        std::uint32_t byte = 0;
    };
    const ErrorPlace& error_place() const { return error_place_; }
    // Set when a stack segment the parse needed was refused: the parse failed for that.
    const StackRefusal& refusal() const { return refusal_; }

    // Helpers shared by the parts of the parser. An error stands at the current token unless
    // given a place: a token, or the start of a node.
    bool fail(std::string message);
    bool fail_at(std::string message, const Token& t);
    bool fail_at(std::string message, const ast::Pos& pos);
    // An error found in the f-string token `t`, reported after it; its text gets the
    // "f-string: " prefix unless `prefixed` is false.
    bool fail_fstring(const Token& t, std::string_view message, bool prefixed = true);
    // The characters of the source from byte `from` to byte `to`.
    std::uint32_t chars_in(std::size_t from, std::size_t to) const;
    bool fail_unexpected();

private:
    // ---- tokens ----
    // Reading a token notes how far the parse has looked, where CPython reports a plain
    // "invalid syntax".
    const Token& tok() const {
        furthest_ = std::max(furthest_, i_);
        return toks_[i_];
    }
    const Token& peek(std::size_t k = 1) const {
        std::size_t j = std::min(i_ + k, toks_.size() - 1);
        furthest_ = std::max(furthest_, j);
        return toks_[j];
    }
    bool at(Tok k) const { return tok().kind == k; }
    bool accept(Tok k) {
        if (toks_[i_].kind != k) return false;
        ++i_;
        return true;
    }
    bool expect(Tok k) {
        if (accept(k)) return true;
        return fail_unexpected();
    }
    bool at_soft(Symbol s) const { return at(Tok::Name) && tok().sym == s; }
    bool expect_name(Symbol& out);
    // The colon ending a compound statement's header: "expected ':'" where the line ends
    // instead, or, when `forced`, wherever another token stands.
    bool expect_colon(bool forced = false);
    // The index of the first token starting at or after byte `offset`.
    std::size_t token_at(std::uint32_t offset) const;
    // Whether `e` is written inside its own parentheses.
    bool parenthesized(const ast::Expr* e) const;
    // In `first = second = ...` where a later target cannot be assigned: CPython's hint that
    // the first `=` was meant as `==` or `:=`, given when `second` is more than an operand.
    // in place of the error found. False when it does not apply.
    bool assigned_name_hint(const ast::Expr* first, const ast::Expr* second);
    // The hints CPython gives for an expression followed by one it cannot join: a missing
    // comma inside brackets, print or exec used as a statement. False when none applies.
    bool fail_with_hint();

    ast::Pos pos_of(const Token& t) const {
        return ast::Pos{t.line, t.col, t.end_line, t.end_col, t.start, t.end};
    }
    ast::Pos here() const { return pos_of(tok()); }
    // The range from `start` to the end of the last consumed token.
    ast::Pos finish(const ast::Pos& start) const {
        const Token& last = toks_[i_ - 1];
        return ast::Pos{start.lineno, start.col_offset, last.end_line,
                        last.end_col, start.offset,     last.end};
    }
    // The range from `start` to the end of the last consumed token that is not a line end,
    // indent or dedent: where a compound statement ends.
    ast::Pos finish_block(const ast::Pos& start) const {
        std::size_t j = i_ - 1;
        while (j > 0 && (toks_[j].kind == Tok::Newline || toks_[j].kind == Tok::Indent ||
                         toks_[j].kind == Tok::Dedent))
            --j;
        const Token& last = toks_[j];
        return ast::Pos{start.lineno, start.col_offset, last.end_line,
                        last.end_col, start.offset,     last.end};
    }
    static ast::Pos join(const ast::Pos& a, const ast::Pos& b) {
        return ast::Pos{a.lineno,         a.col_offset, b.end_lineno,
                        b.end_col_offset, a.offset,     b.end_offset};
    }

    template <typename T>
    T* node(const ast::Pos& pos) {
        T* n = arena_.make<T>();
        n->kind = T::KIND;
        n->pos = pos;
        return n;
    }
    // Pointers collected for a list under construction: push, then `take` from a mark.
    std::size_t mark() const { return scratch_.size(); }
    void push(void* p) { scratch_.push_back(p); }
    template <typename T>
    ast::Span<T*> take(std::size_t from) {
        auto span = arena_.copy(reinterpret_cast<T* const*>(scratch_.data() + from),
                                scratch_.size() - from);
        scratch_.resize(from);
        return span;
    }

    // ---- statements (statements.cpp) ----
    bool statement();
    bool simple_stmts();
    ast::Stmt* simple_stmt();
    ast::Stmt* expression_statement();
    ast::Stmt* import_stmt();
    ast::Stmt* from_import_stmt();
    ast::Stmt* names_stmt(bool global);
    // The block of a compound statement; `owner` names the statement whose header, on `line`,
    // it follows, for the error of a missing indented block.
    bool block(ast::Span<ast::Stmt*>& out, std::string_view owner, std::uint32_t line);
    bool block_inner(ast::Span<ast::Stmt*>& out, std::string_view owner, std::uint32_t line);
    ast::Stmt* compound();
    ast::Expr* condition();
    bool else_block(ast::Span<ast::Stmt*>& out);
    ast::Stmt* if_stmt();
    ast::Stmt* while_stmt();
    ast::Stmt* for_stmt(const ast::Pos& start, bool is_async);
    ast::Stmt* with_stmt(const ast::Pos& start, bool is_async);
    ast::Stmt* try_stmt();
    ast::Stmt* function_def(const ast::Pos& start, bool is_async, std::size_t decorators_mark);
    ast::Stmt* class_def(std::size_t decorators_mark);
    ast::Stmt* match_stmt();
    ast::Arguments* parameters(bool annotations, Tok end);
    ast::Arg* parameter(bool annotation, bool star_annotation);
    ast::WithItem* with_item();

    // ---- expressions (expressions.cpp) ----
public:
    ast::Expr* star_expressions();
    ast::Expr* expression();

private:
    ast::Expr* expression_inner();
    ast::Expr* yield_expr();
    ast::Expr* star_expression();
    ast::Expr* star_named_expression();
    ast::Expr* named_expression();
    ast::Expr* disjunction();
    ast::Expr* conjunction();
    ast::Expr* inversion();
    ast::Expr* comparison();
    ast::Expr* binary(int level);
    ast::Expr* factor();
    ast::Expr* power();
    ast::Expr* primary();
    ast::Expr* atom();
    ast::Expr* lambda();
    ast::Expr* paren_atom();
    ast::Expr* list_atom();
    ast::Expr* brace_atom();
    // After the elements of a list or set display: a `for` there means a tuple written without
    // parentheses as a comprehension's target, which is refused with CPython's hint.
    bool comprehension_target_hint(const ast::Expr* first);
    // A dictionary display's value, after its key's colon.
    ast::Expr* dict_value();
    ast::Expr* call(ast::Expr* func, const ast::Pos& start_of_func);
    ast::Expr* slices();
    ast::Expr* slice_item();
    bool comprehension_clauses(ast::Span<ast::Comprehension*>& out);
    ast::Expr* target_list();
    ast::Expr* star_target();
    ast::Expr* number(const Token& t);
    ast::Expr* annotated_rhs();

    // ---- strings (strings.cpp) ----
    ast::Expr* strings();
    struct StringParts;
    bool fstring_body(const Token& t, std::size_t& p, std::size_t end, int depth,
                      StringParts& parts);
    bool fstring_field_at(const Token& t, std::size_t& p, std::size_t end, int depth,
                          StringParts& parts);
    bool decode_literal(const Token& t, std::size_t begin, std::size_t end, std::string& out);

    // ---- patterns (patterns.cpp) ----
    ast::Pattern* patterns();
    ast::Pattern* pattern();
    ast::Pattern* or_pattern();
    ast::Pattern* closed_pattern();
    ast::Pattern* mapping_pattern();
    ast::Pattern* class_pattern(ast::Expr* cls);
    ast::Pattern* star_pattern();
    ast::Expr* pattern_value();
    ast::Expr* signed_number();

    // ---- targets (targets.cpp) ----
public:
    bool set_context(ast::Expr* e, ast::ExprContext ctx);
    bool check_aug_target(ast::Expr* e);

private:
    std::string_view src_;
    const std::vector<Token>& toks_;
    std::size_t i_ = 0;
    mutable std::size_t furthest_ = 0; // the furthest token read
    ast::Arena& arena_;
    SymbolTable& symbols_;
    std::vector<void*> scratch_;
    std::string error_;
    bool error_fstring_ = false;
    std::size_t error_at_ = 0;
    ErrorPlace error_place_;
    // The last disjunction-level expression parsed: where it started and the token after it,
    // for the missing-comma hint.
    int base_level_ = 0; // the brackets around the tokens: 1 in an f-string's field
    std::size_t last_operand_start_ = 0;
    std::size_t last_operand_end_ = SIZE_MAX;
    StackRefusal refusal_;
    const ast::Expr* bare_tuple_ = nullptr;
    std::string text_; // scratch for literal decoding
    // How far the line count of an f-string token's fields has reached: its fields come in
    // order, so each counts the lines from the field before it, not from the token's start.
    struct FieldLines {
        std::size_t token_start = SIZE_MAX;
        std::size_t scanned = 0;
        std::size_t line_start = 0;
        std::uint32_t line = 0;
    } field_lines_;
};

// Tokens that can begin an expression.
bool starts_expression(Tok k);

// The name CPython gives an expression kind in "cannot assign to {}" texts.
const char* expression_name(const ast::Expr* e);

} // namespace quorvane::parser
