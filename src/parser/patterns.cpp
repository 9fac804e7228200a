// Patterns of `case` clauses.
#include "parser/parser_impl.hpp"
#include "runtime/stack.hpp"
#include "runtime/symbol_names.hpp"
#include "text/fill.hpp"

namespace quorvane::parser {

using namespace ast;

// patterns: an open sequence (`case a, *b:`) or a single pattern.
Pattern* Parser::patterns() {
    Pos start = here();
    Pattern* first = at(Tok::Star) ? star_pattern() : pattern();
    QP_TRY(first);
    if (!at(Tok::Comma)) {
        // A star pattern needs a sequence around it: `case *a:` is refused, while `case *a,:` goes
        // on to build a MatchSequence.
        if (first->kind == PatternKind::MatchStar) return fail_unexpected(), nullptr;
        return first;
    }
    // The mark records where this list begins among the pushed nodes, and take() collects what was
    // pushed since. Nested patterns take their own lists before control returns, so the lists do
    // not mix.
    std::size_t m = mark();
    push(first);
    while (accept(Tok::Comma)) {
        // A comma may end the list, so the colon or the guard's `if` has to be looked for before
        // another pattern is parsed. `case a,:` thus gives a sequence of one.
        if (at(Tok::Colon) || at(Tok::If)) break;
        Pattern* p = at(Tok::Star) ? star_pattern() : pattern();
        QP_TRY(p);
        push(p);
    }
    auto* s = node<MatchSequence>(finish(start));
    s->patterns = take<Pattern>(m);
    return s;
}

// Patterns inside parentheses, brackets, mappings and class calls all come back through this
// method, so wrapping it in deeper() covers every level of nesting.
Pattern* Parser::pattern() {
    return deeper(refusal_, [this]() -> Pattern* {
        Pos start = here();
        Pattern* p = or_pattern();
        QP_TRY(p);
        if (!accept(Tok::As)) return p;
        // `_` arrives as an ordinary name, so expect_name() alone would not single it out as the
        // wildcard, which cannot be bound.
        if (at_soft(SYM__)) return fail("cannot use '_' as a target"), nullptr;
        auto* a = node<MatchAs>(start);
        a->pattern = p;
        QP_TRY(expect_name(a->name.name));
        a->name.present = true;
        // The node was created before its target name was read, so its position is set again once
        // the whole pattern has been consumed.
        a->pos = finish(start);
        return a;
    });
}

// A lone alternative is returned as it is, so a MatchOr holds at least two patterns. `1 | 2 | 3`
// gives one flat node with three, not nested pairs.
Pattern* Parser::or_pattern() {
    Pos start = here();
    Pattern* first = closed_pattern();
    QP_TRY(first);
    if (!at(Tok::VBar)) return first;
    std::size_t m = mark();
    push(first);
    while (accept(Tok::VBar)) {
        Pattern* p = closed_pattern();
        QP_TRY(p);
        push(p);
    }
    auto* o = node<MatchOr>(finish(start));
    o->patterns = take<Pattern>(m);
    return o;
}

// The caller has already seen the star, which is skipped unchecked. For `*_` the name stays
// absent, and the scope checker then records no binding.
Pattern* Parser::star_pattern() {
    Pos start = here();
    ++i_;
    auto* s = node<MatchStar>(start);
    Symbol name;
    QP_TRY(expect_name(name));
    if (name != SYM__) {
        s->name.name = name;
        s->name.present = true;
    }
    s->pos = finish(start);
    return s;
}

// The minus sign must be followed directly by a number. It becomes a UnaryOp around the constant,
// the shape literal_key() unwraps when it compares mapping keys.
Expr* Parser::signed_number() {
    Pos start = here();
    bool negative = accept(Tok::Minus);
    if (!at(Tok::Number)) return fail_unexpected(), nullptr;
    Expr* value = number(tok());
    if (!negative) return value;
    auto* u = node<UnaryOp>(finish(start));
    u->op = UnaryOpKind::USub;
    u->operand = value;
    return u;
}

// A literal or a dotted name, as a pattern's value: numbers with an optional sign and an
// optional imaginary part (`-1 + 2j`), strings, or `a.b.c`.
Expr* Parser::pattern_value() {
    Pos start = here();
    if (at(Tok::String)) {
        Expr* s = strings();
        QP_TRY(s);
        // An f-string is computed at run time, so it is no literal and is refused even though it
        // came through strings().
        if (s->kind == ExprKind::JoinedStr)
            return fail("patterns may only match literals and attribute lookups"), nullptr;
        return s;
    }
    if (at(Tok::Minus) || at(Tok::Number)) {
        Expr* real = signed_number();
        QP_TRY(real);
        // Without a following sign the number is complete. Otherwise the sign becomes the operator
        // of a BinOp: `-1 + 2j` is Add with the negated 1 on the left and 2j on the right.
        if (!at(Tok::Plus) && !at(Tok::Minus)) return real;
        Operator op = at(Tok::Plus) ? Operator::Add : Operator::Sub;
        ++i_;
        if (!at(Tok::Number)) return fail_unexpected(), nullptr;
        Expr* imag = number(tok());
        // The second part has to be imaginary, which keeps general arithmetic out of patterns: `1
        // + 2` fails here, at the position of the 2.
        if (imag->as<Constant>()->value_kind != ConstantKind::Complex)
            return fail_at("imaginary number required in complex literal", imag->pos), nullptr;
        auto* b = node<BinOp>(finish(start));
        b->left = real;
        b->op = op;
        b->right = imag;
        return b;
    }
    if (at(Tok::Name)) {
        auto* n = node<Name>(here());
        n->id = tok().sym;
        n->ctx = ExprContext::Load;
        ++i_;
        Expr* e = n;
        // Each dot wraps what has been built so far, so `a.b.c` becomes an Attribute c over an
        // Attribute b over the Name a. All of them start at the first name.
        while (accept(Tok::Dot)) {
            Symbol attr;
            QP_TRY(expect_name(attr));
            auto* a = node<Attribute>(finish(start));
            a->value = e;
            a->attr = attr;
            a->ctx = ExprContext::Load;
            e = a;
        }
        return e;
    }
    return fail_unexpected(), nullptr;
}

// The current token alone picks the form, except for a name, which needs one more token of
// lookahead. Capture, value and class patterns all begin with a name.
Pattern* Parser::closed_pattern() {
    Pos start = here();
    switch (tok().kind) {
    case Tok::None:
    case Tok::True:
    case Tok::False: {
        auto* s = node<MatchSingleton>(start);
        s->value = at(Tok::None)   ? ConstantKind::None
                   : at(Tok::True) ? ConstantKind::True
                                   : ConstantKind::False;
        ++i_;
        return s;
    }
    case Tok::String:
    case Tok::Number:
    case Tok::Minus: {
        Expr* value = pattern_value();
        QP_TRY(value);
        auto* v = node<MatchValue>(finish(start));
        v->value = value;
        return v;
    }
    case Tok::Name: {
        bool dotted = peek().kind == Tok::Dot;
        bool called = peek().kind == Tok::LPar;
        // A plain name captures: `case x:` binds x and compares nothing. `a.b` is looked up and
        // compared, and `Point(` starts a class pattern.
        if (!dotted && !called) {
            auto* a = node<MatchAs>(start);
            a->pattern = nullptr;
            // The wildcard `_` is a MatchAs with neither a pattern nor a name.
            if (tok().sym != SYM__) {
                a->name.name = tok().sym;
                a->name.present = true;
            }
            ++i_;
            return a;
        }
        Expr* value = pattern_value();
        QP_TRY(value);
        // The parenthesis is tested after the whole dotted name has been read, so `a.b(x)` becomes
        // a class pattern as well.
        if (at(Tok::LPar)) return class_pattern(value);
        auto* v = node<MatchValue>(finish(start));
        v->value = value;
        return v;
    }
    case Tok::LPar: {
        ++i_;
        if (accept(Tok::RPar)) return node<MatchSequence>(finish(start));
        Pattern* first = at(Tok::Star) ? star_pattern() : pattern();
        QP_TRY(first);
        if (accept(Tok::RPar)) {
            if (first->kind == PatternKind::MatchStar) {
                auto* s = node<MatchSequence>(finish(start));
                s->patterns = arena_.copy(&first, 1);
                return s;
            }
            return first;
        }
        // One pattern in plain parentheses was only grouped and has been returned above; a comma
        // is what makes a sequence. For `(a,)` the loop below does not run and the sequence has
        // one item.
        QP_TRY(expect(Tok::Comma));
        std::size_t m = mark();
        push(first);
        while (!at(Tok::RPar)) {
            Pattern* p = at(Tok::Star) ? star_pattern() : pattern();
            QP_TRY(p);
            push(p);
            if (!accept(Tok::Comma)) break;
        }
        QP_TRY(expect(Tok::RPar));
        auto* s = node<MatchSequence>(finish(start));
        s->patterns = take<Pattern>(m);
        return s;
    }
    // Brackets need no comma to form a sequence: `[a]` is a MatchSequence of one, whereas `(a)` is
    // just a. The loop tests for the closing bracket first, which allows both `[]` and a trailing
    // comma.
    case Tok::LSqb: {
        ++i_;
        std::size_t m = mark();
        while (!at(Tok::RSqb)) {
            Pattern* p = at(Tok::Star) ? star_pattern() : pattern();
            QP_TRY(p);
            push(p);
            if (!accept(Tok::Comma)) break;
        }
        QP_TRY(expect(Tok::RSqb));
        auto* s = node<MatchSequence>(finish(start));
        s->patterns = take<Pattern>(m);
        return s;
    }
    case Tok::LBrace: return mapping_pattern();
    default: return fail_unexpected(), nullptr;
    }
}

// Keys gather in a local vector and value patterns on the pushed list. Both grow once per entry,
// so keys[i] belongs to patterns[i]. Duplicate keys are not looked for here.
Pattern* Parser::mapping_pattern() {
    Pos start = here();
    ++i_;
    std::vector<Expr*> keys;
    std::size_t m = mark();
    OptName rest;
    while (!at(Tok::RBrace)) {
        if (accept(Tok::DoubleStar)) {
            QP_TRY(expect_name(rest.name));
            rest.present = true;
            accept(Tok::Comma);
            // Leaving the loop makes `**rest` the last entry: after its optional comma only the
            // closing brace is accepted.
            break;
        }
        Expr* key;
        // pattern_value() does not take these three keywords, so they are parsed as atoms.
        if (at(Tok::None) || at(Tok::True) || at(Tok::False)) {
            key = atom();
        } else {
            key = pattern_value();
        }
        QP_TRY(key);
        QP_TRY(expect(Tok::Colon));
        Pattern* p = pattern();
        QP_TRY(p);
        keys.push_back(key);
        push(p);
        if (!accept(Tok::Comma)) break;
    }
    QP_TRY(expect(Tok::RBrace));
    auto* mm = node<MatchMapping>(finish(start));
    // The vector ends with this call, so the node gets a copy in the arena.
    mm->keys = arena_.copy(keys.data(), keys.size());
    mm->patterns = take<Pattern>(m);
    mm->rest = rest;
    return mm;
}

// The class expression has been parsed and the current token is the opening parenthesis.
// Positional patterns go on the pushed list and keyword ones into a vector, so take() returns just
// the positional ones. In `Point(1, y=2)`, patterns holds 1, kwd_attrs holds y and kwd_patterns
// holds 2.
Pattern* Parser::class_pattern(Expr* cls) {
    Pos start = cls->pos;
    ++i_;
    std::size_t m = mark();
    std::vector<Symbol> names;
    std::vector<Pattern*> keyword_patterns;
    while (!at(Tok::RPar)) {
        // `x` alone is a capture pattern, so the equals sign after it has to be seen before the
        // name is treated as a keyword.
        if (at(Tok::Name) && peek().kind == Tok::Equal) {
            names.push_back(tok().sym);
            i_ += 2;
            Pattern* p = pattern();
            QP_TRY(p);
            keyword_patterns.push_back(p);
        } else {
            if (!names.empty()) return fail("positional patterns follow keyword patterns"), nullptr;
            Pattern* p = pattern();
            QP_TRY(p);
            push(p);
        }
        if (!accept(Tok::Comma)) break;
    }
    QP_TRY(expect(Tok::RPar));
    auto* c = node<MatchClass>(finish(start));
    c->cls = cls;
    c->patterns = take<Pattern>(m);
    c->kwd_attrs = arena_.copy(names.data(), names.size());
    c->kwd_patterns = arena_.copy(keyword_patterns.data(), keyword_patterns.size());
    return c;
}

} // namespace quorvane::parser
