// The default-expression printer. Every operator expression is wrapped in parentheses, so no
// precedence table is needed; unary operations and lambdas are wrapped too wherever they are
// the operand of something else, since `-2 ** 2`, `-x.a` and `not a == b` would read back
// with another grouping. Parentheses never add nodes to the tree, so the text parses back to
// the same expression. Literals are written so that they read back exactly: strings and bytes
// with escapes, floats without exponent, infinity as the overflowing literal 1e309 (no name a
// program could rebind), imaginary literals as themselves. F-strings follow the 3.11 rules the
// parser applies: no backslash inside a field and no field text holding the closing quote, so
// strings inside fields are written raw and the quote of each f-string is chosen to fit.
#include "parser/unparse.hpp"

#include <charconv>
#include <cmath>

#include "objects/function_object.hpp"
#include "parser/ast.hpp"
#include "runtime/stack.hpp"
#include "runtime/symbol.hpp"
#include "text/fill.hpp"
#include "text/unicode.hpp"

namespace quorvane::eval::functions {

using namespace ast;

namespace {

// The placeholder takes the numeric value of the refused node's ExprKind, filled in by refused().
constexpr std::string_view UNSUPPORTED_DEFAULT =
    "unsupported default argument expression "
    "(see CONFORMANCE.md#unsupported-language-features): Discriminant({})";
constexpr std::string_view UNSUPPORTED_FSTRING_PART =
    "unsupported f-string default component "
    "(see CONFORMANCE.md#unsupported-language-features): Discriminant({})";

// The number in the message is the enumerator's position in ExprKind, so reordering that enum
// changes the text users see.
EvalError refused(std::string_view message, const Expr* e) {
    return EvalError::error(error::ErrorKind::TypeError, fill(message, static_cast<int>(e->kind)));
}

// Indexed by the integer value of Operator, so the entries must keep the order of that enum. A new
// operator needs its text here and, unless it binds like `*`, a case in binary_precedence().
constexpr std::string_view BINARY_OPERATORS[] = {"+",  "-",  "*", "@", "/", "%", "**",
                                                 "<<", ">>", "|", "^", "&", "//"};
// Indexed by the integer value of each entry in Compare's ops, so the order must match that enum
// too.
constexpr std::string_view COMPARISONS[] = {"==", "!=", "<",      "<=", ">",
                                            ">=", "is", "is not", "in", "not in"};
// Indexed by UnaryOpKind. `not ` carries its own trailing space because the callers put the
// operand directly after the operator.
constexpr std::string_view UNARY_OPERATORS[] = {"~", "not ", "+", "-"};

// Writes exactly `digits` hex digits, the highest four bits first and padded with zeros: 0x1b with
// 2 digits takes shifts 4 and 0 and gives `1b`. Bits above that width are dropped, so the caller
// must choose a width that holds `c`.
void append_hex(std::string& out, char32_t c, int digits) {
    static constexpr char HEX[] = "0123456789abcdef";
    for (int shift = (digits - 1) * 4; shift >= 0; shift -= 4)
        out.push_back(HEX[(c >> shift) & 15]);
}

// The text between the quotes of a str literal delimited by `quote`: backslashes, the quote and
// characters that are not printable escaped as repr() escapes them.
void append_escaped_text(std::string& out, std::string_view text, char quote) {
    // The loop has no step of its own: decode() moves `pos` past the character it reads.
    for (std::size_t pos = 0; pos < text.size();) {
        const char32_t c = unicode::decode(text, pos);
        // A triple-quoted f-string passes only the first character of its delimiter as `quote`, so
        // each such quote in the text is escaped and no run of three can form.
        if (c == '\\' || c == static_cast<char32_t>(quote)) {
            out.push_back('\\');
            out.push_back(static_cast<char>(c));
        } else if (c == '\t') {
            out += "\\t";
        } else if (c == '\n') {
            out += "\\n";
        } else if (c == '\r') {
            out += "\\r";
        } else if (c < 0x20 || c == 0x7f || (c >= 0x80 && !unicode::is_printable(c))) {
            out += c < 0x100 ? "\\x" : c < 0x10000 ? "\\u" : "\\U";
            append_hex(out, c, c < 0x100 ? 2 : c < 0x10000 ? 4 : 8);
        } else {
            unicode::append_utf8(out, c);
        }
    }
}

// Works byte by byte without decoding, because a bytes literal may hold only ASCII characters: the
// two bytes of a UTF-8 `é` come out as `\xc3\xa9`.
void append_escaped_bytes(std::string& out, std::string_view bytes, char quote) {
    for (const char ch : bytes) {
        const auto b = static_cast<unsigned char>(ch);
        if (b == '\\' || b == static_cast<unsigned char>(quote)) {
            out.push_back('\\');
            out.push_back(ch);
        } else if (b == '\t') {
            out += "\\t";
        } else if (b == '\n') {
            out += "\\n";
        } else if (b == '\r') {
            out += "\\r";
        } else if (b < 0x20 || b >= 0x7f) {
            out += "\\x";
            append_hex(out, b, 2);
        } else {
            out.push_back(ch);
        }
    }
}

// A finite float as the shortest digits that read back to it, without exponent.
void append_float_digits(std::string& out, double v) {
    // Fixed notation can be long: the largest double has 309 digits before the point, and the
    // smallest needs 324 places after it. Both fit in 400 bytes with a sign.
    char buffer[400];
    auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, v, std::chars_format::fixed);
    out.append(buffer, end);
}

void append_float(std::string& out, double v) {
    if (std::isnan(v)) {
        // Python has no literal for NaN, so it is computed as infinity minus infinity. The
        // parentheses keep the subtraction together as one operand.
        out += "(1e309 - 1e309)";
    } else if (std::isinf(v)) {
        out += v < 0 ? "-1e309" : "1e309";
    } else {
        const std::size_t start = out.size();
        append_float_digits(out, v);
        // A whole number is printed without a point, so 1.0 arrives as `1` and would read back as
        // an int. The search begins at `start` because `out` may already hold dots from text
        // printed earlier.
        if (out.find('.', start) == std::string::npos) out += ".0";
    }
}

void append_imaginary(std::string& out, double v) {
    if (std::isnan(v)) {
        out += "(1e309j - 1e309j)";
    } else if (std::isinf(v)) {
        out += "1e309j";
    } else {
        // No `.0` is added here: the `j` suffix alone makes the literal imaginary, so 2.0 gives
        // `2j`.
        append_float_digits(out, v);
        out.push_back('j');
    }
}

// The delimiter for a string written raw (inside an f-string field, where no backslash may
// stand): one that the text does not contain.
std::string_view raw_delimiter(std::string_view text) {
    // A line break rules out both one-character delimiters, since such a string must end on the
    // line it starts on. For `it's` the single quote is refused and the double quote is returned.
    const bool multiline = text.find_first_of("\r\n") != std::string_view::npos;
    if (!multiline && text.find('\'') == std::string_view::npos) return "'";
    if (!multiline && text.find('"') == std::string_view::npos) return "\"";
    // Text that ends in a single quote cannot stand before `'''`: its last character would join
    // the delimiter and the string would close one character early.
    if (text.find("'''") == std::string_view::npos && (text.empty() || text.back() != '\''))
        return "'''";
    return "\"\"\"";
}

// Whether `delimiter` can close an f-string whose raw content (everything between the quotes
// that is not escaped) is `content`.
bool delimiter_fits(std::string_view delimiter, std::string_view content) {
    const char q = delimiter[0];
    if (delimiter.size() == 1)
        return content.find(q) == std::string_view::npos &&
               content.find_first_of("\r\n") == std::string_view::npos;
    // As well as containing the delimiter, ending in its quote character is refused, because that
    // character and the first two of the delimiter would already close the string.
    return content.find(delimiter) == std::string_view::npos &&
           (content.empty() || content.back() != q);
}

// Operator precedence, lowest first, as CPython's annotation printer ranks it.
enum Precedence : int {
    // The values are compared and stepped with `+ 1` to mean "binds tighter than this", so the
    // enumerators must stay in rising order without gaps. PR_TEST + 1, for example, has to be
    // PR_OR.
    PR_TUPLE,
    PR_TEST,
    PR_OR,
    PR_AND,
    PR_NOT,
    PR_CMP,
    PR_BOR,
    PR_BXOR,
    PR_BAND,
    PR_SHIFT,
    PR_ARITH,
    PR_TERM,
    PR_FACTOR,
    PR_POWER,
    PR_ATOM
};

int binary_precedence(Operator op) {
    switch (op) {
    case Operator::Add:
    case Operator::Sub: return PR_ARITH;
    case Operator::LShift:
    case Operator::RShift: return PR_SHIFT;
    case Operator::BitOr: return PR_BOR;
    case Operator::BitXor: return PR_BXOR;
    case Operator::BitAnd: return PR_BAND;
    case Operator::Pow: return PR_POWER;
    // The operators left over, `*`, `@`, `/`, `%` and `//`, share one level.
    default: return PR_TERM;
    }
}

// Walks the tree recursively and appends to the caller's `out`. expr() prints a node where a whole
// expression may stand, operand() where a loose one would regroup, and both lead to expr_here(),
// which picks the syntax. In minimal mode the required precedence travels in `level_` and
// operation() decides on parentheses. On failure `out` keeps the text written so far, so callers
// must discard it.
class Printer {
public:
    // `minimal`: parentheses only where precedence needs them, as CPython writes the text of
    // an annotation; otherwise around every operation.
    explicit Printer(const SymbolTable& symbols, bool minimal = false)
        : symbols_(symbols), minimal_(minimal) {}

    // In minimal mode the level starts again at PR_TEST, so inside brackets or call arguments an
    // operation stands bare while a nested tuple still gets its parentheses. Every visit to a node
    // passes through grow_stack here or in at_level(), as the recursion is as deep as the
    // expression.
    Result<void> expr(const Expr* e, std::string& out) {
        if (minimal_) return at_level(e, out, PR_TEST);
        return grow_stack([&]() -> Result<void> { return expr_here(e, out); });
    }

    Result<void> comprehensions(Span<Comprehension*> clauses, std::string& out) {
        for (std::uint32_t i = 0; i < clauses.size; ++i) {
            const Comprehension* c = clauses[i];
            if (i > 0) out.push_back(' ');
            out += c->is_async ? "async for " : "for ";
            // Printed with expr(), so a tuple target comes out as `for (a, b) in c`, which Python
            // reads as the same target.
            QV_TRY(expr(c->target, out));
            out += " in ";
            // A bare lambda here would take a following `if` clause into its body, so operand()
            // puts it in parentheses. The conditions below are treated the same way.
            QV_TRY(operand(c->iter, out));
            for (const Expr* cond : c->ifs) {
                out += " if ";
                QV_TRY(operand(cond, out));
            }
        }
        return {};
    }

private:
    // Held by reference, so the table must outlive the printer.
    const SymbolTable& symbols_;
    // Above zero while printing the expression of an f-string field.
    int field_depth_ = 0;
    // Fixed for the printer's lifetime: expr(), operand(), index() and expr_here() each branch on
    // it, so a tree is printed wholly in one mode.
    bool minimal_;
    // The precedence the expression being printed must have to stand without parentheses.
    int level_ = PR_TEST;

    Result<void> at_level(const Expr* e, std::string& out, int level) {
        const int saved = level_;
        level_ = level;
        // The result is kept in `r` instead of being returned through QV_TRY, so `level_` is
        // restored on failure as well.
        Result<void> r = grow_stack([&]() -> Result<void> { return expr_here(e, out); });
        level_ = saved;
        return r;
    }

    // The operations whose parentheses depend on precedence, in minimal mode.
    Result<void> operation(const Expr* e, std::string& out) {
        // Read once on entry, so the opening and closing parenthesis are decided by the same value
        // although printing the operands changes `level_` in between.
        const int level = level_;
        int pr = PR_ATOM;
        switch (e->kind) {
        case ExprKind::BoolOp: pr = e->as<BoolOp>()->op == BoolOpKind::And ? PR_AND : PR_OR; break;
        case ExprKind::BinOp: pr = binary_precedence(e->as<BinOp>()->op); break;
        case ExprKind::UnaryOp:
            pr = e->as<UnaryOp>()->op == UnaryOpKind::Not ? PR_NOT : PR_FACTOR;
            break;
        case ExprKind::Lambda:
        case ExprKind::IfExp: pr = PR_TEST; break;
        case ExprKind::Compare: pr = PR_CMP; break;
        // Only a tuple gets here, since expr_here() sends just seven kinds to this method and the
        // other six have their own case.
        default: pr = PR_TUPLE; break;
        }
        // The empty tuple is its parentheses, so it is written whatever the level. At PR_TUPLE the
        // general path below would print nothing at all.
        if (e->kind == ExprKind::Tuple && e->as<Tuple>()->elts.empty()) {
            out += "()";
            return {};
        }
        // Parentheses appear only when the surroundings need a tighter binding than this operation
        // has. In `(a + b) * c` the sum is printed at PR_TERM, above its own PR_ARITH, and is
        // wrapped; in `a + b * c` the product meets PR_TERM exactly and is not.
        if (level > pr) out.push_back('(');
        switch (e->kind) {
        case ExprKind::BoolOp: {
            const auto* b = e->as<BoolOp>();
            for (std::uint32_t i = 0; i < b->values.size; ++i) {
                if (i > 0) out += b->op == BoolOpKind::And ? " and " : " or ";
                // One level higher than its own, so a nested operation of the same kind keeps its
                // parentheses: `a and (b and c)` is a different tree from `a and b and c`.
                QV_TRY(at_level(b->values[i], out, pr + 1));
            }
            break;
        }
        case ExprKind::BinOp: {
            const auto* b = e->as<BinOp>();
            // The side that does not associate is printed one level higher. For `-` that is the
            // right: `a - b - c` stays bare but `a - (b - c)` is wrapped. For `**` it is the left:
            // `(a ** b) ** c` is wrapped and `a ** b ** c` is not.
            const int right_assoc = b->op == Operator::Pow ? 1 : 0;
            QV_TRY(at_level(b->left, out, pr + right_assoc));
            out.push_back(' ');
            out += BINARY_OPERATORS[static_cast<int>(b->op)];
            out.push_back(' ');
            QV_TRY(at_level(b->right, out, pr + 1 - right_assoc));
            break;
        }
        case ExprKind::UnaryOp: {
            const auto* u = e->as<UnaryOp>();
            out += UNARY_OPERATORS[static_cast<int>(u->op)];
            // The same level is enough, since a prefix operator can only group to the right: `not
            // not a` needs no parentheses.
            QV_TRY(at_level(u->operand, out, pr));
            break;
        }
        case ExprKind::Lambda: {
            const auto* l = e->as<Lambda>();
            const Arguments* a = l->args;
            out += "lambda";
            // The space after `lambda` belongs to the parameters, so without any the text is
            // `lambda: x`.
            if (a->posonlyargs.size || a->args.size || a->vararg || a->kwonlyargs.size ||
                a->kwarg) {
                out.push_back(' ');
                QV_TRY(parameters(a, out));
            }
            out += ": ";
            QV_TRY(at_level(l->body, out, PR_TEST));
            break;
        }
        case ExprKind::IfExp: {
            const auto* c = e->as<IfExp>();
            // The body and the test need more than PR_TEST, so a conditional or lambda there is
            // wrapped. The else branch takes PR_TEST, which lets `a if b else c if d else e` chain
            // without parentheses.
            QV_TRY(at_level(c->body, out, PR_TEST + 1));
            out += " if ";
            QV_TRY(at_level(c->test, out, PR_TEST + 1));
            out += " else ";
            QV_TRY(at_level(c->orelse, out, PR_TEST));
            break;
        }
        case ExprKind::Compare: {
            const auto* c = e->as<Compare>();
            // A comparison nested in a comparison must be wrapped: `(a < b) < c` compares a truth
            // value, whereas `a < b < c` is one chained node.
            QV_TRY(at_level(c->left, out, PR_CMP + 1));
            for (std::uint32_t i = 0; i < c->ops.size; ++i) {
                out.push_back(' ');
                out += COMPARISONS[static_cast<int>(c->ops[i])];
                out.push_back(' ');
                QV_TRY(at_level(c->comparators[i], out, PR_CMP + 1));
            }
            break;
        }
        default: {
            const auto* t = e->as<Tuple>();
            QV_TRY(joined(t->elts, out));
            // Without the comma a one-element tuple would read back as its bare element.
            if (t->elts.size == 1) out.push_back(',');
            break;
        }
        }
        if (level > pr) out.push_back(')');
        return {};
    }

    std::string_view text(Symbol s) const { return symbols_.text(s); }

    // `e` where it is the operand of an operator or the object of an attribute, subscript or
    // call: a unary operation or a lambda in parentheses, and an integer before a dot.
    Result<void> operand(const Expr* e, std::string& out, bool before_dot = false) {
        // PR_ATOM is above every operation's own level, so all seven kinds handled by operation()
        // are wrapped here, except the empty tuple.
        if (minimal_) return at_level(e, out, PR_ATOM);
        // A dot straight after an integer would be read as its decimal point, so `1 .real` is
        // written `(1).real`. A float already contains its point and needs nothing.
        const bool integer = e->kind == ExprKind::Constant &&
                             (e->as<Constant>()->value_kind == ConstantKind::Int ||
                              e->as<Constant>()->value_kind == ConstantKind::BigInt);
        // Only unary operations and lambdas are wrapped here, because the other operators add
        // their own parentheses in expr_here() and would get a second pair.
        if (e->kind != ExprKind::UnaryOp && e->kind != ExprKind::Lambda && !(before_dot && integer))
            return expr(e, out);
        out.push_back('(');
        QV_TRY(expr(e, out));
        out.push_back(')');
        return {};
    }

    // Adds no trailing comma, so callers that print a tuple add one themselves for a single
    // element.
    Result<void> joined(Span<Expr*> elts, std::string& out) {
        for (std::uint32_t i = 0; i < elts.size; ++i) {
            if (i > 0) out += ", ";
            QV_TRY(expr(elts[i], out));
        }
        return {};
    }

    Result<void> expr_here(const Expr* e, std::string& out) {
        // In minimal mode these seven kinds leave here, so their cases in the switch below serve
        // only the fully parenthesized mode. The remaining cases are shared by both modes and must
        // call expr() or operand() for their children, which choose the mode again.
        if (minimal_) {
            switch (e->kind) {
            case ExprKind::BoolOp:
            case ExprKind::BinOp:
            case ExprKind::UnaryOp:
            case ExprKind::Lambda:
            case ExprKind::IfExp:
            case ExprKind::Compare:
            case ExprKind::Tuple: return operation(e, out);
            default: break;
            }
        }
        switch (e->kind) {
        case ExprKind::BoolOp: {
            const auto* b = e->as<BoolOp>();
            out.push_back('(');
            for (std::uint32_t i = 0; i < b->values.size; ++i) {
                if (i > 0) out += b->op == BoolOpKind::And ? " and " : " or ";
                QV_TRY(operand(b->values[i], out));
            }
            out.push_back(')');
            return {};
        }
        case ExprKind::BinOp: {
            const auto* b = e->as<BinOp>();
            out.push_back('(');
            QV_TRY(operand(b->left, out));
            out.push_back(' ');
            out += BINARY_OPERATORS[static_cast<int>(b->op)];
            out.push_back(' ');
            QV_TRY(operand(b->right, out));
            out.push_back(')');
            return {};
        }
        case ExprKind::UnaryOp: {
            const auto* u = e->as<UnaryOp>();
            // No parentheses are written here: operand() supplies them, so `[-1]` stays plain
            // while `(-1) ** 2` is wrapped.
            out += UNARY_OPERATORS[static_cast<int>(u->op)];
            return operand(u->operand, out);
        }
        case ExprKind::Lambda: {
            const auto* l = e->as<Lambda>();
            out += "lambda ";
            QV_TRY(parameters(l->args, out));
            out += ": ";
            return expr(l->body, out);
        }
        case ExprKind::IfExp: {
            const auto* c = e->as<IfExp>();
            out.push_back('(');
            // A lambda as the body would otherwise take the whole `if ... else` into itself, so
            // all three parts go through operand().
            QV_TRY(operand(c->body, out));
            out += " if ";
            QV_TRY(operand(c->test, out));
            out += " else ";
            QV_TRY(operand(c->orelse, out));
            out.push_back(')');
            return {};
        }
        case ExprKind::Dict: {
            const auto* d = e->as<Dict>();
            out.push_back('{');
            for (std::uint32_t i = 0; i < d->values.size; ++i) {
                if (i > 0) out += ", ";
                // A null key marks a `**` unpacking, so the keys and values stay parallel: `{**a,
                // b: c}` has the keys null and `b`.
                if (!d->keys[i]) {
                    out += "**";
                    QV_TRY(operand(d->values[i], out));
                    continue;
                }
                // A key goes through operand() because the colons of a bare lambda and of the
                // entry would be hard to tell apart. A value ends at a comma or brace, so expr()
                // is enough.
                QV_TRY(operand(d->keys[i], out));
                out += ": ";
                QV_TRY(expr(d->values[i], out));
            }
            out.push_back('}');
            return {};
        }
        case ExprKind::Set:
            out.push_back('{');
            QV_TRY(joined(e->as<Set>()->elts, out));
            out.push_back('}');
            return {};
        case ExprKind::List:
            out.push_back('[');
            QV_TRY(joined(e->as<List>()->elts, out));
            out.push_back(']');
            return {};
        case ExprKind::Tuple: {
            const auto* t = e->as<Tuple>();
            out.push_back('(');
            QV_TRY(joined(t->elts, out));
            if (t->elts.size == 1) out.push_back(',');
            out.push_back(')');
            return {};
        }
        case ExprKind::ListComp: {
            const auto* c = e->as<ListComp>();
            return comprehension('[', c->elt, nullptr, c->generators, ']', out);
        }
        case ExprKind::SetComp: {
            const auto* c = e->as<SetComp>();
            return comprehension('{', c->elt, nullptr, c->generators, '}', out);
        }
        case ExprKind::DictComp: {
            const auto* c = e->as<DictComp>();
            return comprehension('{', c->key, c->value, c->generators, '}', out);
        }
        case ExprKind::GeneratorExp: {
            const auto* c = e->as<GeneratorExp>();
            // The parentheses are written even for a sole call argument: `f(x for x in y)` comes
            // out as `f((x for x in y))`, which is the same tree.
            return comprehension('(', c->elt, nullptr, c->generators, ')', out);
        }
        case ExprKind::Compare: {
            const auto* c = e->as<Compare>();
            // One pair encloses the whole chain. A comparison used as an operand brings its own
            // pair, which keeps `((a < b) < c)` apart from `(a < b < c)`.
            out.push_back('(');
            QV_TRY(operand(c->left, out));
            for (std::uint32_t i = 0; i < c->ops.size; ++i) {
                out.push_back(' ');
                out += COMPARISONS[static_cast<int>(c->ops[i])];
                out.push_back(' ');
                QV_TRY(operand(c->comparators[i], out));
            }
            out.push_back(')');
            return {};
        }
        case ExprKind::Call: return call(e->as<Call>(), out);
        case ExprKind::JoinedStr: return fstring(e->as<JoinedStr>(), out);
        case ExprKind::Constant: constant(e->as<Constant>(), out); return {};
        case ExprKind::Attribute: {
            const auto* a = e->as<Attribute>();
            // The final `true` asks for parentheses around an integer, which would otherwise
            // swallow the dot.
            QV_TRY(operand(a->value, out, true));
            out.push_back('.');
            out += text(a->attr);
            return {};
        }
        case ExprKind::Subscript: {
            const auto* s = e->as<Subscript>();
            QV_TRY(operand(s->value, out));
            out.push_back('[');
            QV_TRY(index(s->slice, out));
            out.push_back(']');
            return {};
        }
        case ExprKind::Starred: out.push_back('*'); return operand(e->as<Starred>()->value, out);
        case ExprKind::Name: out += text(e->as<Name>()->id); return {};
        case ExprKind::Slice: {
            const auto* s = e->as<Slice>();
            if (s->lower) QV_TRY(operand(s->lower, out));
            // The first colon is always written and the second only with a step, so a slice with
            // nothing but a step of 2 becomes `::2`.
            out.push_back(':');
            if (s->upper) QV_TRY(operand(s->upper, out));
            if (s->step) {
                out.push_back(':');
                QV_TRY(operand(s->step, out));
            }
            return {};
        }
        case ExprKind::NamedExpr:
        case ExprKind::Await:
        case ExprKind::Yield:
        case ExprKind::YieldFrom:
        case ExprKind::FormattedValue: return fail(refused(UNSUPPORTED_DEFAULT, e));
        }
        // The switch has no default, so a kind without a case ends here and is refused as well.
        return fail(refused(UNSUPPORTED_DEFAULT, e));
    }

    // A subscript's index: a tuple without its parentheses, since it may hold slices.
    Result<void> index(const Expr* e, std::string& out) {
        // An empty tuple keeps its parentheses, because `a[]` is not valid Python while `a[()]`
        // is.
        if (e->kind != ExprKind::Tuple || e->as<Tuple>()->elts.empty()) return expr(e, out);
        // PR_TUPLE is the lowest level, so operation() leaves out the parentheses and `a[1:2, b]`
        // stays valid. Slices are not allowed inside a parenthesized tuple.
        if (minimal_) return at_level(e, out, PR_TUPLE);
        const auto* t = e->as<Tuple>();
        QV_TRY(joined(t->elts, out));
        if (t->elts.size == 1) out.push_back(',');
        return {};
    }

    Result<void> comprehension(char open, const Expr* elt, const Expr* value,
                               Span<Comprehension*> clauses, char close, std::string& out) {
        out.push_back(open);
        // With a `value` this is a dict comprehension and `elt` is its key, which gets the same
        // wrapping as a key in a dict display.
        QV_TRY(value ? operand(elt, out) : expr(elt, out));
        if (value) {
            out += ": ";
            QV_TRY(expr(value, out));
        }
        out.push_back(' ');
        QV_TRY(comprehensions(clauses, out));
        out.push_back(close);
        return {};
    }

    Result<void> call(const Call* c, std::string& out) {
        // Through operand(), so that a called lambda prints as `(lambda : x)()` and the call does
        // not become part of its body.
        QV_TRY(operand(c->func, out));
        out.push_back('(');
        bool first = true;
        // Positional arguments are written before all keywords, whatever order the source had,
        // because the node stores them in two separate lists.
        for (const Expr* arg : c->args) {
            if (!first) out += ", ";
            first = false;
            QV_TRY(expr(arg, out));
        }
        for (const Keyword* k : c->keywords) {
            if (!first) out += ", ";
            first = false;
            // A keyword without a name is a `**` unpacking of a mapping.
            if (k->has_arg) {
                out += text(k->arg);
                out.push_back('=');
                QV_TRY(expr(k->value, out));
            } else {
                out += "**";
                QV_TRY(operand(k->value, out));
            }
        }
        out.push_back(')');
        return {};
    }

    // A lambda's parameter list with its defaults, "/" after positional-only parameters and a
    // bare "*" before keyword-only ones when there is no *args.
    Result<void> parameters(const Arguments* a, std::string& out) {
        bool first = true;
        auto separator = [&] {
            if (!first) out += ", ";
            first = false;
        };
        const std::uint32_t positional = a->posonlyargs.size + a->args.size;
        // Defaults belong to the last positional parameters, counted across both lists. For `a, b,
        // /, c=1` there are 3 parameters and 1 default, so the first default sits at index 2. The
        // subtraction is unsigned and relies on there being no more defaults than parameters.
        const std::uint32_t first_default = positional - a->defaults.size;
        for (std::uint32_t i = 0; i < positional; ++i) {
            const bool posonly = i < a->posonlyargs.size;
            const Arg* arg = posonly ? a->posonlyargs[i] : a->args[i - a->posonlyargs.size];
            separator();
            out += text(arg->arg);
            if (i >= first_default) {
                // Defaults go through operand(), so a lambda used as a default is wrapped and its
                // colon stays apart from that of the outer lambda.
                out.push_back('=');
                QV_TRY(operand(a->defaults[i - first_default], out));
            }
            // Comes after the default of the last positional-only parameter, as in `a, b=1, /,
            // c=2`. The comma is written directly because a parameter always precedes it, and the
            // next separator() adds the following one.
            if (posonly && i + 1 == a->posonlyargs.size) out += ", /";
        }
        if (a->vararg) {
            separator();
            out.push_back('*');
            out += text(a->vararg->arg);
        } else if (!a->kwonlyargs.empty()) {
            separator();
            out.push_back('*');
        }
        for (std::uint32_t i = 0; i < a->kwonlyargs.size; ++i) {
            separator();
            out += text(a->kwonlyargs[i]->arg);
            // This list runs parallel to the keyword-only parameters, with null for one that has
            // no default.
            if (a->kw_defaults[i]) {
                out.push_back('=');
                QV_TRY(operand(a->kw_defaults[i], out));
            }
        }
        if (a->kwarg) {
            separator();
            out += "**";
            out += text(a->kwarg->arg);
        }
        return {};
    }

    void string_literal(const Constant* c, std::string& out) {
        if (c->u_prefix) out.push_back('u');
        // Inside a field the text is copied without escapes, so the delimiter must suit the text
        // rather than the other way round.
        if (field_depth_ > 0) {
            const std::string_view quote = raw_delimiter(c->text);
            out += quote;
            out += c->text;
            out += quote;
            return;
        }
        out.push_back('\'');
        // The delimiter is always a single quote here, so `it's` becomes `'it\'s'` instead of
        // switching to double quotes as repr() does.
        append_escaped_text(out, c->text, '\'');
        out.push_back('\'');
    }

    void constant(const Constant* c, std::string& out) {
        switch (c->value_kind) {
        case ConstantKind::None: out += "None"; return;
        case ConstantKind::True: out += "True"; return;
        case ConstantKind::False: out += "False"; return;
        case ConstantKind::Ellipsis: out += "..."; return;
        case ConstantKind::Int: out += fill("{}", c->int_value); return;
        // Written from the digits stored in the node, not from `int_value`.
        case ConstantKind::BigInt: out += c->text; return;
        case ConstantKind::Float: append_float(out, c->float_value); return;
        // The node's `float_value` is the imaginary part; a real part would be a separate operand
        // of a sum.
        case ConstantKind::Complex: append_imaginary(out, c->float_value); return;
        case ConstantKind::Str: string_literal(c, out); return;
        case ConstantKind::Bytes:
            out += "b'";
            append_escaped_bytes(out, c->text, '\'');
            out.push_back('\'');
            return;
        }
    }

    // An f-string as a sequence of pieces: literal text (escaped for the chosen quote once it
    // is known, or raw inside a field) and the printed text of the fields.
    struct Piece {
        std::string text;
        bool literal;
        // Matters only for literal pieces, where it stops literal_text() from doubling braces.
        bool in_spec;
    };

    // Flattens the f-string in source order, following nested format specs. `a{x!r:>{w}}b` gives
    // the literal `a`, the text `{x!r:`, the literal `>` marked as spec, the text `{w}`, then `}`
    // and the literal `b`.
    Result<void> fstring_pieces(const JoinedStr* j, bool in_spec, std::vector<Piece>& pieces) {
        for (const Expr* part : j->values) {
            if (part->kind == ExprKind::Constant &&
                part->as<Constant>()->value_kind == ConstantKind::Str) {
                pieces.push_back(Piece{std::string(part->as<Constant>()->text), true, in_spec});
                continue;
            }
            if (part->kind != ExprKind::FormattedValue)
                return fail(refused(UNSUPPORTED_FSTRING_PART, part));
            const auto* f = part->as<FormattedValue>();
            std::string field = "{";
            // While this is above zero, strings and f-strings within the field are written raw.
            // The result is held in `printed` so that the count goes down again before QV_TRY can
            // return an error.
            ++field_depth_;
            // Through operand(), because the colon of a bare lambda would be read as the start of
            // the format spec.
            auto printed = operand(f->value, field);
            --field_depth_;
            QV_TRY(std::move(printed));
            // "{{" would read as an escaped brace.
            if (field.size() > 1 && field[1] == '{') field.insert(1, " ");
            // A negative value means no conversion; otherwise it is the character code, so 114
            // gives `!r`.
            if (f->conversion >= 0) {
                field.push_back('!');
                field.push_back(static_cast<char>(f->conversion));
            }
            if (!f->format_spec) {
                field.push_back('}');
                pieces.push_back(Piece{std::move(field), false, in_spec});
                continue;
            }
            // With a spec the field is split: this piece ends at the colon, the spec's own pieces
            // follow, and a separate `}` closes it. That keeps the literal text of the spec
            // available for escaping.
            field.push_back(':');
            pieces.push_back(Piece{std::move(field), false, in_spec});
            if (f->format_spec->kind != ExprKind::JoinedStr) {
                std::string spec;
                QV_TRY(expr(f->format_spec, spec));
                pieces.push_back(Piece{std::move(spec), false, true});
            } else {
                QV_TRY(fstring_pieces(f->format_spec->as<JoinedStr>(), true, pieces));
            }
            pieces.push_back(Piece{"}", false, in_spec});
        }
        return {};
    }

    // Goes over the pieces twice. The first pass gathers the text that cannot be escaped and picks
    // a delimiter that fits it; the second writes the pieces, escaping literals for that delimiter
    // where escapes are allowed.
    Result<void> fstring(const JoinedStr* j, std::string& out) {
        std::vector<Piece> pieces;
        QV_TRY(fstring_pieces(j, false, pieces));
        // True when this f-string itself stands in a field of another one, so its literal text may
        // not contain escapes.
        const bool raw = field_depth_ > 0;
        // Literal text: braces doubled outside format specs, which cannot hold literal braces.
        auto literal_text = [](const Piece& p) {
            if (p.in_spec) return p.text;
            std::string doubled;
            for (const char ch : p.text) {
                doubled.push_back(ch);
                if (ch == '{' || ch == '}') doubled.push_back(ch);
            }
            return doubled;
        };
        std::string content;
        for (const Piece& p : pieces) {
            // Outside a field literal text is left out of the test, since it can be escaped for
            // whichever delimiter is chosen. In raw mode it counts like the fields do.
            if (!p.literal || raw) content += p.literal ? literal_text(p) : p.text;
        }
        std::string_view quote = "\"";
        // Double quotes come first because strings in fields prefer single ones: a field `d['k']`
        // fits in `f"{d['k']}"`. A nested `f"{x}"` puts double quotes in the content, so the outer
        // f-string moves on to single quotes.
        for (std::string_view candidate : {"\"", "'", "\"\"\"", "'''"}) {
            if (delimiter_fits(candidate, content)) {
                quote = candidate;
                break;
            }
        }
        out.push_back('f');
        out += quote;
        for (const Piece& p : pieces) {
            if (!p.literal)
                out += p.text;
            else if (raw)
                out += literal_text(p);
            else
                append_escaped_text(out, literal_text(p), quote[0]);
        }
        out += quote;
        return {};
    }
};

} // namespace

// Uses the fully parenthesized mode. A node that cannot be printed fails the whole call, and the
// partial text is dropped.
Result<std::string> unparse_expr(const Expr* e, const SymbolTable& symbols) {
    std::string out;
    QV_TRY(Printer(symbols).expr(e, out));
    return out;
}

// Same walk in minimal mode, so `a + b * c` keeps that form where unparse_expr() gives `(a + (b *
// c))`.
Result<std::string> unparse_annotation(const Expr* e, const SymbolTable& symbols) {
    std::string out;
    QV_TRY(Printer(symbols, true).expr(e, out));
    return out;
}

// Returns the clauses alone, without element or brackets, such as `for x in xs if x`.
Result<std::string> unparse_comprehensions(Span<Comprehension*> clauses,
                                           const SymbolTable& symbols) {
    std::string out;
    QV_TRY(Printer(symbols).comprehensions(clauses, out));
    return out;
}

Result<DefaultTexts> default_texts(const value::FunctionObject& fn, const SymbolTable& symbols) {
    // The parameters come from the lambda node if there is one, otherwise from the def node. A
    // function with neither gives empty lists.
    const Arguments* a = fn.lambda ? fn.lambda->as<Lambda>()->args
                         : fn.def  ? fn.def->as<FunctionDef>()->args
                                   : nullptr;
    DefaultTexts out;
    if (!a) return out;
    // The first default that cannot be printed ends the function with its error, so no partial
    // lists are returned.
    for (const Expr* e : a->defaults) out.positional.push_back(QV_TRY(unparse_expr(e, symbols)));
    // A keyword-only parameter without a default still gets an empty entry, which keeps the list
    // index equal to the parameter's: for `*, a, b=1` the first entry is empty and the second is
    // `1`.
    for (const Expr* e : a->kw_defaults) {
        if (e)
            out.keyword_only.emplace_back(QV_TRY(unparse_expr(e, symbols)));
        else
            out.keyword_only.emplace_back();
    }
    return out;
}

} // namespace quorvane::eval::functions
