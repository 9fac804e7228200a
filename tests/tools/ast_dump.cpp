// Dumps our syntax trees in the format of Python's `ast.dump(tree, include_attributes=True)`
// (Python 3.11), many files per process, so tests can compare them with the host's dumps.
//
// Usage: ast_dump [--mangle] [--errors] [--list FILE] [FILE...]
//   For each file prints "== PATH", then either the dump on one line or "!! " and the
//   SyntaxError text.
//   --mangle                 dump the tree `parse` returns (compile checks and private-name
//                            rewriting applied) instead of the plain syntax tree
//   --errors                 print only "OK" or the error text for each file
//   --list FILE              read further paths from FILE, one per line
//   --copied                 dump, after scope analysis, the copy of the module made for a
//                            second symbol table (as each interpreter runs a library source
//                            parsed once); "!! codes differ" when the copy's codes do not
//                            name and place every name as the original's do
#include <unicode/uchar.h>
#include <unicode/ucnv.h>

#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <type_traits>
#include <vector>

#include "eval/modules/library/module_copy.hpp"
#include "parser/front_end.hpp"
#include "parser/parser.hpp"
#include "parser/visit.hpp"
#include "runtime/stack.hpp"

using namespace quorvane;
using namespace quorvane::ast;

namespace {

// grow_stack for the dump's walks, which run under no memory limit: only a segment the system
// refuses stops them.
template <typename F>
void grow_deeper(F&& fn) {
    // The fallback throws instead of returning, so a walk that cannot get more stack is abandoned
    // and does not go on with a node left out of the dump.
    grow_stack_or(std::forward<F>(fn), [](std::uint64_t) { throw std::bad_alloc(); });
}

// Decodes UTF-8 that may hold surrogates in their 3-byte form.
int decode(std::string_view s, std::size_t i, char32_t& cp) {
    // Going through unsigned char keeps bytes from 0x80 up positive where char is signed; the
    // comparisons below depend on that.
    auto b = [&](std::size_t k) { return static_cast<unsigned char>(s[k]); };
    unsigned c = b(i);
    // The comma operator sets `cp` and returns the number of bytes used. The same form is used in
    // the branches below.
    if (c < 0x80) return cp = c, 1;
    // C3 A9 gives (0x03 << 6) | 0x29 = 0xE9 and uses two bytes.
    if (c < 0xE0 && i + 1 < s.size()) return cp = ((c & 0x1F) << 6) | (b(i + 1) & 0x3F), 2;
    if (c < 0xF0 && i + 2 < s.size())
        return cp = ((c & 0x0F) << 12) | ((b(i + 1) & 0x3F) << 6) | (b(i + 2) & 0x3F), 3;
    // F0 9F 98 80 gives 0x1F600 and uses four bytes.
    if (i + 3 < s.size())
        return cp = ((c & 0x07) << 18) | ((b(i + 1) & 0x3F) << 12) | ((b(i + 2) & 0x3F) << 6) |
                    (b(i + 3) & 0x3F),
               4;
    // A sequence cut short by the end of the text lands here. Its lead byte is returned as a code
    // point of length 1, so the caller still moves forward and does not read past the end.
    return cp = c, 1;
}

// Decides which characters repr_str copies as they are and which it escapes. Beyond ASCII the
// answer comes from the ICU category, so which code points count as unassigned depends on the
// Unicode version of the ICU in use.
bool printable(char32_t cp) {
    // ASCII must be settled before the switch: the plain space is a space separator too, and the
    // switch would have it escaped.
    if (cp < 0x80) return cp >= 0x20 && cp < 0x7F;
    switch (u_charType(static_cast<UChar32>(cp))) {
    case U_CONTROL_CHAR:
    case U_FORMAT_CHAR:
    case U_SURROGATE:
    case U_PRIVATE_USE_CHAR:
    case U_UNASSIGNED:
    case U_LINE_SEPARATOR:
    case U_PARAGRAPH_SEPARATOR:
    case U_SPACE_SEPARATOR: return false;
    default: return true;
    }
}

// Writes `value` in exactly `digits` lowercase hex digits, padded with zeros. The caller picks a
// prefix that matches the width: x with 2, u with 4, U with 8.
void hex_escape(std::string& out, char prefix, unsigned value, int digits) {
    static const char HEX[] = "0123456789abcdef";
    out.push_back('\\');
    out.push_back(prefix);
    // Goes from the highest group of four bits to the lowest: 0x200d with 4 digits gives 2, 0, 0,
    // d.
    for (int k = digits - 1; k >= 0; --k) out.push_back(HEX[(value >> (4 * k)) & 0xF]);
}

// Double quotes are chosen just when the text has a single quote and no double one. With both
// present, single quotes are used and the inner ones are escaped by the caller.
char quote_for(std::string_view s) {
    bool single = s.find('\'') != std::string_view::npos;
    bool dbl = s.find('"') != std::string_view::npos;
    return single && !dbl ? '"' : '\'';
}

// Writes text as a Python string literal, one code point at a time. The order of the tests
// matters: quote and backslash are printable, and tab, newline and return have short escapes, so
// they must be caught before the general rules.
void repr_str(std::string& out, std::string_view s) {
    char q = quote_for(s);
    out.push_back(q);
    for (std::size_t i = 0; i < s.size();) {
        char32_t cp;
        int len = decode(s, i, cp);
        // Just the quote that surrounds the text is escaped; the other kind is copied unchanged.
        if (cp == static_cast<char32_t>(q) || cp == '\\') {
            out.push_back('\\');
            out.push_back(static_cast<char>(cp));
        } else if (cp == '\t') {
            out += "\\t";
        } else if (cp == '\n') {
            out += "\\n";
        } else if (cp == '\r') {
            out += "\\r";
        } else if (printable(cp)) {
            // Copies the original bytes of the character, so no encoding back to UTF-8 is needed.
            out.append(s.substr(i, len));
        } else if (cp < 0x100) {
            hex_escape(out, 'x', cp, 2);
        } else if (cp < 0x10000) {
            hex_escape(out, 'u', cp, 4);
        } else {
            hex_escape(out, 'U', cp, 8);
        }
        // `len` is at least 1 for any input, which is what makes this loop end.
        i += len;
    }
    out.push_back(q);
}

// Works on single bytes and does not decode them: the bytes C3 A9 come out as \xc3\xa9, where
// repr_str would copy the character.
void repr_bytes(std::string& out, std::string_view s) {
    char q = quote_for(s);
    out += 'b';
    out.push_back(q);
    for (unsigned char c : s) {
        if (c == static_cast<unsigned char>(q) || c == '\\') {
            out.push_back('\\');
            out.push_back(static_cast<char>(c));
        } else if (c == '\t') {
            out += "\\t";
        } else if (c == '\n') {
            out += "\\n";
        } else if (c == '\r') {
            out += "\\r";
        } else if (c < 0x20 || c >= 0x7F) {
            // Everything from 0x7F up is escaped, so the result is plain ASCII.
            hex_escape(out, 'x', c, 2);
        } else {
            out.push_back(static_cast<char>(c));
        }
    }
    out.push_back(q);
}

// Python's repr of a float; `complex_part` drops the ".0" of integral values as complex
// repr does.
void repr_float(std::string& out, double x, bool complex_part) {
    // NaN and infinities leave first because their text has no digits or exponent for the code
    // below to take apart.
    if (std::isnan(x)) return void(out += "nan");
    if (std::isinf(x)) return void(out += x > 0 ? "inf" : "-inf");
    char buf[64];
    // Without a precision, to_chars gives the shortest digits that read back as the same double,
    // which are the digits Python shows. The layout is then rebuilt by hand, since the two differ
    // in when they use an exponent.
    auto r = std::to_chars(buf, buf + sizeof buf, x, std::chars_format::scientific);
    std::string_view sci(buf, r.ptr - buf);
    // The sign is taken from the text and not from a comparison with zero, so -0.0 keeps its
    // minus.
    bool negative = sci[0] == '-';
    if (negative) sci.remove_prefix(1);
    std::size_t e = sci.find('e');
    std::string digits;
    for (char c : sci.substr(0, e))
        if (c != '.') digits.push_back(c);
    int exponent = 0;
    // from_chars does not accept a leading plus, so it is stepped over; a minus is left for it to
    // read.
    std::from_chars(sci.data() + e + 1 + (sci[e + 1] == '+'), sci.data() + sci.size(), exponent);
    // decpt says how many digits stand before the decimal point. 12.5 arrives as 1.25e+01, so the
    // digits are 125, the exponent is 1 and decpt is 2.
    int decpt = exponent + 1;
    if (negative) out.push_back('-');
    // 1e16 has decpt 17 and 0.00001 has decpt -4, so both take the exponent form. 0.0001 has decpt
    // -3 and stays positional.
    if (decpt <= -4 || decpt > 16) {
        out.push_back(digits[0]);
        if (digits.size() > 1) {
            out.push_back('.');
            out.append(digits, 1);
        }
        int ex = decpt - 1;
        out.push_back('e');
        out.push_back(ex < 0 ? '-' : '+');
        int a = ex < 0 ? -ex : ex;
        // The exponent has at least two digits, as in 1e-05.
        if (a < 10) out.push_back('0');
        out += std::to_string(a);
    } else if (decpt <= 0) {
        out += "0.";
        // decpt is zero or negative here and counts the zeros after the point: 0.0001 has decpt
        // -3, which gives "0." + "000" + "1".
        out.append(static_cast<std::size_t>(-decpt), '0');
        out += digits;
    } else if (static_cast<std::size_t>(decpt) >= digits.size()) {
        out += digits;
        // The digits end before the point, so zeros fill the gap: 100.0 has digits "1" and decpt
        // 3, giving "100" and then ".0".
        out.append(static_cast<std::size_t>(decpt) - digits.size(), '0');
        if (!complex_part) out += ".0";
    } else {
        // The point falls inside the digits: 125 with decpt 2 becomes 12.5.
        out.append(digits, 0, static_cast<std::size_t>(decpt));
        out.push_back('.');
        out.append(digits, static_cast<std::size_t>(decpt));
    }
}

const char* operator_name(Operator op) {
    // Indexed by the enum's numeric value, so this order must follow the declaration of Operator.
    // A new operator needs its name at the same place.
    static const char* const NAMES[] = {"Add",    "Sub",    "Mult",    "MatMult", "Div",
                                        "Mod",    "Pow",    "LShift",  "RShift",  "BitOr",
                                        "BitXor", "BitAnd", "FloorDiv"};
    return NAMES[static_cast<int>(op)];
}

const char* cmp_name(CmpOp op) {
    // Must keep the order of CmpOp, as the value is used directly as the index.
    static const char* const NAMES[] = {"Eq",  "NotEq", "Lt",    "LtE", "Gt",
                                        "GtE", "Is",    "IsNot", "In",  "NotIn"};
    return NAMES[static_cast<int>(op)];
}

const char* ctx_name(ExprContext c) {
    // Whatever is neither Load nor Store is written as Del.
    return c == ExprContext::Load ? "Load()" : c == ExprContext::Store ? "Store()" : "Del()";
}

// Walks a tree and appends its dump to a string it does not own. A node is written by open(), then
// field() before each value, then close() or close_at(). `first_` tells field() whether the node
// being written still has no field and so needs no comma. Nested nodes use the same flag, so
// child(), list() and pattern() save it and put it back. Both constructor arguments are held by
// reference and must outlive the object, and the symbol table must be the one the tree's names
// were interned in.
class Dumper {
public:
    Dumper(const SymbolTable& symbols, std::string& out) : symbols_(symbols), out_(out) {}

    // Module carries no position fields, so it is written as fixed text around the body. The
    // type_ignores list is written empty in every dump.
    void module(const Tree& tree) {
        out_ += "Module(body=";
        stmts(tree.body);
        out_ += ", type_ignores=[])";
    }

private:
    // ---- output helpers ----
    void open(const char* name) {
        out_ += name;
        out_.push_back('(');
        // The new node has no fields yet, so its first one is written without a comma.
        first_ = true;
    }
    void field(const char* name) {
        if (!first_) out_ += ", ";
        first_ = false;
        out_ += name;
        out_.push_back('=');
    }
    void close() {
        out_.push_back(')');
        // The node just closed is itself a value in its parent, so the parent's next field needs a
        // comma.
        first_ = false;
    }
    // Position fields come last and in this order. For a node with nothing else, such as Pass,
    // lineno is the first field and gets no comma.
    void close_at(const Pos& p) {
        field("lineno");
        number(p.lineno);
        field("col_offset");
        number(p.col_offset);
        field("end_lineno");
        number(p.end_lineno);
        field("end_col_offset");
        number(p.end_col_offset);
        close();
    }
    void number(long long v) {
        // The longest long long takes 20 characters with its sign, so the buffer cannot be too
        // small and the result needs no check.
        char buf[24];
        auto r = std::to_chars(buf, buf + sizeof buf, v);
        out_.append(buf, r.ptr);
    }
    // Names are stored as ids; the text is looked up in the table and quoted like a string.
    void ident(Symbol s) { repr_str(out_, symbols_.text(s)); }

    template <typename T, typename F>
    void list(Span<T> items, F&& each) {
        out_.push_back('[');
        bool first = true;
        for (const T& item : items) {
            if (!first) out_ += ", ";
            first = false;
            bool saved = first_;
            each(item);
            first_ = saved;
        }
        out_.push_back(']');
    }
    void stmts(Span<Stmt*> body) {
        list(body, [&](Stmt* s) { stmt(s); });
    }
    void exprs(Span<Expr*> items) {
        list(items, [&](Expr* e) {
            // A null item stands for a gap that must keep its place: `{**d}` has no key for d, and
            // a keyword-only parameter may lack a default. Dropping it would shift the later items
            // against their partner list.
            if (e)
                expr(e);
            else
                out_ += "None";
        });
    }
    // A required child, with the open/close state of the enclosing node kept.
    void child(Expr* e) {
        bool saved = first_;
        expr(e);
        first_ = saved;
    }
    // For a child that may be missing. A null pointer leaves out the field name as well, so a bare
    // `return` gives Return with its position fields alone.
    void opt(const char* name, Expr* e) {
        if (!e) return;
        field(name);
        child(e);
    }
    void opt_name(const char* name, const OptName& n) {
        // Presence is a separate flag, so an absent name is told apart without looking at the
        // symbol.
        if (!n.present) return;
        field(name);
        ident(n.name);
    }

    void arg(const Arg* a) {
        open("arg");
        field("arg");
        ident(a->arg);
        opt("annotation", a->annotation);
        close_at(a->pos);
    }
    // This node has no position, so it ends with close(). The five lists are written even when
    // empty, while vararg and kwarg are left out when null.
    void arguments(const Arguments* a) {
        open("arguments");
        auto args = [&](Span<Arg*> items) { list(items, [&](Arg* x) { arg(x); }); };
        field("posonlyargs");
        args(a->posonlyargs);
        field("args");
        args(a->args);
        if (a->vararg) {
            field("vararg");
            bool saved = first_;
            arg(a->vararg);
            first_ = saved;
        }
        field("kwonlyargs");
        args(a->kwonlyargs);
        field("kw_defaults");
        // Runs parallel to kwonlyargs, with None for a parameter that has no default.
        exprs(a->kw_defaults);
        if (a->kwarg) {
            field("kwarg");
            bool saved = first_;
            arg(a->kwarg);
            first_ = saved;
        }
        field("defaults");
        exprs(a->defaults);
        close();
    }
    void keywords(Span<Keyword*> items) {
        list(items, [&](Keyword* k) {
            open("keyword");
            // `**kwargs` in a call has no name, so its keyword shows just the value.
            if (k->has_arg) {
                field("arg");
                ident(k->arg);
            }
            field("value");
            child(k->value);
            close_at(k->pos);
        });
    }
    void generators(Span<Comprehension*> items) {
        list(items, [&](Comprehension* c) {
            open("comprehension");
            field("target");
            child(c->target);
            field("iter");
            child(c->iter);
            field("ifs");
            exprs(c->ifs);
            field("is_async");
            // Written as a number, 0 or 1, because the dump format has an integer here.
            number(c->is_async);
            close();
        });
    }
    void names(Span<Symbol> items) {
        list(items, [&](Symbol s) { ident(s); });
    }
    void patterns(Span<Pattern*> items) {
        list(items, [&](Pattern* p) { pattern(p); });
    }

    // Nested statements come through here, and expressions through expr(), so the stack is grown
    // before each level. Calling stmt_inner or expr_inner directly would skip that and let deeply
    // nested source exhaust the stack.
    void stmt(const Stmt* s) {
        grow_deeper([&] { stmt_inner(s); });
    }
    void expr(const Expr* e) {
        grow_deeper([&] { expr_inner(e); });
    }
    void stmt_inner(const Stmt* s);
    void expr_inner(const Expr* e);
    void pattern(const Pattern* p);
    void constant(const Constant* c);

    const SymbolTable& symbols_;
    std::string& out_;
    // True while the node most recently opened has no field written yet.
    bool first_ = true;
};

// Writes just the value. The surrounding Constant node and its optional kind come from expr_inner.
void Dumper::constant(const Constant* c) {
    switch (c->value_kind) {
    case ConstantKind::None: out_ += "None"; break;
    case ConstantKind::True: out_ += "True"; break;
    case ConstantKind::False: out_ += "False"; break;
    case ConstantKind::Ellipsis: out_ += "Ellipsis"; break;
    case ConstantKind::Int: number(c->int_value); break;
    // The integer is too large for int_value, so its stored text is copied unchanged.
    case ConstantKind::BigInt: out_ += c->text; break;
    case ConstantKind::Float: repr_float(out_, c->float_value, false); break;
    case ConstantKind::Complex:
        // A complex literal has an imaginary part alone, so one number and a j are enough. Passing
        // true drops the ".0", and 2.0 becomes 2j.
        repr_float(out_, c->float_value, true);
        out_ += 'j';
        break;
    case ConstantKind::Str: repr_str(out_, c->text); break;
    case ConstantKind::Bytes: repr_bytes(out_, c->text); break;
    }
}

// Each case opens its node, writes the fields in the order Python's dump uses, and breaks with the
// node still open; the shared close_at at the end adds the position. A case that closed its node
// itself would get a second set of position fields.
void Dumper::stmt_inner(const Stmt* s) {
    switch (s->kind) {
    case StmtKind::FunctionDef:
    case StmtKind::AsyncFunctionDef: {
        // The async form uses the same node type, so just the name passed to open() differs. For
        // and With are handled in the same way.
        auto* f = s->as<FunctionDef>();
        open(s->kind == StmtKind::FunctionDef ? "FunctionDef" : "AsyncFunctionDef");
        field("name");
        ident(f->name);
        field("args");
        arguments(f->args);
        field("body");
        stmts(f->body);
        field("decorator_list");
        exprs(f->decorator_list);
        opt("returns", f->returns);
        break;
    }
    case StmtKind::ClassDef: {
        auto* c = s->as<ClassDef>();
        open("ClassDef");
        field("name");
        ident(c->name);
        field("bases");
        exprs(c->bases);
        field("keywords");
        keywords(c->keywords);
        field("body");
        stmts(c->body);
        field("decorator_list");
        exprs(c->decorator_list);
        break;
    }
    case StmtKind::Return:
        open("Return");
        opt("value", s->as<Return>()->value);
        break;
    case StmtKind::Delete:
        open("Delete");
        field("targets");
        exprs(s->as<Delete>()->targets);
        break;
    case StmtKind::Assign:
        open("Assign");
        field("targets");
        exprs(s->as<Assign>()->targets);
        field("value");
        child(s->as<Assign>()->value);
        break;
    case StmtKind::TypeAlias: {
        auto* t = s->as<TypeAlias>();
        open("TypeAlias");
        field("name");
        child(t->name);
        field("type_params");
        list(t->type_params, [&](TypeParam* p) {
            // The parameter kind picks the node name, with TypeVarTuple for whatever is not one of
            // the first two.
            open(p->kind == TypeParamKind::TypeVar     ? "TypeVar"
                 : p->kind == TypeParamKind::ParamSpec ? "ParamSpec"
                                                       : "TypeVarTuple");
            field("name");
            ident(p->name);
            opt("bound", p->bound);
            close_at(p->pos);
        });
        field("value");
        child(t->value);
        break;
    }
    case StmtKind::AugAssign:
        open("AugAssign");
        field("target");
        child(s->as<AugAssign>()->target);
        field("op");
        // Operators are nodes without fields or position, so the name and a pair of brackets are
        // the whole text.
        out_ += operator_name(s->as<AugAssign>()->op);
        out_ += "()";
        field("value");
        child(s->as<AugAssign>()->value);
        break;
    case StmtKind::AnnAssign: {
        auto* a = s->as<AnnAssign>();
        open("AnnAssign");
        field("target");
        child(a->target);
        field("annotation");
        child(a->annotation);
        opt("value", a->value);
        field("simple");
        number(a->simple);
        break;
    }
    case StmtKind::For:
    case StmtKind::AsyncFor: {
        auto* f = s->as<For>();
        open(s->kind == StmtKind::For ? "For" : "AsyncFor");
        field("target");
        child(f->target);
        field("iter");
        child(f->iter);
        field("body");
        stmts(f->body);
        field("orelse");
        stmts(f->orelse);
        break;
    }
    case StmtKind::While:
        open("While");
        field("test");
        child(s->as<While>()->test);
        field("body");
        stmts(s->as<While>()->body);
        field("orelse");
        stmts(s->as<While>()->orelse);
        break;
    case StmtKind::If:
        open("If");
        field("test");
        child(s->as<If>()->test);
        field("body");
        stmts(s->as<If>()->body);
        field("orelse");
        stmts(s->as<If>()->orelse);
        break;
    case StmtKind::With:
    case StmtKind::AsyncWith: {
        auto* w = s->as<With>();
        open(s->kind == StmtKind::With ? "With" : "AsyncWith");
        field("items");
        list(w->items, [&](WithItem* item) {
            open("withitem");
            field("context_expr");
            child(item->context_expr);
            opt("optional_vars", item->optional_vars);
            // A withitem has no position of its own, so it takes close() and not close_at().
            close();
        });
        field("body");
        stmts(w->body);
        break;
    }
    case StmtKind::Match: {
        auto* m = s->as<Match>();
        open("Match");
        field("subject");
        child(m->subject);
        field("cases");
        list(m->cases, [&](MatchCase* c) {
            open("match_case");
            field("pattern");
            pattern(c->pattern);
            // The pattern counts as a written field, so the guard or body that follows needs its
            // comma.
            first_ = false;
            opt("guard", c->guard);
            field("body");
            stmts(c->body);
            close();
        });
        break;
    }
    case StmtKind::Raise:
        open("Raise");
        opt("exc", s->as<Raise>()->exc);
        opt("cause", s->as<Raise>()->cause);
        break;
    case StmtKind::Try:
    case StmtKind::TryStar: {
        auto* t = s->as<Try>();
        open(s->kind == StmtKind::Try ? "Try" : "TryStar");
        field("body");
        stmts(t->body);
        field("handlers");
        list(t->handlers, [&](ExceptHandler* h) {
            open("ExceptHandler");
            // A bare `except:` has neither type nor name, and both fields are then left out.
            opt("type", h->type);
            opt_name("name", h->name);
            field("body");
            stmts(h->body);
            close_at(h->pos);
        });
        field("orelse");
        stmts(t->orelse);
        field("finalbody");
        stmts(t->finalbody);
        break;
    }
    case StmtKind::Assert:
        open("Assert");
        field("test");
        child(s->as<Assert>()->test);
        opt("msg", s->as<Assert>()->msg);
        break;
    case StmtKind::Import:
    case StmtKind::ImportFrom: {
        bool from = s->kind == StmtKind::ImportFrom;
        open(from ? "ImportFrom" : "Import");
        // `from . import x` names no module, so the field is missing and the level alone tells
        // that the import is relative.
        if (from) opt_name("module", s->as<ImportFrom>()->module);
        field("names");
        list(from ? s->as<ImportFrom>()->names : s->as<Import>()->names, [&](Alias* a) {
            open("alias");
            field("name");
            ident(a->name);
            opt_name("asname", a->asname);
            close_at(a->pos);
        });
        // The level is written after the names to keep Python's field order, and just for
        // ImportFrom.
        if (from) {
            field("level");
            number(s->as<ImportFrom>()->level);
        }
        break;
    }
    case StmtKind::Global:
        open("Global");
        field("names");
        names(s->as<Global>()->names);
        break;
    case StmtKind::Nonlocal:
        open("Nonlocal");
        field("names");
        names(s->as<Nonlocal>()->names);
        break;
    case StmtKind::Expr:
        open("Expr");
        field("value");
        child(s->as<ExprStmt>()->value);
        break;
    case StmtKind::Pass: open("Pass"); break;
    case StmtKind::Break: open("Break"); break;
    case StmtKind::Continue: open("Continue"); break;
    }
    // Reached by every case above through its break, with the node still open.
    close_at(s->pos);
}

// Built like stmt_inner: a case leaves its node open and the last line adds the position. Children
// go through child() or opt(), which leads back through expr() and its stack check.
void Dumper::expr_inner(const Expr* e) {
    switch (e->kind) {
    case ExprKind::BoolOp:
        open("BoolOp");
        field("op");
        out_ += e->as<BoolOp>()->op == BoolOpKind::And ? "And()" : "Or()";
        field("values");
        exprs(e->as<BoolOp>()->values);
        break;
    case ExprKind::NamedExpr:
        open("NamedExpr");
        field("target");
        child(e->as<NamedExpr>()->target);
        field("value");
        child(e->as<NamedExpr>()->value);
        break;
    case ExprKind::BinOp:
        open("BinOp");
        field("left");
        child(e->as<BinOp>()->left);
        field("op");
        out_ += operator_name(e->as<BinOp>()->op);
        out_ += "()";
        field("right");
        child(e->as<BinOp>()->right);
        break;
    case ExprKind::UnaryOp: {
        // Indexed by the enum value, so the order must match the operator's declaration. Unlike
        // the names from operator_name, these already include the brackets.
        static const char* const NAMES[] = {"Invert()", "Not()", "UAdd()", "USub()"};
        open("UnaryOp");
        field("op");
        out_ += NAMES[static_cast<int>(e->as<UnaryOp>()->op)];
        field("operand");
        child(e->as<UnaryOp>()->operand);
        break;
    }
    case ExprKind::Lambda:
        open("Lambda");
        field("args");
        arguments(e->as<Lambda>()->args);
        // arguments() opened and closed a node of its own, and the body field that follows must
        // start with a comma.
        first_ = false;
        field("body");
        child(e->as<Lambda>()->body);
        break;
    case ExprKind::IfExp:
        open("IfExp");
        field("test");
        child(e->as<IfExp>()->test);
        field("body");
        child(e->as<IfExp>()->body);
        field("orelse");
        child(e->as<IfExp>()->orelse);
        break;
    case ExprKind::Dict:
        open("Dict");
        field("keys");
        // Keys and values are parallel lists. For `{1: a, **b}` the keys end in None and the
        // values hold a and b.
        exprs(e->as<Dict>()->keys);
        field("values");
        exprs(e->as<Dict>()->values);
        break;
    case ExprKind::Set:
        open("Set");
        field("elts");
        exprs(e->as<Set>()->elts);
        break;
    case ExprKind::ListComp:
    case ExprKind::SetComp:
    case ExprKind::GeneratorExp: {
        // The three kinds are read through one type, so they must keep sharing its elt and
        // generators members. DictComp has a key and a value instead and gets its own case.
        auto* c = static_cast<const ListComp*>(e);
        open(e->kind == ExprKind::ListComp  ? "ListComp"
             : e->kind == ExprKind::SetComp ? "SetComp"
                                            : "GeneratorExp");
        field("elt");
        child(c->elt);
        field("generators");
        generators(c->generators);
        break;
    }
    case ExprKind::DictComp:
        open("DictComp");
        field("key");
        child(e->as<DictComp>()->key);
        field("value");
        child(e->as<DictComp>()->value);
        field("generators");
        generators(e->as<DictComp>()->generators);
        break;
    case ExprKind::Await:
        open("Await");
        field("value");
        child(e->as<Await>()->value);
        break;
    case ExprKind::Yield:
        open("Yield");
        opt("value", e->as<Yield>()->value);
        break;
    case ExprKind::YieldFrom:
        open("YieldFrom");
        field("value");
        child(e->as<YieldFrom>()->value);
        break;
    case ExprKind::Compare:
        open("Compare");
        field("left");
        child(e->as<Compare>()->left);
        field("ops");
        // `a < b < c` has one left side, ops [Lt(), Lt()] and comparators [b, c], so the two lists
        // have equal length.
        list(e->as<Compare>()->ops, [&](CmpOp op) {
            out_ += cmp_name(op);
            out_ += "()";
        });
        field("comparators");
        exprs(e->as<Compare>()->comparators);
        break;
    case ExprKind::Call:
        open("Call");
        field("func");
        child(e->as<Call>()->func);
        field("args");
        exprs(e->as<Call>()->args);
        field("keywords");
        keywords(e->as<Call>()->keywords);
        break;
    case ExprKind::FormattedValue: {
        auto* f = e->as<FormattedValue>();
        open("FormattedValue");
        field("value");
        child(f->value);
        field("conversion");
        number(f->conversion);
        opt("format_spec", f->format_spec);
        break;
    }
    case ExprKind::JoinedStr:
        open("JoinedStr");
        field("values");
        exprs(e->as<JoinedStr>()->values);
        break;
    case ExprKind::Constant: {
        auto* c = e->as<Constant>();
        open("Constant");
        field("value");
        constant(c);
        // The kind field appears for strings written with a u prefix and is left out otherwise.
        if (c->u_prefix) {
            field("kind");
            out_ += "'u'";
        }
        break;
    }
    case ExprKind::Attribute:
        open("Attribute");
        field("value");
        child(e->as<Attribute>()->value);
        field("attr");
        ident(e->as<Attribute>()->attr);
        field("ctx");
        out_ += ctx_name(e->as<Attribute>()->ctx);
        break;
    case ExprKind::Subscript:
        open("Subscript");
        field("value");
        child(e->as<Subscript>()->value);
        field("slice");
        child(e->as<Subscript>()->slice);
        field("ctx");
        out_ += ctx_name(e->as<Subscript>()->ctx);
        break;
    case ExprKind::Starred:
        open("Starred");
        field("value");
        child(e->as<Starred>()->value);
        field("ctx");
        out_ += ctx_name(e->as<Starred>()->ctx);
        break;
    case ExprKind::Name:
        open("Name");
        field("id");
        ident(e->as<Name>()->id);
        field("ctx");
        out_ += ctx_name(e->as<Name>()->ctx);
        break;
    case ExprKind::List:
    case ExprKind::Tuple: {
        bool is_list = e->kind == ExprKind::List;
        open(is_list ? "List" : "Tuple");
        field("elts");
        exprs(is_list ? e->as<List>()->elts : e->as<Tuple>()->elts);
        field("ctx");
        out_ += ctx_name(is_list ? e->as<List>()->ctx : e->as<Tuple>()->ctx);
        break;
    }
    case ExprKind::Slice:
        // Missing parts are left out, so `a[:]` gives a Slice that holds just its position.
        open("Slice");
        opt("lower", e->as<Slice>()->lower);
        opt("upper", e->as<Slice>()->upper);
        opt("step", e->as<Slice>()->step);
        break;
    }
    close_at(e->pos);
}

// Saves and restores `first_` itself, so callers use it without child(). It also grows the stack
// itself, since patterns nest through patterns() and MatchAs without passing through stmt() or
// expr().
void Dumper::pattern(const Pattern* p) {
    bool saved = first_;
    grow_deeper([&] {
        switch (p->kind) {
        case PatternKind::MatchValue:
            open("MatchValue");
            field("value");
            child(p->as<MatchValue>()->value);
            break;
        case PatternKind::MatchSingleton: {
            open("MatchSingleton");
            field("value");
            auto v = p->as<MatchSingleton>()->value;
            // A singleton pattern is None, True or False; the last is assumed when the other two
            // do not match.
            out_ += v == ConstantKind::None ? "None" : v == ConstantKind::True ? "True" : "False";
            break;
        }
        case PatternKind::MatchSequence:
            open("MatchSequence");
            field("patterns");
            patterns(p->as<MatchSequence>()->patterns);
            break;
        case PatternKind::MatchMapping:
            open("MatchMapping");
            field("keys");
            exprs(p->as<MatchMapping>()->keys);
            field("patterns");
            patterns(p->as<MatchMapping>()->patterns);
            opt_name("rest", p->as<MatchMapping>()->rest);
            break;
        case PatternKind::MatchClass:
            open("MatchClass");
            field("cls");
            child(p->as<MatchClass>()->cls);
            field("patterns");
            patterns(p->as<MatchClass>()->patterns);
            field("kwd_attrs");
            // Names and patterns for keyword parts are two parallel lists: Point(x=0) puts 'x'
            // here and the pattern for 0 in kwd_patterns.
            names(p->as<MatchClass>()->kwd_attrs);
            field("kwd_patterns");
            patterns(p->as<MatchClass>()->kwd_patterns);
            break;
        case PatternKind::MatchStar:
            open("MatchStar");
            // `*_` binds nothing, so the name is left out.
            opt_name("name", p->as<MatchStar>()->name);
            break;
        case PatternKind::MatchAs:
            open("MatchAs");
            // MatchAs covers three forms: `_` has neither pattern nor name, `x` has a name alone,
            // and `p as x` has both.
            if (p->as<MatchAs>()->pattern) {
                field("pattern");
                pattern(p->as<MatchAs>()->pattern);
                first_ = false;
            }
            opt_name("name", p->as<MatchAs>()->name);
            break;
        case PatternKind::MatchOr:
            open("MatchOr");
            field("patterns");
            patterns(p->as<MatchOr>()->patterns);
            break;
        }
        close_at(p->pos);
    });
    first_ = saved;
}

// The encoding named by a coding declaration on one of the first two lines, lowercased, or
// empty when there is none.
std::string declared_encoding(const std::string& bytes) {
    std::size_t line_start = 0;
    for (int line = 0; line < 2 && line_start < bytes.size(); ++line) {
        std::size_t line_end = bytes.find('\n', line_start);
        // The last line may lack a line end; it then runs to the end of the bytes.
        if (line_end == std::string::npos) line_end = bytes.size();
        std::string_view text(bytes.data() + line_start, line_end - line_start);
        std::size_t hash = text.find_first_not_of(" \t\f");
        if (hash != std::string_view::npos && text[hash] == '#') {
            std::size_t coding = text.find("coding", hash);
            // The search finds "coding" inside longer words too, so "fileencoding=" is accepted.
            // The bound makes sure there is a character after the word before it is compared.
            if (coding != std::string_view::npos && coding + 6 < text.size() &&
                (text[coding + 6] == ':' || text[coding + 6] == '=')) {
                // Six characters of "coding" and one for the separator. For "# -*- coding: latin-1
                // -*-" the blank is skipped and the name ends at the next blank, giving "latin-1".
                std::size_t at = coding + 7;
                while (at < text.size() && (text[at] == ' ' || text[at] == '\t')) ++at;
                std::string name;
                while (at < text.size() && (isalnum(static_cast<unsigned char>(text[at])) ||
                                            text[at] == '-' || text[at] == '_' || text[at] == '.'))
                    name.push_back(static_cast<char>(tolower(text[at++])));
                return name;
            }
        } else if (hash != std::string_view::npos) {
            // A line with code ends the search, so a declaration on the second line counts just
            // when the first is blank or a comment.
            return {};
        }
        line_start = line_end + 1;
    }
    return {};
}

// Source in another encoding than UTF-8 is converted first, as Python decodes a file before
// parsing it.
std::string decoded_source(std::string bytes) {
    std::string name = declared_encoding(bytes);
    // These names need no conversion: the bytes are UTF-8 already, or ASCII, which is part of it.
    // No declaration means UTF-8.
    if (name.empty() || name == "utf-8" || name == "utf8" || name.starts_with("utf-8-") ||
        name == "ascii")
        return bytes;
    if (name == "latin-1" || name.starts_with("iso-8859-1") || name == "iso8859-1" ||
        name == "latin1")
        name = "iso-8859-1";
    UErrorCode status = U_ZERO_ERROR;
    // Three bytes of output per input byte, plus a little spare so that the buffer is not empty
    // for empty input. If that were still too short, ICU would report an error and the branch
    // below would apply.
    std::string out(bytes.size() * 3 + 16, '\0');
    int32_t length =
        ucnv_convert("utf-8", name.c_str(), out.data(), static_cast<int32_t>(out.size()),
                     bytes.data(), static_cast<int32_t>(bytes.size()), &status);
    // A name ICU does not know, or a failed conversion, returns the source unconverted and leaves
    // the parser to judge it.
    if (U_FAILURE(status)) return bytes;
    // Cuts the oversized buffer down to what was written; without this the source would end in
    // zero bytes.
    out.resize(static_cast<std::size_t>(length));
    return out;
}

// Turns ids into text, because ids from two symbol tables cannot be compared with each other.
std::vector<std::string> texts(const std::vector<Symbol>& names, const SymbolTable& symbols) {
    std::vector<std::string> out;
    for (Symbol s : names) out.emplace_back(symbols.text(s));
    return out;
}

// True when `b`, the copy into `b_symbols` of `a`, is `a` with every name re-interned.
bool same_code(const value::FunctionCode& a, const SymbolTable& a_symbols,
               const value::FunctionCode& b, SymbolTable& b_symbols) {
    // Compares what does not depend on a symbol table. The equal size of `names` matters further
    // down: the lookup loop goes from `a` to `b`, and without it extra names in `b` would pass
    // unnoticed.
    if (a.qualname() != b.qualname() || a.kind != b.kind || a.local_count != b.local_count ||
        a.cell_count != b.cell_count || a.names.size() != b.names.size() ||
        a.param_cells != b.param_cells)
        return false;
    // These lists are compared in order, since a position in them is part of what has to match.
    for (auto [names_a, names_b] :
         {std::pair{&a.params, &b.params}, std::pair{&a.local_names, &b.local_names},
          std::pair{&a.cell_names, &b.cell_names}, std::pair{&a.free_names, &b.free_names}})
        if (texts(*names_a, a_symbols) != texts(*names_b, b_symbols)) return false;
    for (const auto& [name, ref] : a.names) {
        // The name is carried over as text and interned in the second table, which may add it
        // there; that is why `b_symbols` is not const. Kind and index must both agree for the name
        // to mean the same place.
        const eval::NameRef found = b.lookup(b_symbols.intern(a_symbols.text(name)));
        if (found.kind != ref.kind || found.index != ref.index) return false;
    }
    return true;
}

// Makes every body the copy still borrows its own, as the first calls of its functions do.
template <typename Node>
void own_bodies(const ast::Tree& tree, Node* node) {
    // Other node types have no statement kind to compare, so this block is compiled for statements
    // alone.
    if constexpr (std::is_same_v<Node, ast::Stmt>) {
        // The body must be made the copy's own before the children are visited. In the other order
        // the walk would go down into the borrowed body and miss functions nested in the new one.
        if (node->kind == ast::StmtKind::FunctionDef ||
            node->kind == ast::StmtKind::AsyncFunctionDef)
            eval::modules::library::own_body(tree, node->template as<ast::FunctionDef>());
    }
    ast::for_each_child(node, [&](auto* child) { own_bodies(tree, child); });
}

// The dump of the copy of the analysed module, or the error text.
void dump_copied(const std::string& source, SymbolTable& symbols, std::string& out) {
    // Runs the steps a copied module goes through: parse, analyse scopes, copy into a second
    // table, take over the bodies, compare the codes, then dump. A step that fails writes one "!!"
    // text in place of the dump and returns.
    auto parsed = parser::parse_module(source, symbols);
    if (!parsed) {
        out += "!! " + parsed.error().message;
        return;
    }
    eval::Module module;
    // The tree moves into the module, while the scopes stay in `parsed` and are passed on
    // separately.
    module.tree = std::move(parsed->tree);
    if (!eval::analyse_scopes(module, parsed->scopes, symbols)) {
        out += "!! analysis failed";
        return;
    }
    // Names of its own first, so that the copy's ids differ from the original's.
    SymbolTable other;
    for (std::string_view name : {"zeta", "eta", "theta", "self", "iota"}) other.intern(name);
    // Takes both tables: the names are read through the first and interned in the second.
    auto copy = eval::modules::library::copy_module(module, symbols, other);
    if (!copy) {
        out += "!! copy failed";
        return;
    }
    // A code is filled as the node it belongs to is copied: once every body is the copy's own.
    for (ast::Stmt* s : (*copy)->tree->body) own_bodies(*(*copy)->tree, s);
    // The codes of original and copy are matched by index, so the copy must keep their order.
    for (std::size_t i = 0; i < module.code_count; ++i) {
        if (!same_code(module.codes[i], symbols, (*copy)->codes[i], other)) {
            out += "!! codes differ";
            return;
        }
    }
    // The copy's ids belong to `other`; with the first table they would print as different names.
    Dumper(other, out).module(*(*copy)->tree);
}

bool read_file(const std::string& path, std::string& out) {
    // Binary mode keeps line ends as they are in the file, so the parser sees the real bytes and
    // columns are not shifted.
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    std::ostringstream buffer;
    buffer << in.rdbuf();
    out = buffer.str();
    return true;
}

} // namespace

int main(int argc, char** argv) {
    bool mangle = false, errors_only = false, copied = false;
    std::vector<std::string> paths;
    for (int i = 1; i < argc; ++i) {
        // Anything that is not a known option is taken as a path, including `--list` when no
        // argument follows it. Paths are dumped in the order given, with those from a list file
        // inserted where the option stands.
        std::string a = argv[i];
        if (a == "--mangle")
            mangle = true;
        else if (a == "--copied")
            copied = true;
        else if (a == "--errors")
            errors_only = true;
        else if (a == "--list" && i + 1 < argc) {
            std::ifstream list(argv[++i]);
            std::string line;
            while (std::getline(list, line))
                if (!line.empty()) paths.push_back(line);
        } else {
            paths.push_back(a);
        }
    }
    std::string out;
    for (const std::string& path : paths) {
        // Output is collected and written once it passes 1 MiB, so a long list of files does not
        // pile up in memory. The check is made between files, and the rest is written after the
        // loop.
        if (out.size() > (1 << 20)) {
            std::fwrite(out.data(), 1, out.size(), stdout);
            out.clear();
        }
        std::string bytes;
        // The header comes before any attempt to read, so a file that fails still has its own
        // entry and the reader can match results to paths.
        out += "== ";
        out += path;
        out += '\n';
        if (!read_file(path, bytes)) {
            // An unreadable file is reported in the output and the run goes on with the next one.
            out += "!! cannot read\n";
            continue;
        }
        std::string source = decoded_source(std::move(bytes));
        // A new table per file, so one file's names do not affect the ids of the next. It is
        // declared before the tree and outlives the Dumper that refers to it.
        SymbolTable symbols;
        // Tested first, so `--copied` wins over `--mangle` and `--errors` when they are combined.
        if (copied) {
            dump_copied(source, symbols, out);
            out += '\n';
            continue;
        }
        // `--errors` needs the full parse too: the plain syntax parse leaves out the compile
        // checks, and their errors would be reported as OK.
        auto tree = mangle || errors_only ? parser::parse(source, symbols)
                                          : parser::parse_syntax(source, symbols);
        if (!tree) {
            // One line per result: line ends inside the text (a multi-line string token)
            // are written as escapes.
            out += "!! ";
            for (char c : tree.error().message) {
                if (c == '\n')
                    out += "\\n";
                else if (c == '\r')
                    out += "\\r";
                else
                    out.push_back(c);
            }
            out += '\n';
        } else if (errors_only) {
            out += "OK\n";
        } else {
            // The first star opens the result, which was checked above, and the second reaches the
            // tree it points to.
            Dumper(symbols, out).module(**tree);
            out += '\n';
        }
    }
    std::fwrite(out.data(), 1, out.size(), stdout);
    // The exit code is 0 even when files failed; their outcome is in the "!!" lines.
    return 0;
}
