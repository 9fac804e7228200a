// Statements: simple statements, blocks and the compound statements.
#include <algorithm>
#include <string>

#include "parser/parser_impl.hpp"
#include "runtime/stack.hpp"
#include "runtime/symbol_names.hpp"
#include "text/fill.hpp"

namespace quorvane::parser {

using namespace ast;

namespace {

// Writes op only when it returns true, so a caller may read it only then. expression_statement
// relies on this: it declares op without a value and reads it inside the branch this function
// guards.
bool aug_operator(Tok k, Operator& op) {
    switch (k) {
    case Tok::PlusEqual: op = Operator::Add; return true;
    case Tok::MinEqual: op = Operator::Sub; return true;
    case Tok::StarEqual: op = Operator::Mult; return true;
    case Tok::AtEqual: op = Operator::MatMult; return true;
    case Tok::SlashEqual: op = Operator::Div; return true;
    case Tok::PercentEqual: op = Operator::Mod; return true;
    case Tok::AmperEqual: op = Operator::BitAnd; return true;
    case Tok::VBarEqual: op = Operator::BitOr; return true;
    case Tok::CircumflexEqual: op = Operator::BitXor; return true;
    case Tok::LeftShiftEqual: op = Operator::LShift; return true;
    case Tok::RightShiftEqual: op = Operator::RShift; return true;
    case Tok::DoubleStarEqual: op = Operator::Pow; return true;
    case Tok::DoubleSlashEqual: op = Operator::FloorDiv; return true;
    default: return false;
    }
}

// Expressions the grammar's bitwise_or level produces (no comparison, boolean operator,
// conditional, lambda or walrus at the top), for the "Maybe you meant '=='" hint.
bool is_bitwise_or_level(const Expr* e) {
    switch (e->kind) {
    case ExprKind::Compare:
    case ExprKind::BoolOp:
    case ExprKind::IfExp:
    case ExprKind::Lambda:
    case ExprKind::NamedExpr:
    case ExprKind::Starred:
    case ExprKind::Yield:
    case ExprKind::YieldFrom: return false;
    // `not x` binds looser than a comparison, so it is ruled out here, while the other unary
    // operators bind tighter and pass. Tuples, lists and generator expressions pass through the
    // default; callers that must not accept them test for them separately.
    case ExprKind::UnaryOp: return e->as<UnaryOp>()->op != UnaryOpKind::Not;
    default: return true;
    }
}

// The mark a failed attempt at a match statement leaves, so the line is parsed again as an
// ordinary statement.
constexpr std::string_view NOT_A_MATCH = "\x01not a match statement";

} // namespace

// On a token that is not a name, out keeps its old value and the position does not move, so the
// error refers to the offending token.
bool Parser::expect_name(Symbol& out) {
    if (!at(Tok::Name)) return fail_unexpected();
    out = tok().sym;
    ++i_;
    return true;
}

// Binary search, which needs toks_ ordered by start. It gives the index of the first token that
// starts at or after offset: with starts 0, 4 and 6, offset 4 gives 1 and offset 5 gives 2. Past
// the last token it gives toks_.size(), so callers check the index before using it.
std::size_t Parser::token_at(std::uint32_t offset) const {
    return static_cast<std::size_t>(
        std::lower_bound(toks_.begin(), toks_.end(), offset,
                         [](const Token& t, std::uint32_t at) { return t.start < at; }) -
        toks_.begin());
}

// Looks only at the token just before the start of e, not at where the parenthesis closes: in `(a
// + b)` both the sum and its first operand `a` count. The k > 0 test keeps k - 1 from wrapping
// when e starts the source.
bool Parser::parenthesized(const Expr* e) const {
    const std::size_t k = token_at(e->pos.offset);
    return k > 0 && k < toks_.size() && toks_[k - 1].kind == Tok::LPar;
}

// Serves a chain such as `x = a < b = 1`, where the second target `a < b` cannot be assigned to:
// the likely slip is the first `=`, so the error moves to `x`. It returns true when it has
// replaced the error; on false the message already in error_ stands.
bool Parser::assigned_name_hint(const Expr* first, const Expr* second) {
    if (first->kind != ExprKind::Name || parenthesized(first)) return false;
    const std::size_t k = token_at(second->pos.offset);
    // A tuple whose first token is not `(` was written without parentheses. Such a second target
    // still earns the hint, although is_bitwise_or_level accepts tuples.
    const bool bare_tuple =
        second->kind == ExprKind::Tuple && k < toks_.size() && toks_[k].kind != Tok::LPar;
    if ((is_bitwise_or_level(second) && !bare_tuple) || parenthesized(second)) return false;
    error_.clear();
    fail_at("invalid syntax. Maybe you meant '==' or ':=' instead of '='?", first->pos);
    return true;
}

// With forced set, a missing colon is reported as "expected ':'" whatever stands there. Otherwise
// that message is kept for a line that ends too early: `if x` gets it, while `if x y:` gets the
// general error at `y`.
bool Parser::expect_colon(bool forced) {
    if (accept(Tok::Colon)) return true;
    if (forced || at(Tok::Newline)) return fail("expected ':'");
    return fail_unexpected();
}

// The test of an `if`, `elif` or `while`: `=` written for `==` gets CPython's hint.
Expr* Parser::condition() {
    Expr* test = named_expression();
    QP_TRY(test);
    // The hint needs something after the `=` that could be a right-hand operand, so `if x =:` does
    // not get it and falls through to the caller's expect_colon. Peeking leaves the position on
    // the `=`.
    if (at(Tok::Equal) && is_bitwise_or_level(test) && test->kind != ExprKind::Tuple &&
        test->kind != ExprKind::List && test->kind != ExprKind::GeneratorExp &&
        starts_expression(peek().kind) && peek().kind != Tok::Star) {
        // `if None = x` gets the general error at the `=`, not the hint; other constants, such as
        // numbers, still get the hint. The comma operator records the error first and then yields
        // the null pointer that signals failure.
        if (test->kind == ExprKind::Constant) {
            const auto kind = test->as<Constant>()->value_kind;
            if (kind == ConstantKind::True || kind == ConstantKind::False ||
                kind == ConstantKind::None)
                return fail_unexpected(), nullptr;
        }
        return fail_at("invalid syntax. Maybe you meant '==' or ':=' instead of '='?", test->pos),
               nullptr;
    }
    return test;
}

// Shows the list pattern used throughout: mark() notes the height of scratch_, parsing pushes
// nodes above it, and take() gathers those from the mark on into a span. Nested lists share the
// one stack, so each has to be taken before its owner is pushed.
bool Parser::module(Span<Stmt*>& body) {
    std::size_t m = mark();
    while (!at(Tok::EndMarker)) {
        if (!statement()) return false;
    }
    body = take<Stmt>(m);
    return true;
}

// Pushes its results on scratch_ instead of returning them, because one source line can hold
// several statements, as in `a; b`. The caller must hold a mark and take the list afterwards.
bool Parser::statement() {
    switch (tok().kind) {
    case Tok::If:
    case Tok::While:
    case Tok::For:
    case Tok::Try:
    case Tok::With:
    case Tok::Def:
    case Tok::Class:
    case Tok::At:
    case Tok::Async: {
        Stmt* s = compound();
        QP_TRY(s);
        push(s);
        return true;
    }
    // block_inner consumes the Indent that opens a block, so one met here follows no header that
    // could own it.
    case Tok::Indent: return fail_unexpected();
    case Tok::Name:
        // `match` may also be a plain name, as in `match = 1` or `match(x)`. The match statement
        // is tried first, with the position and stack height saved so that the attempt can be
        // undone.
        if (tok().sym == SYM_match) {
            std::size_t saved = i_;
            std::size_t saved_mark = mark();
            Stmt* s = match_stmt();
            if (s) {
                push(s);
                return true;
            }
            // Only the marker permits a second try. Any other message comes from beyond the
            // subject line, where the statement is known to be a match, and has to reach the user
            // as it is.
            if (error_ != NOT_A_MATCH) return false;
            // The failed attempt may have moved the position, left subject items on scratch_ and
            // set the error state; all of these go back before the line is read again. Stale
            // entries on scratch_ would otherwise end up in the enclosing statement list.
            i_ = saved;
            scratch_.resize(saved_mark);
            error_.clear();
            error_fstring_ = false;
        }
        return simple_stmts();
    default: return simple_stmts();
    }
}

bool Parser::simple_stmts() {
    for (;;) {
        Stmt* s = simple_stmt();
        QP_TRY(s);
        push(s);
        if (!accept(Tok::Semi)) break;
        // Allows a trailing semicolon: in `a; b;` the second `;` is followed by the Newline, and
        // without this test another statement would be demanded there.
        if (at(Tok::Newline)) break;
    }
    return expect(Tok::Newline);
}

Stmt* Parser::simple_stmt() {
    Pos start = here();
    switch (tok().kind) {
    case Tok::Pass: ++i_; return node<Pass>(start);
    case Tok::Break: ++i_; return node<Break>(start);
    case Tok::Continue: ++i_; return node<Continue>(start);
    case Tok::Return: {
        ++i_;
        Expr* value = nullptr;
        // A bare `return` ends at the Newline or `;`, and value stays null.
        if (!at(Tok::Newline) && !at(Tok::Semi)) {
            value = star_expressions();
            QP_TRY(value);
        }
        auto* r = node<Return>(finish(start));
        r->value = value;
        return r;
    }
    case Tok::Raise: {
        ++i_;
        // The node is created before its operands, so its position is set again at the end, once
        // the last token is known. A bare `raise` leaves exc and cause null, and `from` is looked
        // for only after an exception.
        auto* r = node<Raise>(start);
        if (!at(Tok::Newline) && !at(Tok::Semi)) {
            r->exc = expression();
            QP_TRY(r->exc);
            if (accept(Tok::From)) {
                r->cause = expression();
                QP_TRY(r->cause);
            }
        }
        r->pos = finish(start);
        return r;
    }
    case Tok::Global:
    case Tok::Nonlocal: return names_stmt(tok().kind == Tok::Global);
    case Tok::Import: return import_stmt();
    case Tok::From: return from_import_stmt();
    case Tok::Assert: {
        ++i_;
        auto* a = node<Assert>(start);
        a->test = expression();
        QP_TRY(a->test);
        if (accept(Tok::Comma)) {
            a->msg = expression();
            QP_TRY(a->msg);
        }
        a->pos = finish(start);
        return a;
    }
    case Tok::Del: {
        ++i_;
        std::size_t m = mark();
        do {
            // Reached after a comma, this permits the trailing comma of `del a, b,`. It also lets
            // a bare `del` leave the loop with nothing pushed, which the mark comparison below
            // turns into an error.
            if (at(Tok::Newline) || at(Tok::Semi)) break;
            Expr* target = at(Tok::Star) ? star_expression() : binary(0);
            QP_TRY(target);
            // Targets are parsed as ordinary expressions first; set_context then marks them for
            // deletion and can refuse ones that cannot be deleted.
            QP_TRY(set_context(target, ExprContext::Del));
            push(target);
        } while (accept(Tok::Comma));
        if (mark() == m) return fail_unexpected(), nullptr;
        auto* d = node<Delete>(finish(start));
        d->targets = take<Expr>(m);
        return d;
    }
    default: return expression_statement();
    }
}

// Reads one expression before knowing what the statement is, then decides by the next token: `:`
// makes an annotation, `=` an assignment chain, an augmented operator an AugAssign, and anything
// else leaves an expression statement. Expressions that turn out to be targets are switched to
// Store context afterwards.
Stmt* Parser::expression_statement() {
    Pos start = here();
    // Kept because the node for `(x)` does not show its parentheses, and the annotation branch
    // needs to know whether the statement opened with one.
    std::size_t first_token = i_;
    Expr* first = at(Tok::Yield) ? yield_expr() : star_expressions();
    QP_TRY(first);
    if (at(Tok::Colon)) {
        switch (first->kind) {
        case ExprKind::Name:
        case ExprKind::Attribute:
        case ExprKind::Subscript: break;
        case ExprKind::Tuple:
            return fail_at("only single target (not tuple) can be annotated", start), nullptr;
        case ExprKind::List:
            return fail_at("only single target (not list) can be annotated", start), nullptr;
        default: return fail_at("illegal target for annotation", start), nullptr;
        }
        QP_TRY(set_context(first, ExprContext::Store));
        ++i_;
        auto* a = node<AnnAssign>(start);
        a->target = first;
        // True for `x: int`, but false for `(x): int`, whose first token is `(`, and for `a.b:
        // int`, whose target is no plain name.
        a->simple = first->kind == ExprKind::Name && toks_[first_token].kind != Tok::LPar;
        a->annotation = expression();
        QP_TRY(a->annotation);
        if (accept(Tok::Equal)) {
            a->value = annotated_rhs();
            QP_TRY(a->value);
        }
        a->pos = finish(start);
        return a;
    }
    if (at(Tok::Equal)) {
        const Expr* first_bare = bare_tuple();
        std::size_t m = mark();
        push(first);
        Expr* value = nullptr;
        // Each right-hand side may prove to be another target, so all are pushed. For `a = b = 1`
        // the stack holds a, b and 1; the pop after the loop drops the 1, which value still holds,
        // and leaves two targets.
        while (accept(Tok::Equal)) {
            value = annotated_rhs();
            QP_TRY(value);
            push(value);
        }
        scratch_.pop_back();
        std::size_t count = mark() - m;
        // Targets are checked only after the whole chain has been parsed, so a syntax error
        // further right is reported before an invalid target. Among the targets, the leftmost bad
        // one ends the statement.
        for (std::size_t k = 0; k < count; ++k) {
            auto* target = static_cast<Expr*>(scratch_[m + k]);
            // CPython's hint names the expression written just before the `=`: a lone
            // target, or the last item of a target tuple without parentheses.
            const Expr* before = target;
            // In `a, f() = 1` before becomes `f()`, the item next to the `=`. In `f(), a = 1` it
            // becomes `a`, so the error at `f()` does not match its position below and keeps the
            // plain wording.
            if (target == first_bare) {
                const Span<Expr*> items = target->as<Tuple>()->elts;
                before = items[items.size - 1];
            }
            const bool atom = parenthesized(before);
            // `x = yield = 1` stops here, since its yield target has no parentheses. A single
            // target written `(yield) = 1` goes on and gets the "cannot assign to yield
            // expression" message instead.
            if ((target->kind == ExprKind::Yield || target->kind == ExprKind::YieldFrom) &&
                !(atom && count == 1))
                return fail_at("assignment to yield expression not possible", target->pos), nullptr;
            // The `==` suggestion makes sense only for a single `=` between two operands that
            // could be compared. With count at 1, it can never compete with assigned_name_hint,
            // which needs k > 0 and so at least two targets.
            bool hint = count == 1 && (atom || is_bitwise_or_level(before)) &&
                        is_bitwise_or_level(value) && before->kind != ExprKind::Tuple &&
                        before->kind != ExprKind::List && before->kind != ExprKind::GeneratorExp;
            if (hint && before->kind == ExprKind::Constant) {
                auto kind = before->as<Constant>()->value_kind;
                hint = kind != ConstantKind::True && kind != ConstantKind::False &&
                       kind != ConstantKind::None;
            }
            // Noted before set_context runs, so that an error already recorded is passed on
            // unchanged instead of being reworded by the hints below.
            const bool first_error = error_.empty();
            if (target->kind == ExprKind::Yield || target->kind == ExprKind::YieldFrom) {
                fail_at("cannot assign to yield expression", target->pos);
            } else if (set_context(target, ExprContext::Store)) {
                continue;
            }
            if (!first_error) return nullptr;
            if (k > 0 && assigned_name_hint(static_cast<Expr*>(scratch_[m]),
                                            static_cast<Expr*>(scratch_[m + 1])))
                return nullptr;
            // Only the wording changes; error_place_ keeps the position already set. The byte
            // comparison makes sure the error concerns the expression beside the `=` and not
            // something deeper inside the target, so `f() = 1` gets the suggestion.
            if (hint && error_.starts_with("cannot assign to ") && !error_.ends_with("__debug__") &&
                error_place_.byte == before->pos.offset)
                error_ = fill("cannot assign to {} here. Maybe you meant '==' instead of '='?",
                              expression_name(before));
            return nullptr;
        }
        auto* a = node<Assign>(finish(start));
        a->targets = take<Expr>(m);
        a->value = value;
        return a;
    }
    Operator op;
    if (aug_operator(tok().kind, op)) {
        // Runs before the right-hand side is parsed, so here a bad target is reported ahead of
        // errors in the value, the reverse of a plain assignment.
        QP_TRY(check_aug_target(first));
        ++i_;
        Expr* value = annotated_rhs();
        QP_TRY(value);
        auto* a = node<AugAssign>(finish(start));
        a->target = first;
        a->op = op;
        a->value = value;
        return a;
    }
    // Leftover tokens are not examined here: simple_stmts expects a `;` or Newline next and
    // rejects anything else.
    auto* e = node<ExprStmt>(finish(start));
    e->value = first;
    return e;
}

// Names are symbols, not nodes, so they collect in a vector and are copied to the arena for the
// node to refer to. Each comma must be followed by a name, which rules out a trailing comma.
Stmt* Parser::names_stmt(bool global) {
    Pos start = here();
    ++i_;
    std::vector<Symbol> names;
    do {
        Symbol name;
        QP_TRY(expect_name(name));
        names.push_back(name);
    } while (accept(Tok::Comma));
    auto span = arena_.copy(names.data(), names.size());
    if (global) {
        auto* g = node<Global>(finish(start));
        g->names = span;
        return g;
    }
    auto* n = node<Nonlocal>(finish(start));
    n->names = span;
    return n;
}

Stmt* Parser::import_stmt() {
    Pos start = here();
    ++i_;
    std::size_t m = mark();
    std::string dotted;
    do {
        Pos alias_start = here();
        // The buffer is shared by all the aliases of the statement; without the clear, the `b` in
        // `import a, b` would be interned as `ab`.
        dotted.clear();
        for (;;) {
            Symbol part;
            QP_TRY(expect_name(part));
            dotted.append(symbols_.text(part));
            if (!accept(Tok::Dot)) break;
            dotted.push_back('.');
        }
        auto* a = arena_.make<Alias>();
        a->name = symbols_.intern(dotted);
        // `import a.b.c` binds only `a`, while name keeps the full path. Without a dot, find
        // returns npos and substr yields the whole name. An `as` name replaces the bound one
        // below.
        a->bound = symbols_.intern(std::string_view(dotted).substr(0, dotted.find('.')));
        if (accept(Tok::As)) {
            QP_TRY(expect_name(a->asname.name));
            a->asname.present = true;
            a->bound = a->asname.name;
        }
        a->pos = finish(alias_start);
        push(a);
    } while (accept(Tok::Comma));
    auto* s = node<Import>(finish(start));
    s->names = take<Alias>(m);
    return s;
}

Stmt* Parser::from_import_stmt() {
    Pos start = here();
    ++i_;
    auto* s = node<ImportFrom>(start);
    for (;;) {
        // Dots may arrive singly or as an Ellipsis token worth three, so a name preceded by an
        // Ellipsis and a Dot has level 4.
        if (accept(Tok::Dot))
            s->level += 1;
        else if (accept(Tok::Ellipsis))
            s->level += 3;
        else
            break;
    }
    // The module name may be left out only after dots, as in `from . import x`, where module stays
    // absent. With level 0 the loop is entered even at `import`, and expect_name reports the
    // missing name.
    if (!at(Tok::Import) || s->level == 0) {
        std::string dotted;
        for (;;) {
            Symbol part;
            QP_TRY(expect_name(part));
            dotted.append(symbols_.text(part));
            if (!accept(Tok::Dot)) break;
            dotted.push_back('.');
        }
        s->module.name = symbols_.intern(dotted);
        s->module.present = true;
    }
    QP_TRY(expect(Tok::Import));
    std::size_t m = mark();
    if (at(Tok::Star)) {
        auto* a = arena_.make<Alias>();
        a->pos = here();
        a->name = symbols_.intern("*");
        a->bound = a->name;
        ++i_;
        push(a);
    } else {
        // Parentheses allow a trailing comma, as in `(a, b,)`, but not an empty list, because the
        // loop asks for a name before it looks for the closing one.
        bool parens = accept(Tok::LPar);
        for (;;) {
            Pos alias_start = here();
            auto* a = arena_.make<Alias>();
            QP_TRY(expect_name(a->name));
            a->bound = a->name;
            if (accept(Tok::As)) {
                QP_TRY(expect_name(a->asname.name));
                a->asname.present = true;
                a->bound = a->asname.name;
            }
            a->pos = finish(alias_start);
            push(a);
            if (!accept(Tok::Comma)) break;
            if (parens && at(Tok::RPar)) break;
            // A comma at the end of an unparenthesized list gets its own message; without this
            // test the next round would give only the general error from expect_name.
            if (!parens && (at(Tok::Newline) || at(Tok::Semi)))
                return fail("trailing comma not allowed without surrounding parentheses"), nullptr;
        }
        if (parens) QP_TRY(expect(Tok::RPar));
    }
    s->names = take<Alias>(m);
    s->pos = finish(start);
    return s;
}

// Nested bodies recurse through this wrapper, so deeper is entered again at every level of block
// nesting. The owner text and line serve only the missing-indent message.
bool Parser::block(Span<Stmt*>& out, std::string_view owner, std::uint32_t line) {
    return deeper(refusal_, [&] { return block_inner(out, owner, line); });
}

// Accepts an indented suite or simple statements on the header's own line, as in `if x: a; b`. The
// inline form goes straight to simple_stmts, so a compound statement cannot follow the colon
// there. out is written only on success.
bool Parser::block_inner(Span<Stmt*>& out, std::string_view owner, std::uint32_t line) {
    std::size_t m = mark();
    if (accept(Tok::Newline)) {
        if (!at(Tok::Indent))
            return fail(fill("expected an indented block after {} on line {}", owner, line));
        ++i_;
        while (!accept(Tok::Dedent)) {
            // Ends the loop with an error when the tokens run out before a Dedent.
            if (at(Tok::EndMarker)) return fail_unexpected();
            QP_TRY(statement());
        }
    } else {
        QP_TRY(simple_stmts());
    }
    out = take<Stmt>(m);
    return true;
}

Stmt* Parser::compound() {
    // Without decorators nothing is pushed after this mark, so function_def and class_def take an
    // empty list from it.
    std::size_t decorators_mark = mark();
    Pos start = here();
    switch (tok().kind) {
    case Tok::If: return if_stmt();
    case Tok::While: return while_stmt();
    case Tok::For: return for_stmt(start, false);
    case Tok::Try: return try_stmt();
    case Tok::With: return with_stmt(start, false);
    case Tok::Def: return function_def(start, false, decorators_mark);
    case Tok::Class: return class_def(decorators_mark);
    case Tok::Async:
        // start was read before this step, so an async statement begins at `async` and not at the
        // keyword after it.
        ++i_;
        if (at(Tok::Def)) return function_def(start, true, decorators_mark);
        if (at(Tok::For)) return for_stmt(start, true);
        if (at(Tok::With)) return with_stmt(start, true);
        return fail_unexpected(), nullptr;
    case Tok::At: {
        std::size_t m = mark();
        // Every decorator needs its own line, hence the Newline expected in each round. The
        // expressions stay on scratch_ until the definition takes them by the mark m.
        while (accept(Tok::At)) {
            Expr* d = named_expression();
            QP_TRY(d);
            push(d);
            QP_TRY(expect(Tok::Newline));
        }
        // Read after the decorators, so the definition's position begins at `def`, `class` or
        // `async`, not at the first `@`.
        Pos def_start = here();
        if (at(Tok::Def)) return function_def(def_start, false, m);
        if (at(Tok::Class)) return class_def(m);
        if (at(Tok::Async) && peek().kind == Tok::Def) {
            ++i_;
            return function_def(def_start, true, m);
        }
        return fail_unexpected(), nullptr;
    }
    default: return fail_unexpected(), nullptr;
    }
}

Stmt* Parser::if_stmt() {
    // An elif chain is built iteratively: each `elif` is an If in the orelse of the previous
    // one, and every If of the chain ends where the chain ends.
    struct Clause {
        Pos start;
        Expr* test;
        Span<Stmt*> body;
    };
    std::vector<Clause> clauses;
    do {
        Clause c;
        c.start = here();
        // Read before the keyword is consumed, as it selects the wording of the block error. An If
        // node is made only after all clauses are parsed, because its end depends on the last one.
        const bool elif = at(Tok::Elif);
        ++i_;
        c.test = condition();
        QP_TRY(c.test);
        QP_TRY(expect_colon());
        QP_TRY(block(c.body, elif ? "'elif' statement" : "'if' statement", c.start.lineno));
        clauses.push_back(c);
    } while (at(Tok::Elif));
    Span<Stmt*> orelse;
    QP_TRY(else_block(orelse));
    If* inner = nullptr;
    // Runs from the last clause to the first. For `if a`, `elif b`, `else`, the If for b is made
    // first and gets the else body; the If for a then gets a one-element orelse holding it.
    // Testing k-- > 0 lets the unsigned index stop at 0 without wrapping.
    for (std::size_t k = clauses.size(); k-- > 0;) {
        auto* s = node<If>(finish_block(clauses[k].start));
        s->test = clauses[k].test;
        s->body = clauses[k].body;
        if (inner) {
            Stmt* one = inner;
            s->orelse = arena_.copy(&one, 1);
        } else {
            s->orelse = orelse;
        }
        inner = s;
    }
    return inner;
}

Stmt* Parser::while_stmt() {
    Pos start = here();
    ++i_;
    auto* w = node<While>(start);
    w->test = condition();
    QP_TRY(w->test);
    QP_TRY(expect_colon());
    QP_TRY(block(w->body, "'while' statement", start.lineno));
    QP_TRY(else_block(w->orelse));
    // Set only now that the body and any else clause have been read, since the statement extends
    // to the end of the last of them.
    w->pos = finish_block(start);
    return w;
}

// The caller passes start, because for `async for` it lies one token before the current one. The
// async node is handled through a For pointer, so both forms share the rest, and kind records
// which one was made.
Stmt* Parser::for_stmt(const Pos& start, bool is_async) {
    ++i_;
    For* f = is_async ? arena_.make<AsyncFor>() : arena_.make<For>();
    f->kind = is_async ? StmtKind::AsyncFor : StmtKind::For;
    f->target = target_list();
    QP_TRY(f->target);
    QP_TRY(expect(Tok::In));
    f->iter = star_expressions();
    QP_TRY(f->iter);
    QP_TRY(expect_colon());
    QP_TRY(block(f->body, "'for' statement", start.lineno));
    QP_TRY(else_block(f->orelse));
    f->pos = finish_block(start);
    return f;
}

WithItem* Parser::with_item() {
    auto* item = arena_.make<WithItem>();
    item->context_expr = expression();
    QP_TRY(item->context_expr);
    if (accept(Tok::As)) {
        // Stays null for an item without `as`. The target is parsed as an expression and must then
        // accept Store context.
        item->optional_vars = star_target();
        QP_TRY(item->optional_vars);
        QP_TRY(set_context(item->optional_vars, ExprContext::Store));
    }
    return item;
}

Stmt* Parser::with_stmt(const Pos& start, bool is_async) {
    ++i_;
    With* w = is_async ? arena_.make<AsyncWith>() : arena_.make<With>();
    w->kind = is_async ? StmtKind::AsyncWith : StmtKind::With;
    std::size_t m = mark();
    bool done = false;
    if (at(Tok::LPar)) {
        // `with (a as b, c):` lists its items in parentheses; when what follows the closing
        // parenthesis is not the colon, the parentheses belonged to an expression.
        std::size_t saved = i_;
        ++i_;
        bool ok = true;
        while (!at(Tok::RPar)) {
            WithItem* item = with_item();
            if (!item) {
                ok = false;
                break;
            }
            push(item);
            if (!accept(Tok::Comma)) break;
        }
        // `with (a, b) as c:` fails here, as `as` and not a colon follows the parenthesis, and is
        // parsed again as one item whose expression is a tuple. `with ():` pushes no item, so its
        // parentheses also go back to being an expression.
        if (ok && accept(Tok::RPar) && at(Tok::Colon) && mark() > m) {
            done = true;
        } else {
            // A set refusal_ ends the statement at once; parsing the same tokens again would
            // discard the error that came with it.
            if (refusal_) return nullptr;
            i_ = saved;
            scratch_.resize(m);
            error_.clear();
            error_fstring_ = false;
        }
    }
    if (!done) {
        // Reads the items without outer parentheses, and after an undone attempt starts again from
        // the `(`. No trailing comma is allowed here, since each comma leads to another with_item.
        do {
            WithItem* item = with_item();
            QP_TRY(item);
            push(item);
        } while (accept(Tok::Comma));
    }
    w->items = take<WithItem>(m);
    QP_TRY(expect_colon());
    QP_TRY(block(w->body, "'with' statement", start.lineno));
    w->pos = finish_block(start);
    return w;
}

// Collects the handlers first and settles the statement's form afterwards: kind becomes TryStar if
// they were written `except*`, and the final check demands at least one handler or a finally body.
Stmt* Parser::try_stmt() {
    Pos start = here();
    ++i_;
    Try* t = arena_.make<Try>();
    t->kind = StmtKind::Try;
    QP_TRY(expect_colon(true));
    QP_TRY(block(t->body, "'try' statement", start.lineno));
    std::size_t m = mark();
    bool star = false;
    bool plain = false;
    while (at(Tok::Except)) {
        auto* h = arena_.make<ExceptHandler>();
        h->pos = here();
        ++i_;
        if (accept(Tok::Star)) {
            star = true;
            if (at(Tok::Colon)) return fail("expected one or more exception types"), nullptr;
        } else {
            plain = true;
        }
        // Both flags outlive a single handler, so the first handler that differs from an earlier
        // one triggers the error, at its own position.
        if (star && plain)
            return fail_at("cannot have both 'except' and 'except*' on the same 'try'", h->pos),
                   nullptr;
        // A bare `except:` leaves type null. Stopping at a Newline as well lets expect_colon
        // report the missing colon instead of having expression fail on the line end.
        if (!at(Tok::Colon) && !at(Tok::Newline)) {
            h->type = expression();
            QP_TRY(h->type);
            if (at(Tok::Comma))
                return fail_at("multiple exception types must be parenthesized", h->type->pos),
                       nullptr;
            if (accept(Tok::As)) {
                QP_TRY(expect_name(h->name.name));
                h->name.present = true;
            }
        }
        QP_TRY(expect_colon());
        QP_TRY(block(h->body, star ? "'except*' statement" : "'except' statement", h->pos.lineno));
        // h->pos held only the start until here, and the block call above took its line number
        // from it.
        h->pos = finish_block(h->pos);
        push(h);
    }
    t->handlers = take<ExceptHandler>(m);
    if (star) t->kind = StmtKind::TryStar;
    // `else` is read only after a handler. In a `try` followed directly by `else`, the token stays
    // unread and the check below reports the missing except or finally.
    if (!t->handlers.empty()) QP_TRY(else_block(t->orelse));
    if (at(Tok::Finally)) {
        const std::uint32_t line = tok().line;
        ++i_;
        QP_TRY(expect_colon(true));
        QP_TRY(block(t->finalbody, "'finally' statement", line));
    }
    if (t->handlers.empty() && t->finalbody.empty())
        return fail("expected 'except' or 'finally' block"), nullptr;
    t->pos = finish_block(start);
    return t;
}

// annotation is off for lambdas, where a `:` ends the parameter list instead of starting an
// annotation. star_annotation admits the starred form, as in `*args: *Ts`.
Arg* Parser::parameter(bool annotation, bool star_annotation) {
    auto* a = arena_.make<Arg>();
    Pos start = here();
    QP_TRY(expect_name(a->arg));
    if (annotation && accept(Tok::Colon)) {
        a->annotation = star_annotation ? star_expression() : expression();
        QP_TRY(a->annotation);
    }
    a->pos = finish(start);
    return a;
}

// end is `)` for a definition and `:` for a lambda; it is left for the caller to consume. For `a,
// b=1, /, c=2, *, d, e=3` the result is posonlyargs a and b, args c, defaults 1 and 2, kwonlyargs
// d and e, and kw_defaults null and 3. So defaults belong to the last positional parameters, while
// kw_defaults runs parallel to kwonlyargs.
Arguments* Parser::parameters(bool annotations, Tok end) {
    auto* args = arena_.make<Arguments>();
    std::vector<Arg*> positional, kwonly;
    std::vector<Expr*> defaults, kw_defaults;
    std::size_t posonly_count = 0;
    bool seen_slash = false, seen_star = false;
    std::size_t star = 0;
    while (!at(end)) {
        if (at(Tok::Slash)) {
            if (seen_slash) return fail("/ may appear only once"), nullptr;
            if (seen_star) return fail("/ must be ahead of *"), nullptr;
            if (positional.empty()) return fail("at least one argument must precede /"), nullptr;
            ++i_;
            seen_slash = true;
            // Parameters seen so far become positional-only. They stay in the same vector, as
            // defaults and the ordering rule run across the slash: `a=1, /, b` is still an error.
            posonly_count = positional.size();
        } else if (at(Tok::Star)) {
            if (seen_star) return fail("* argument may appear only once"), nullptr;
            star = i_++;
            seen_star = true;
            // A comma or the end right after `*` means a bare star, which only separates the
            // keyword-only parameters. The check after the loop requires at least one of them to
            // follow.
            if (!at(Tok::Comma) && !at(end)) {
                args->vararg = parameter(annotations, true);
                QP_TRY(args->vararg);
                if (at(Tok::Equal))
                    return fail("var-positional argument cannot have default value"), nullptr;
            }
        } else if (at(Tok::DoubleStar)) {
            ++i_;
            args->kwarg = parameter(annotations, false);
            QP_TRY(args->kwarg);
            if (at(Tok::Equal))
                return fail("var-keyword argument cannot have default value"), nullptr;
            // One comma may follow `**kwargs`, but nothing else may, so the loop ends here either
            // way.
            accept(Tok::Comma);
            if (!at(end)) return fail("arguments cannot follow var-keyword argument"), nullptr;
            break;
        } else {
            Arg* a = parameter(annotations, false);
            QP_TRY(a);
            Expr* value = nullptr;
            if (at(Tok::Equal) && (peek().kind == Tok::Comma || peek().kind == end))
                return fail("expected default value expression"), nullptr;
            if (accept(Tok::Equal)) {
                value = expression();
                QP_TRY(value);
            }
            // After a star every parameter is keyword-only and may lack a default even if an
            // earlier one had it. The null pushed for a missing default keeps the two vectors the
            // same length.
            if (seen_star) {
                kwonly.push_back(a);
                kw_defaults.push_back(value);
            } else {
                if (value)
                    defaults.push_back(value);
                else if (!defaults.empty())
                    return fail_at("non-default argument follows default argument", a->pos),
                           nullptr;
                positional.push_back(a);
            }
        }
        if (!accept(Tok::Comma)) break;
    }
    // CPython names the star of a definition, the token after it in a lambda.
    if (seen_star && !args->vararg && kwonly.empty())
        return fail_at("named arguments must follow bare *",
                       toks_[end == Tok::Colon ? star + 1 : star]),
               nullptr;
    // Splits the positional vector at the slash. Without a slash posonly_count is 0, so the first
    // span is empty and all of them go to args.
    args->posonlyargs = arena_.copy(positional.data(), posonly_count);
    args->args = arena_.copy(positional.data() + posonly_count, positional.size() - posonly_count);
    args->kwonlyargs = arena_.copy(kwonly.data(), kwonly.size());
    args->kw_defaults = arena_.copy(kw_defaults.data(), kw_defaults.size());
    args->defaults = arena_.copy(defaults.data(), defaults.size());
    return args;
}

// The `else` clause of a loop or `try`, when there is one.
bool Parser::else_block(Span<Stmt*>& out) {
    // A missing clause counts as success and leaves out as it was, so false here means a real
    // error in the clause.
    if (!at(Tok::Else)) return true;
    const std::uint32_t line = tok().line;
    ++i_;
    return expect_colon(true) && block(out, "'else' statement", line);
}

Stmt* Parser::function_def(const Pos& start, bool is_async, std::size_t decorators_mark) {
    // Taken before anything else is parsed, so that the decorators are off scratch_ when the lists
    // of the signature and body begin.
    auto decorators = take<Expr>(decorators_mark);
    ++i_;
    FunctionDef* f = is_async ? arena_.make<AsyncFunctionDef>() : arena_.make<FunctionDef>();
    f->kind = is_async ? StmtKind::AsyncFunctionDef : StmtKind::FunctionDef;
    f->decorator_list = decorators;
    // The line of the token after `def`, which is the one quoted when the body is not indented.
    const std::uint32_t line = tok().line;
    QP_TRY(expect_name(f->name));
    f->written_name = f->name;
    if (!at(Tok::LPar)) return fail("expected '('"), nullptr;
    ++i_;
    f->args = parameters(true, Tok::RPar);
    QP_TRY(f->args);
    QP_TRY(expect(Tok::RPar));
    // An arrow with no expression behind it is not consumed, so the forced expect_colon below
    // reports "expected ':'" at the arrow.
    if (at(Tok::Arrow) && starts_expression(peek().kind)) {
        ++i_;
        f->returns = expression();
        QP_TRY(f->returns);
    }
    QP_TRY(expect_colon(true));
    QP_TRY(block(f->body, "function definition", line));
    f->pos = finish_block(start);
    return f;
}

Stmt* Parser::class_def(std::size_t decorators_mark) {
    auto decorators = take<Expr>(decorators_mark);
    Pos start = here();
    ++i_;
    auto* c = node<ClassDef>(start);
    c->decorator_list = decorators;
    QP_TRY(expect_name(c->name));
    c->written_name = c->name;
    if (at(Tok::LPar)) {
        // The argument list of a call, split into bases and keywords.
        auto* probe = node<Name>(start);
        const std::size_t open = i_;
        Expr* call_expr = call(probe, start);
        QP_TRY(call_expr);
        // A generator expression passed bare, as a call may take one, is no class base: the
        // grammar stops at its `for`.
        const Span<Expr*> args = call_expr->as<Call>()->args;
        // In `class C(x for x in y)` the generator's position is that of the call's own
        // parenthesis, which singles out the bare form. In `class C((x for x in y))` it starts at
        // the inner one and is accepted as a base.
        if (args.size == 1 && args[0]->kind == ExprKind::GeneratorExp &&
            args[0]->pos.offset == toks_[open].start) {
            std::size_t k = open + 1;
            // Finds the generator's own `for`, skipping any inside brackets. In `class C(f(a) for
            // a in b)` depth rises to 1 at the inner `(`, returns to 0 at its `)`, and the scan
            // stops at the `for`.
            for (int depth = 0; k < i_ && !(depth == 0 && toks_[k].kind == Tok::For); ++k) {
                const Tok kind = toks_[k].kind;
                depth += kind == Tok::LPar || kind == Tok::LSqb || kind == Tok::LBrace;
                depth -= kind == Tok::RPar || kind == Tok::RSqb || kind == Tok::RBrace;
            }
            // For `async for` the error belongs at `async`, one token earlier.
            if (toks_[k - 1].kind == Tok::Async) --k;
            return fail_at("invalid syntax", toks_[k]), nullptr;
        }
        c->bases = call_expr->as<Call>()->args;
        c->keywords = call_expr->as<Call>()->keywords;
    }
    QP_TRY(expect_colon());
    QP_TRY(block(c->body, "class definition", start.lineno));
    c->pos = finish_block(start);
    return c;
}

// `match` is a soft keyword: a failure before the colon that ends the subject line means
// the line is an ordinary statement, which the caller then parses as one.
Stmt* Parser::match_stmt() {
    Pos start = here();
    ++i_;
    Pos subject_start = here();
    auto not_a_match = [this]() -> Stmt* {
        error_ = NOT_A_MATCH;
        return nullptr;
    };
    Expr* subject = star_named_expression();
    if (!subject) return not_a_match();
    if (at(Tok::Comma)) {
        std::size_t m = mark();
        push(subject);
        // A comma makes the subject a tuple even with one item: `match a,:` stops at the colon
        // with only a collected. If an item fails, the pushed entries remain and statement()
        // removes them.
        while (accept(Tok::Comma)) {
            if (at(Tok::Colon)) break;
            Expr* e = star_named_expression();
            if (!e) return not_a_match();
            push(e);
        }
        auto* t = node<Tuple>(finish(subject_start));
        t->elts = take<Expr>(m);
        t->ctx = ExprContext::Load;
        subject = t;
    } else if (subject->kind == ExprKind::Starred) {
        return not_a_match();
    }
    // The colon must end the line. `match[x]: int` gets this far with `[x]` as subject, but a name
    // follows its colon, so it is handed back as an annotation.
    if (!at(Tok::Colon) || peek().kind != Tok::Newline) return not_a_match();
    i_ += 2;
    // From here on failures carry real messages instead of the marker, so statement() reports them
    // and does not parse the line again.
    if (!at(Tok::Indent))
        return fail(fill("expected an indented block after 'match' statement on line {}",
                         start.lineno)),
               nullptr;
    ++i_;
    auto* s = node<Match>(start);
    s->subject = subject;
    std::size_t m = mark();
    while (!accept(Tok::Dedent)) {
        // Only `case` may appear directly inside the match body. Running out of tokens fails here
        // too, which ends the loop when no Dedent comes.
        if (!at_soft(SYM_case)) return fail_unexpected(), nullptr;
        const std::uint32_t line = tok().line;
        ++i_;
        auto* c = arena_.make<MatchCase>();
        c->pattern = patterns();
        QP_TRY(c->pattern);
        if (accept(Tok::If)) {
            c->guard = named_expression();
            QP_TRY(c->guard);
        }
        QP_TRY(expect_colon());
        QP_TRY(block(c->body, "'case' statement", line));
        push(c);
    }
    s->cases = take<MatchCase>(m);
    s->pos = finish_block(start);
    return s;
}

} // namespace quorvane::parser
