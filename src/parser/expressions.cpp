// Expressions, from star_expressions down to atoms, following the precedence of Python 3.12.
#include <charconv>
#include <cmath>
#include <cstdint>

#include <gmp.h>

#include "parser/parser_impl.hpp"
#include "runtime/stack.hpp"
#include "text/fill.hpp"

namespace quorvane::parser {

using namespace ast;

// Recursive descent over the token index i_, building arena nodes. expression() falls through
// disjunction, conjunction, inversion and comparison to binary(), then to factor, power, primary
// and atom, whose brackets lead back to the top. A step that succeeds leaves i_ just past what it
// used; a failed one answers null, which QP_TRY passes up. Lists of unknown length are gathered
// with mark(), push() and take(), so an inner list must be taken before the outer one pushes
// again. Recursion that input can nest deeply goes through deeper(), where a refused stack segment
// also looks like null.
bool starts_expression(Tok k) {
    switch (k) {
    case Tok::Name:
    case Tok::Number:
    case Tok::String:
    case Tok::LPar:
    case Tok::LSqb:
    case Tok::LBrace:
    case Tok::Minus:
    case Tok::Plus:
    case Tok::Tilde:
    case Tok::Not:
    case Tok::Lambda:
    case Tok::Await:
    case Tok::True:
    case Tok::False:
    case Tok::None:
    case Tok::Ellipsis:
    case Tok::Star:
    case Tok::Yield: return true;
    default: return false;
    }
}

namespace {

// Binary operators by precedence level, loosest first: | ^ & shifts sums terms.
bool binary_operator(int level, Tok k, Operator& op) {
    switch (level) {
    case 0: op = Operator::BitOr; return k == Tok::VBar;
    case 1: op = Operator::BitXor; return k == Tok::CircumFlex;
    case 2: op = Operator::BitAnd; return k == Tok::Amper;
    case 3:
        if (k == Tok::LeftShift)
            op = Operator::LShift;
        else if (k == Tok::RightShift)
            op = Operator::RShift;
        else
            return false;
        return true;
    case 4:
        if (k == Tok::Plus)
            op = Operator::Add;
        else if (k == Tok::Minus)
            op = Operator::Sub;
        else
            return false;
        return true;
    case 5:
        switch (k) {
        case Tok::Star: op = Operator::Mult; return true;
        case Tok::Slash: op = Operator::Div; return true;
        case Tok::DoubleSlash: op = Operator::FloorDiv; return true;
        case Tok::Percent: op = Operator::Mod; return true;
        case Tok::At: op = Operator::MatMult; return true;
        default: return false;
        }
    }
    return false;
}

// One past the last level binary_operator() knows. binary() hands over to factor() here, so adding
// a level to that table means raising this as well.
constexpr int FACTOR_LEVEL = 6;

} // namespace

// Nested conditionals, lambda bodies and most bracket contents come back through here, so this one
// wrapper grows the stack for them. A refused segment is noted in refusal_ and gives null.
Expr* Parser::expression() {
    return deeper(refusal_, [this] { return expression_inner(); });
}

// Lambda is tested first because atom() has no case for it. The `else` part recurses into
// expression(), so `a if b else c if d else e` groups as `a if b else (c if d else e)`. The body
// and the condition are only disjunctions, so a conditional or lambda there needs parentheses.
Expr* Parser::expression_inner() {
    if (at(Tok::Lambda)) return lambda();
    Pos start = here();
    const std::size_t first = i_;
    Expr* body = disjunction();
    QP_TRY(body);
    if (!accept(Tok::If)) {
        // Records the operand's token range, from `first` up to but not including i_. Inner
        // expressions finish earlier and are overwritten: for `(a)` the range first covers `a`,
        // then all three tokens. A completed conditional does not record itself.
        last_operand_start_ = first;
        last_operand_end_ = i_;
        return body;
    }
    Expr* test = disjunction();
    QP_TRY(test);
    // A colon is left to expect() on the next line, which fails with its own error. Any other
    // token gets this message, placed at the start of the whole conditional.
    if (!at(Tok::Else) && !at(Tok::Colon))
        return fail_at("expected 'else' after 'if' expression", start), nullptr;
    QP_TRY(expect(Tok::Else));
    Expr* orelse = expression();
    QP_TRY(orelse);
    auto* e = node<IfExp>(finish(start));
    e->test = test;
    e->body = body;
    e->orelse = orelse;
    return e;
}

// The comma makes the tuple: `a` comes back as it is, while `a,` becomes a Tuple of one element.
Expr* Parser::star_expressions() {
    Pos start = here();
    Expr* first = star_expression();
    QP_TRY(first);
    if (!at(Tok::Comma)) return first;
    std::size_t m = mark();
    push(first);
    while (accept(Tok::Comma)) {
        // A trailing comma ends the list here. Yield counts as a start in starts_expression() but
        // cannot be an element without parentheses, so it is excluded by hand.
        if (!starts_expression(tok().kind) || at(Tok::Yield)) break;
        Expr* e = star_expression();
        QP_TRY(e);
        push(e);
    }
    auto* t = node<Tuple>(finish(start));
    t->elts = take<Expr>(m);
    t->ctx = ExprContext::Load;
    // Remembers the latest tuple written without parentheses. paren_atom() and slices() build
    // their own tuples and leave this field alone.
    bare_tuple_ = t;
    return t;
}

// The operand of `*` is parsed by binary(0), so it stops before comparisons and boolean operators:
// `*a | b` unpacks `a | b`, but in `*a or b` the `or` is left for the caller.
Expr* Parser::star_expression() {
    if (!at(Tok::Star)) return expression();
    Pos start = here();
    ++i_;
    Expr* value = binary(0);
    QP_TRY(value);
    auto* s = node<Starred>(finish(start));
    s->value = value;
    s->ctx = ExprContext::Load;
    return s;
}

Expr* Parser::star_named_expression() {
    if (!at(Tok::Star)) return named_expression();
    return star_expression();
}

// Two tokens of lookahead decide, because a Name alone could start any expression. The value is a
// single expression(), so in `(x := 1, 2)` x gets 1 and the tuple is built around the assignment.
Expr* Parser::named_expression() {
    if (at(Tok::Name) && peek().kind == Tok::ColonEqual) {
        Pos start = here();
        // The target is one token, so its position is taken as it stands, before i_ moves;
        // finish() is kept for nodes that span several tokens.
        auto* target = node<Name>(start);
        target->id = tok().sym;
        target->ctx = ExprContext::Store;
        i_ += 2;
        Expr* value = expression();
        QP_TRY(value);
        auto* n = node<NamedExpr>(finish(start));
        n->target = target;
        n->value = value;
        return n;
    }
    Expr* e = expression();
    QP_TRY(e);
    // Reached when the left side is more than a bare name, as in `a.b := 1` or `(a) := 1`.
    // Checking here names the wrong target instead of leaving the caller to fail on an unexpected
    // token.
    if (at(Tok::ColonEqual))
        return fail_at(fill("cannot use assignment expressions with {}", expression_name(e)),
                       e->pos),
               nullptr;
    return e;
}

Expr* Parser::yield_expr() {
    Pos start = here();
    ++i_;
    if (accept(Tok::From)) {
        Expr* value = expression();
        QP_TRY(value);
        auto* y = node<YieldFrom>(finish(start));
        y->value = value;
        return y;
    }
    Expr* value = nullptr;
    // A bare `yield` keeps a null value, so users of the node must expect it. `yield yield` is not
    // read as nested; the second one is left for the caller to reject.
    if (starts_expression(tok().kind) && !at(Tok::Yield)) {
        value = star_expressions();
        QP_TRY(value);
    }
    auto* y = node<Yield>(finish(start));
    y->value = value;
    return y;
}

Expr* Parser::annotated_rhs() {
    if (at(Tok::Yield)) return yield_expr();
    return star_expressions();
}

// Operands of one chain go into a single flat node: `a or b or c` gives one BoolOp with three
// values, not two nested ones. With no `or`, the operand passes through unwrapped and nothing is
// pushed.
Expr* Parser::disjunction() {
    Pos start = here();
    Expr* first = conjunction();
    QP_TRY(first);
    if (!at(Tok::Or)) return first;
    std::size_t m = mark();
    push(first);
    while (accept(Tok::Or)) {
        Expr* e = conjunction();
        QP_TRY(e);
        push(e);
    }
    auto* b = node<BoolOp>(finish(start));
    b->op = BoolOpKind::Or;
    b->values = take<Expr>(m);
    return b;
}

// Works as disjunction() does, one level tighter, so `a or b and c` becomes Or of `a` and And of
// `b`, `c`.
Expr* Parser::conjunction() {
    Pos start = here();
    Expr* first = inversion();
    QP_TRY(first);
    if (!at(Tok::And)) return first;
    std::size_t m = mark();
    push(first);
    while (accept(Tok::And)) {
        Expr* e = inversion();
        QP_TRY(e);
        push(e);
    }
    auto* b = node<BoolOp>(finish(start));
    b->op = BoolOpKind::And;
    b->values = take<Expr>(m);
    return b;
}

// `not` binds looser than comparison, so `not a == b` negates the whole comparison. Repeated `not`
// recurses here without passing expression(), hence the deeper() call.
Expr* Parser::inversion() {
    if (!at(Tok::Not)) return comparison();
    Pos start = here();
    ++i_;
    Expr* operand = deeper(refusal_, [this] { return inversion(); });
    QP_TRY(operand);
    auto* u = node<UnaryOp>(finish(start));
    u->op = UnaryOpKind::Not;
    u->operand = operand;
    return u;
}

// A chain becomes one Compare: `a < b <= c` has left `a`, ops Lt and LtE, and comparators `b` and
// `c`. ops[i] belongs to comparators[i], so both are appended together, after the right operand
// has parsed.
Expr* Parser::comparison() {
    Pos start = here();
    Expr* left = binary(0);
    QP_TRY(left);
    std::vector<CmpOp> ops;
    std::size_t m = mark();
    for (;;) {
        CmpOp op;
        switch (tok().kind) {
        case Tok::EqEqual: op = CmpOp::Eq; break;
        case Tok::NotEqual: op = CmpOp::NotEq; break;
        case Tok::Less: op = CmpOp::Lt; break;
        case Tok::LessEqual: op = CmpOp::LtE; break;
        case Tok::Greater: op = CmpOp::Gt; break;
        case Tok::GreaterEqual: op = CmpOp::GtE; break;
        case Tok::In: op = CmpOp::In; break;
        case Tok::Is:
            // Two-token operators step over their first token here; the shared increment after the
            // switch steps over the second.
            if (peek().kind == Tok::Not) {
                ++i_;
                op = CmpOp::IsNot;
            } else {
                op = CmpOp::Is;
            }
            break;
        case Tok::Not:
            // `not` continues a comparison only when `in` follows; otherwise it is left unread for
            // the caller.
            if (peek().kind != Tok::In) goto done;
            ++i_;
            op = CmpOp::NotIn;
            break;
        default: goto done;
        }
        ++i_;
        {
            Expr* right = binary(0);
            QP_TRY(right);
            ops.push_back(op);
            push(right);
        }
    }
done:
    if (ops.empty()) return left;
    auto* c = node<Compare>(finish(start));
    c->left = left;
    c->ops = arena_.copy(ops.data(), ops.size());
    c->comparators = take<Expr>(m);
    return c;
}

// Each level parses its operands one level tighter and folds them to the left, so `a - b - c`
// becomes `(a - b) - c`. In `1 + 2 * 3`, level 4 reads 1 and the plus, then binary(5) returns `2 *
// 3` as the right operand. Recursion here is at most six calls deep before factor(), so it needs
// no deeper().
Expr* Parser::binary(int level) {
    if (level == FACTOR_LEVEL) return factor();
    Pos start = here();
    Expr* left = binary(level + 1);
    QP_TRY(left);
    Operator op;
    while (binary_operator(level, tok().kind, op)) {
        ++i_;
        Expr* right = binary(level + 1);
        QP_TRY(right);
        // `start` stays at the leftmost operand, so every folded node spans from there to the
        // operand just read.
        auto* b = node<BinOp>(finish(start));
        b->left = left;
        b->op = op;
        b->right = right;
        left = b;
    }
    return left;
}

// The operand is again a factor, which reaches power() last, so `-a ** b` is `-(a ** b)`. A run of
// signs nests one call per sign and so grows the stack.
Expr* Parser::factor() {
    UnaryOpKind op;
    switch (tok().kind) {
    case Tok::Plus: op = UnaryOpKind::UAdd; break;
    case Tok::Minus: op = UnaryOpKind::USub; break;
    case Tok::Tilde: op = UnaryOpKind::Invert; break;
    default: return power();
    }
    Pos start = here();
    ++i_;
    Expr* operand = deeper(refusal_, [this] { return factor(); });
    QP_TRY(operand);
    auto* u = node<UnaryOp>(finish(start));
    u->op = op;
    u->operand = operand;
    return u;
}

// The exponent goes back to factor(), which allows `2 ** -1` and makes the operator group to the
// right: `2 ** 3 ** 2` is 2 ** 9, or 512. `await` takes only a primary, so `await a ** b` raises
// the awaited value.
Expr* Parser::power() {
    Pos start = here();
    Expr* base;
    if (at(Tok::Await)) {
        ++i_;
        Expr* value = primary();
        QP_TRY(value);
        auto* a = node<Await>(finish(start));
        a->value = value;
        base = a;
    } else {
        base = primary();
        QP_TRY(base);
    }
    if (!accept(Tok::DoubleStar)) return base;
    Expr* exponent = deeper(refusal_, [this] { return factor(); });
    QP_TRY(exponent);
    auto* b = node<BinOp>(finish(start));
    b->left = base;
    b->op = Operator::Pow;
    b->right = exponent;
    return b;
}

// Trailers wrap `e` from the inside out: `a.b(c)[d]` is a Subscript of a Call of an Attribute.
// They share `start`, so each wrapper's position begins at the atom.
Expr* Parser::primary() {
    Pos start = here();
    Expr* e = atom();
    QP_TRY(e);
    for (;;) {
        switch (tok().kind) {
        case Tok::Dot: {
            ++i_;
            Symbol attr;
            QP_TRY(expect_name(attr));
            auto* a = node<Attribute>(finish(start));
            a->value = e;
            a->attr = attr;
            a->ctx = ExprContext::Load;
            e = a;
            break;
        }
        // Arguments and subscripts nest through here without passing expression() (a generator
        // expression's iterable, a starred subscript), so these steps grow the stack too.
        case Tok::LPar:
            e = deeper(refusal_, [&] { return call(e, start); });
            QP_TRY(e);
            break;
        case Tok::LSqb: {
            ++i_;
            Expr* index = deeper(refusal_, [this] { return slices(); });
            QP_TRY(index);
            // The closing bracket must be consumed before finish() so that the node's span
            // includes it.
            QP_TRY(expect(Tok::RSqb));
            auto* s = node<Subscript>(finish(start));
            s->value = e;
            s->slice = index;
            s->ctx = ExprContext::Load;
            e = s;
            break;
        }
        default: return e;
        }
    }
}

Expr* Parser::atom() {
    const Token& t = tok();
    switch (t.kind) {
    case Tok::Name: {
        auto* n = node<Name>(pos_of(t));
        n->id = t.sym;
        n->ctx = ExprContext::Load;
        ++i_;
        return n;
    }
    case Tok::True:
    case Tok::False:
    case Tok::None:
    case Tok::Ellipsis: {
        auto* c = node<Constant>(pos_of(t));
        c->value_kind = t.kind == Tok::True    ? ConstantKind::True
                        : t.kind == Tok::False ? ConstantKind::False
                        : t.kind == Tok::None  ? ConstantKind::None
                                               : ConstantKind::Ellipsis;
        ++i_;
        return c;
    }
    case Tok::Number: return number(t);
    case Tok::String: return strings();
    case Tok::LPar: return deeper(refusal_, [this] { return paren_atom(); });
    case Tok::LSqb: return deeper(refusal_, [this] { return list_atom(); });
    case Tok::LBrace: return deeper(refusal_, [this] { return brace_atom(); });
    default: fail_unexpected(); return nullptr;
    }
}

// Underscores are dropped first since neither from_chars nor the prefix test below allows for
// them.
Expr* Parser::number(const Token& t) {
    auto* c = node<Constant>(pos_of(t));
    ++i_;
    std::string digits;
    digits.reserve(t.end - t.start);
    for (char ch : src_.substr(t.start, t.end - t.start))
        if (ch != '_') digits.push_back(ch);
    auto form = static_cast<NumberForm>(t.flags);
    if (form == NumberForm::Int) {
        int base = 10;
        std::size_t skip = 0;
        // from_chars takes no base prefix, so it is skipped and turned into a base: `0x1F` is read
        // as `1F` in base 16, giving 31. A lone `0` has no second character and stays decimal.
        if (digits.size() > 1 && digits[0] == '0') {
            char b = digits[1];
            if (b == 'x' || b == 'X')
                base = 16, skip = 2;
            else if (b == 'o' || b == 'O')
                base = 8, skip = 2;
            else if (b == 'b' || b == 'B')
                base = 2, skip = 2;
        }
        std::uint64_t value = 0;
        const char* first = digits.data() + skip;
        const char* last = digits.data() + digits.size();
        auto [end, ec] = std::from_chars(first, last, value, base);
        // Values up to INT64_MAX stay machine integers. 9223372036854775807 is the last; one more
        // still fits the unsigned parse but fails this test and goes to GMP.
        if (ec == std::errc() && end == last && value <= static_cast<std::uint64_t>(INT64_MAX)) {
            c->value_kind = ConstantKind::Int;
            c->int_value = static_cast<std::int64_t>(value);
            return c;
        }
        mpz_t big;
        mpz_init(big);
        mpz_set_str(big, first, base);
        // mpz_sizeinbase counts digits only; the extra two bytes are room for a sign and the
        // terminating null, as mpz_get_str requires. The buffer comes from the arena because the
        // node keeps a view of it. The text is decimal whatever base the literal used.
        std::size_t size = mpz_sizeinbase(big, 10) + 2;
        char* out = static_cast<char*>(arena_.allocate(size, 1));
        mpz_get_str(out, 10, big);
        mpz_clear(big);
        c->value_kind = ConstantKind::BigInt;
        c->text = std::string_view(out);
        return c;
    }
    // Drops the trailing `j`, leaving a plain float literal. The Complex constant stores just this
    // imaginary part, in float_value.
    if (form == NumberForm::Imaginary) digits.pop_back();
    double value = 0;
    auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
    if (ec == std::errc::result_out_of_range) {
        // Too large is infinity and too small is zero, as Python reads such literals.
        std::size_t e = digits.find_first_of("eE");
        bool negative_exponent =
            e != std::string::npos && e + 1 < digits.size() && digits[e + 1] == '-';
        value = negative_exponent ? 0.0 : HUGE_VAL;
    }
    c->value_kind = form == NumberForm::Imaginary ? ConstantKind::Complex : ConstantKind::Float;
    c->float_value = value;
    return c;
}

// What follows the first item decides the result: `for` makes a generator expression, a comma a
// tuple, and `)` returns the item itself. So `(a)` leaves no trace of its parentheses in the tree,
// and the node keeps its inner position. Yield is tried beforehand because atom() does not accept
// it.
Expr* Parser::paren_atom() {
    Pos start = here();
    ++i_;
    if (accept(Tok::RPar)) {
        auto* t = node<Tuple>(finish(start));
        t->ctx = ExprContext::Load;
        return t;
    }
    if (at(Tok::Yield)) {
        Expr* y = yield_expr();
        QP_TRY(y);
        QP_TRY(expect(Tok::RPar));
        return y;
    }
    Expr* first = star_named_expression();
    QP_TRY(first);
    if (at(Tok::For) || (at(Tok::Async) && peek().kind == Tok::For)) {
        if (first->kind == ExprKind::Starred)
            return fail_at("iterable unpacking cannot be used in comprehension", first->pos),
                   nullptr;
        Span<Comprehension*> generators;
        QP_TRY(comprehension_clauses(generators));
        QP_TRY(expect(Tok::RPar));
        auto* g = node<GeneratorExp>(finish(start));
        g->elt = first;
        g->generators = generators;
        return g;
    }
    if (at(Tok::Comma)) {
        std::size_t m = mark();
        push(first);
        while (accept(Tok::Comma)) {
            if (at(Tok::RPar)) break;
            Expr* e = star_named_expression();
            QP_TRY(e);
            push(e);
        }
        QP_TRY(expect(Tok::RPar));
        auto* t = node<Tuple>(finish(start));
        t->elts = take<Expr>(m);
        t->ctx = ExprContext::Load;
        return t;
    }
    QP_TRY(expect(Tok::RPar));
    // A lone `(*a)` is refused only here, after the closing parenthesis, because until then a
    // comma could still have made it the tuple `(*a,)`.
    if (first->kind == ExprKind::Starred)
        return fail_at("cannot use starred expression here", first->pos), nullptr;
    return first;
}

Expr* Parser::list_atom() {
    Pos start = here();
    ++i_;
    std::size_t m = mark();
    if (!at(Tok::RSqb)) {
        Expr* first = star_named_expression();
        QP_TRY(first);
        if (at(Tok::For) || (at(Tok::Async) && peek().kind == Tok::For)) {
            if (first->kind == ExprKind::Starred)
                return fail_at("iterable unpacking cannot be used in comprehension", first->pos),
                       nullptr;
            Span<Comprehension*> generators;
            QP_TRY(comprehension_clauses(generators));
            QP_TRY(expect(Tok::RSqb));
            auto* l = node<ListComp>(finish(start));
            l->elt = first;
            l->generators = generators;
            return l;
        }
        push(first);
        while (accept(Tok::Comma)) {
            if (at(Tok::RSqb)) break;
            Expr* e = star_named_expression();
            QP_TRY(e);
            push(e);
        }
        // Any `for` after a single element was handled above, so this catches one that follows a
        // comma list, as in `[a, b for a, b in c]`.
        if (comprehension_target_hint(first)) return nullptr;
    }
    QP_TRY(expect(Tok::RSqb));
    auto* l = node<List>(finish(start));
    l->elts = take<Expr>(m);
    l->ctx = ExprContext::Load;
    return l;
}

// True means the error has already been reported and the caller must return null; false means
// parsing goes on.
bool Parser::comprehension_target_hint(const Expr* first) {
    if (!at(Tok::For) && !(at(Tok::Async) && peek().kind == Tok::For)) return false;
    fail_at("did you forget parentheses around the comprehension target?", first->pos);
    return true;
}

// Callers have just consumed the colon, so toks_[i_ - 1] is that colon and the error for a missing
// value points at it.
Expr* Parser::dict_value() {
    if (at(Tok::RBrace) || at(Tok::Comma))
        return fail_at("expression expected after dictionary key and ':'", toks_[i_ - 1]), nullptr;
    if (at(Tok::Star))
        return fail("cannot use a starred expression in a dictionary value"), nullptr;
    return expression();
}

// Empty braces are a Dict. Otherwise `**` first means a dict display, and a first expression
// followed by a colon means a dict or dict comprehension; anything else is a set or set
// comprehension.
Expr* Parser::brace_atom() {
    Pos start = here();
    ++i_;
    if (accept(Tok::RBrace)) return node<Dict>(finish(start));
    Expr* first_key = nullptr;
    Expr* first_value = nullptr;
    if (at(Tok::DoubleStar)) {
        const Pos unpacking = here();
        ++i_;
        first_value = binary(0);
        QP_TRY(first_value);
        if (at(Tok::For) || (at(Tok::Async) && peek().kind == Tok::For))
            return fail_at("dict unpacking cannot be used in dict comprehension", unpacking),
                   nullptr;
    } else {
        Expr* first = star_named_expression();
        QP_TRY(first);
        if (!at(Tok::Colon) || first->kind == ExprKind::Starred) {
            // A set display or comprehension.
            if (at(Tok::For) || (at(Tok::Async) && peek().kind == Tok::For)) {
                if (first->kind == ExprKind::Starred)
                    return fail_at("iterable unpacking cannot be used in comprehension",
                                   first->pos),
                           nullptr;
                Span<Comprehension*> generators;
                QP_TRY(comprehension_clauses(generators));
                QP_TRY(expect(Tok::RBrace));
                auto* s = node<SetComp>(finish(start));
                s->elt = first;
                s->generators = generators;
                return s;
            }
            std::size_t m = mark();
            push(first);
            while (accept(Tok::Comma)) {
                if (at(Tok::RBrace)) break;
                Expr* e = star_named_expression();
                QP_TRY(e);
                push(e);
            }
            if (comprehension_target_hint(first)) return nullptr;
            QP_TRY(expect(Tok::RBrace));
            auto* s = node<Set>(finish(start));
            s->elts = take<Expr>(m);
            return s;
        }
        ++i_;
        first_key = first;
        first_value = dict_value();
        QP_TRY(first_value);
        if (at(Tok::For) || (at(Tok::Async) && peek().kind == Tok::For)) {
            Span<Comprehension*> generators;
            QP_TRY(comprehension_clauses(generators));
            QP_TRY(expect(Tok::RBrace));
            auto* d = node<DictComp>(finish(start));
            d->key = first_key;
            d->value = first_value;
            d->generators = generators;
            return d;
        }
    }
    // A null key marks a `**` entry, and first_key is still null when the display opened with one.
    // keys[i] pairs with the i-th pushed value, so both lists must grow together: `{**a, b: c}`
    // has keys null, `b` and values `a`, `c`.
    std::vector<Expr*> keys{first_key};
    std::size_t m = mark();
    push(first_value);
    while (accept(Tok::Comma)) {
        if (at(Tok::RBrace)) break;
        if (accept(Tok::DoubleStar)) {
            Expr* v = binary(0);
            QP_TRY(v);
            keys.push_back(nullptr);
            push(v);
            continue;
        }
        Expr* k = expression();
        QP_TRY(k);
        if (!accept(Tok::Colon)) {
            // Points at the key's last column by stepping one back from its end; a key spanning
            // columns 4 to 7 gives column 6.
            const Pos last{
                k->pos.end_lineno, k->pos.end_col_offset - 1, 0, 0, k->pos.end_offset - 1, 0};
            return fail_at("':' expected after dictionary key", last), nullptr;
        }
        Expr* v = dict_value();
        QP_TRY(v);
        keys.push_back(k);
        push(v);
    }
    QP_TRY(expect(Tok::RBrace));
    auto* d = node<Dict>(finish(start));
    d->keys = arena_.copy(keys.data(), keys.size());
    d->values = take<Expr>(m);
    return d;
}

// One Comprehension per `for`, in source order, so the outermost loop comes first.
bool Parser::comprehension_clauses(Span<Comprehension*>& out) {
    std::size_t m = mark();
    while (at(Tok::For) || (at(Tok::Async) && peek().kind == Tok::For)) {
        auto* c = arena_.make<Comprehension>();
        c->is_async = accept(Tok::Async);
        ++i_;
        c->target = target_list();
        QP_TRY(c->target);
        QP_TRY(expect(Tok::In));
        // Parsed as a disjunction, not an expression, so that a following `if` starts a filter
        // instead of a conditional. Conditions below do the same, which lets `if a if b` give two
        // filters.
        c->iter = disjunction();
        QP_TRY(c->iter);
        std::size_t ifs = mark();
        while (accept(Tok::If)) {
            Expr* cond = disjunction();
            QP_TRY(cond);
            push(cond);
        }
        // The filters must be taken before the clause is pushed; otherwise they would be mixed
        // with the clauses gathered since `m`.
        c->ifs = take<Expr>(ifs);
        push(c);
    }
    out = take<Comprehension>(m);
    return true;
}

// star_targets: `*`-marked or plain primaries separated by commas, converted to Store.
Expr* Parser::target_list() {
    Pos start = here();
    Expr* first = star_target();
    QP_TRY(first);
    Expr* result = first;
    if (at(Tok::Comma)) {
        std::size_t m = mark();
        push(first);
        while (accept(Tok::Comma)) {
            // Stops after a trailing comma, so `for x, in y` has a one-element tuple target and
            // `in` is left for the caller.
            if (!at(Tok::Name) && !at(Tok::LPar) && !at(Tok::LSqb) && !at(Tok::Star)) break;
            Expr* e = star_target();
            QP_TRY(e);
            push(e);
        }
        auto* t = node<Tuple>(finish(start));
        t->elts = take<Expr>(m);
        t->ctx = ExprContext::Load;
        result = t;
    }
    // The pieces were built with Load, since primary() cannot know they are targets; the context
    // is changed once, over the complete result.
    QP_TRY(set_context(result, ExprContext::Store));
    return result;
}

// Uses primary() instead of expression(), because a comparison would swallow the `in` of `for x in
// y`. A second star is refused before recursing, so `* *a` fails.
Expr* Parser::star_target() {
    if (!at(Tok::Star)) return primary();
    Pos start = here();
    ++i_;
    if (at(Tok::Star)) return fail_unexpected(), nullptr;
    Expr* value = deeper(refusal_, [this] { return star_target(); });
    QP_TRY(value);
    auto* s = node<Starred>(finish(start));
    s->value = value;
    s->ctx = ExprContext::Load;
    return s;
}

Expr* Parser::lambda() {
    Pos start = here();
    ++i_;
    Arguments* args;
    if (at(Tok::Colon)) {
        // With no parameters an empty Arguments is still made, so `args` in a Lambda is not null.
        args = arena_.make<Arguments>();
    } else {
        args = parameters(false, Tok::Colon);
        QP_TRY(args);
    }
    QP_TRY(expect(Tok::Colon));
    Expr* body = expression();
    QP_TRY(body);
    auto* l = node<Lambda>(finish(start));
    l->args = args;
    l->body = body;
    return l;
}

// Positional and starred arguments share the node stack, in source order, while keywords go to
// their own vector. A `*` argument may follow a named keyword but not `**`; a plain positional may
// follow neither. The node's span begins at the callee, not at the parenthesis.
Expr* Parser::call(Expr* func, const Pos& start_of_func) {
    Pos open = here();
    ++i_;
    std::size_t m = mark();
    std::vector<Keyword*> keywords;
    bool seen_keyword = false;
    bool seen_double_star = false;
    while (!at(Tok::RPar)) {
        Pos start = here();
        if (accept(Tok::Star)) {
            Expr* value = expression();
            QP_TRY(value);
            if (seen_double_star)
                return fail_at("iterable argument unpacking follows keyword argument unpacking",
                               start),
                       nullptr;
            auto* s = node<Starred>(finish(start));
            s->value = value;
            s->ctx = ExprContext::Load;
            push(s);
        } else if (accept(Tok::DoubleStar)) {
            Expr* value = expression();
            QP_TRY(value);
            auto* k = arena_.make<Keyword>();
            k->pos = finish(start);
            k->has_arg = false;
            k->value = value;
            keywords.push_back(k);
            seen_double_star = true;
        } else if (at(Tok::Name) && peek().kind == Tok::Equal) {
            Symbol name = tok().sym;
            i_ += 2;
            Expr* value = expression();
            QP_TRY(value);
            auto* k = arena_.make<Keyword>();
            k->pos = finish(start);
            k->arg = name;
            k->value = value;
            keywords.push_back(k);
            seen_keyword = true;
        } else {
            Expr* e = named_expression();
            QP_TRY(e);
            if (at(Tok::For) || (at(Tok::Async) && peek().kind == Tok::For)) {
                Span<Comprehension*> generators;
                QP_TRY(comprehension_clauses(generators));
                // An unparenthesized generator must be the only argument, with nothing pushed
                // since `m`, no keywords and `)` next. Even `f(x for x in y,)` is refused, because
                // of the comma.
                bool sole = mark() == m && keywords.empty() && at(Tok::RPar);
                if (!sole)
                    return fail_at("Generator expression must be parenthesized", e->pos), nullptr;
                // The closing parenthesis is still the current token, so joining it with `open`
                // makes the generator's span include the call's own parentheses.
                auto* g = node<GeneratorExp>(join(open, here()));
                g->elt = e;
                g->generators = generators;
                e = g;
            } else if (at(Tok::Equal)) {
                // `True`, `False` and `None` are not Name tokens, so `f(True=1)` misses the
                // keyword branch and arrives here. Other left sides, such as `f(a.b=1)`, get the
                // hint about `==`.
                if (e->kind == ExprKind::Constant) {
                    auto kind = e->as<Constant>()->value_kind;
                    if (kind == ConstantKind::True || kind == ConstantKind::False ||
                        kind == ConstantKind::None)
                        return fail_at(fill("cannot assign to {}", expression_name(e)), e->pos),
                               nullptr;
                }
                return fail_at("expression cannot contain assignment, perhaps you meant \"==\"?",
                               e->pos),
                       nullptr;
            }
            if (seen_double_star)
                return fail("positional argument follows keyword argument unpacking"), nullptr;
            if (seen_keyword) return fail("positional argument follows keyword argument"), nullptr;
            push(e);
        }
        if (!accept(Tok::Comma)) break;
    }
    QP_TRY(expect(Tok::RPar));
    auto* c = node<Call>(finish(start_of_func));
    c->func = func;
    c->args = take<Expr>(m);
    c->keywords = arena_.copy(keywords.data(), keywords.size());
    return c;
}

// `a[1]` yields the item itself, and `a[1, 2]` or `a[1,]` a Tuple. A starred item is always
// wrapped, so `a[*b]` has a one-element Tuple even without a comma.
Expr* Parser::slices() {
    Pos start = here();
    Expr* first = slice_item();
    QP_TRY(first);
    if (!at(Tok::Comma) && first->kind != ExprKind::Starred) return first;
    std::size_t m = mark();
    push(first);
    while (accept(Tok::Comma)) {
        if (at(Tok::RSqb)) break;
        Expr* e = slice_item();
        QP_TRY(e);
        push(e);
    }
    auto* t = node<Tuple>(finish(start));
    t->elts = take<Expr>(m);
    t->ctx = ExprContext::Load;
    return t;
}

// Absent parts stay null: `a[:]` has none of the three, and `a[::2]` has only a step. Without a
// colon the item is an ordinary index and no Slice is made.
Expr* Parser::slice_item() {
    if (at(Tok::Star)) return star_expression();
    Pos start = here();
    Expr* lower = nullptr;
    if (!at(Tok::Colon)) {
        lower = named_expression();
        QP_TRY(lower);
        if (!at(Tok::Colon)) return lower;
    }
    ++i_;
    Expr* upper = nullptr;
    Expr* step = nullptr;
    if (!at(Tok::Colon) && !at(Tok::Comma) && !at(Tok::RSqb)) {
        upper = expression();
        QP_TRY(upper);
    }
    // The second colon may come with no step, so `a[1:2:]` gives the same parts as `a[1:2]`.
    if (accept(Tok::Colon) && !at(Tok::Comma) && !at(Tok::RSqb)) {
        step = expression();
        QP_TRY(step);
    }
    auto* s = node<Slice>(finish(start));
    s->lower = lower;
    s->upper = upper;
    s->step = step;
    return s;
}

} // namespace quorvane::parser
