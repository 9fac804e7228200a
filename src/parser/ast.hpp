// The syntax tree of a module, shaped like Python's `ast` module (3.12 grammar). Nodes are
// plain structs with a kind tag; a node of kind K is the struct K derived from its category
// (`Stmt`, `Expr`, `Pattern`, ...), reached with `as<K>()`. Children are pointers and arena
// spans; every node of one parse lives in the arena of its `Tree`.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "parser/arena.hpp"
#include "runtime/symbol.hpp"

namespace quorvane::value {
struct CodeState;
}

namespace quorvane::ast {

// Source range: 1-based lines, columns as UTF-8 byte offsets within the line (as CPython's
// `col_offset`), and byte offsets into the source text.
struct Pos {
    std::uint32_t lineno = 0;
    std::uint32_t col_offset = 0;
    std::uint32_t end_lineno = 0;
    std::uint32_t end_col_offset = 0;
    std::uint32_t offset = 0;
    std::uint32_t end_offset = 0;
};

enum class ExprContext : std::uint8_t { Load, Store, Del };
enum class BoolOpKind : std::uint8_t { And, Or };
enum class Operator : std::uint8_t {
    Add,
    Sub,
    Mult,
    MatMult,
    Div,
    Mod,
    Pow,
    LShift,
    RShift,
    BitOr,
    BitXor,
    BitAnd,
    FloorDiv
};
enum class UnaryOpKind : std::uint8_t { Invert, Not, UAdd, USub };
enum class CmpOp : std::uint8_t { Eq, NotEq, Lt, LtE, Gt, GtE, Is, IsNot, In, NotIn };

struct Stmt;
struct Expr;
struct Pattern;

// ---- expressions ----

enum class ExprKind : std::uint8_t {
    BoolOp,
    NamedExpr,
    BinOp,
    UnaryOp,
    Lambda,
    IfExp,
    Dict,
    Set,
    ListComp,
    SetComp,
    DictComp,
    GeneratorExp,
    Await,
    Yield,
    YieldFrom,
    Compare,
    Call,
    FormattedValue,
    JoinedStr,
    Constant,
    Attribute,
    Subscript,
    Starred,
    Name,
    List,
    Tuple,
    Slice
};

// What the evaluator keeps for a node it computes once: a literal's object or a constant
// expression CPython folds. `value` points at a value the tree owns (in `node_values`); `ops`
// and `depth` are the operations evaluating the node charges and the nesting levels below it.
struct FoldCache {
    enum State : std::uint8_t { Untried, Folded, Never };
    mutable const void* value = nullptr;
    mutable std::uint32_t ops = 0;
    mutable std::uint16_t depth = 0;
    mutable State state = Untried;
};

struct Expr {
    ExprKind kind;
    // No run writes this node or any below it, so a copy of a shared tree may keep it
    // (eval/module_copy.cpp).
    bool unwritten = false;
    Pos pos;

    template <typename T>
    T* as() {
        return static_cast<T*>(this);
    }
    template <typename T>
    const T* as() const {
        return static_cast<const T*>(this);
    }
};

template <ExprKind K>
struct ExprOf : Expr {
    static constexpr ExprKind KIND = K;
};

struct Arg {
    Pos pos;
    Symbol arg;
    Expr* annotation = nullptr;
};

struct Arguments {
    Span<Arg*> posonlyargs;
    Span<Arg*> args;
    Arg* vararg = nullptr;
    Span<Arg*> kwonlyargs;
    Span<Expr*> kw_defaults; // one per keyword-only parameter, null where it has none
    Arg* kwarg = nullptr;
    Span<Expr*> defaults; // for the last positional parameters
};

struct Keyword {
    Pos pos;
    Symbol arg;          // meaningful only when has_arg
    bool has_arg = true; // false for `**mapping`
    Expr* value = nullptr;
};

struct Comprehension {
    Expr* target;
    Expr* iter;
    Span<Expr*> ifs;
    bool is_async = false;
};

struct BoolOp : ExprOf<ExprKind::BoolOp> {
    BoolOpKind op;
    Span<Expr*> values;
};
struct NamedExpr : ExprOf<ExprKind::NamedExpr> {
    Expr* target;
    Expr* value;
};
struct BinOp : ExprOf<ExprKind::BinOp> {
    Expr* left;
    Operator op;
    Expr* right;
    FoldCache fold;
};
struct UnaryOp : ExprOf<ExprKind::UnaryOp> {
    UnaryOpKind op;
    Expr* operand;
    FoldCache fold;
};
struct Lambda : ExprOf<ExprKind::Lambda> {
    // No run writes the parameters or their defaults and their names are the shared table's,
    // so a copy of a shared tree keeps them (eval/module_copy.cpp).
    bool args_kept = false;
    Arguments* args;
    Expr* body;
    void* scope = nullptr;                  // filled by scope analysis
    mutable const void* compiled = nullptr; // the body's compiled form, made at the first call
};
struct IfExp : ExprOf<ExprKind::IfExp> {
    Expr* test;
    Expr* body;
    Expr* orelse;
};
struct Dict : ExprOf<ExprKind::Dict> {
    Span<Expr*> keys; // null for a `**mapping` entry
    Span<Expr*> values;
};
struct Set : ExprOf<ExprKind::Set> {
    Span<Expr*> elts;
};
struct ListComp : ExprOf<ExprKind::ListComp> {
    Expr* elt;
    Span<Comprehension*> generators;
    void* scope = nullptr;
};
struct SetComp : ExprOf<ExprKind::SetComp> {
    Expr* elt;
    Span<Comprehension*> generators;
    void* scope = nullptr;
};
struct DictComp : ExprOf<ExprKind::DictComp> {
    Expr* key;
    Expr* value;
    Span<Comprehension*> generators;
    void* scope = nullptr;
};
struct GeneratorExp : ExprOf<ExprKind::GeneratorExp> {
    Expr* elt;
    Span<Comprehension*> generators;
    void* scope = nullptr;
};
struct Await : ExprOf<ExprKind::Await> {
    Expr* value;
};
struct Yield : ExprOf<ExprKind::Yield> {
    Expr* value; // may be null
};
struct YieldFrom : ExprOf<ExprKind::YieldFrom> {
    Expr* value;
};
struct Compare : ExprOf<ExprKind::Compare> {
    Expr* left;
    Span<CmpOp> ops;
    Span<Expr*> comparators;
};
struct Call : ExprOf<ExprKind::Call> {
    Expr* func;
    Span<Expr*> args;
    Span<Keyword*> keywords;
    mutable std::uint8_t shape = 0; // what the evaluator decides about the call once
};
// Conversion is -1 (none) or the character code of `s`, `r` or `a`, as in Python's ast.
struct FormattedValue : ExprOf<ExprKind::FormattedValue> {
    Expr* value;
    std::int32_t conversion = -1;
    Expr* format_spec = nullptr; // a JoinedStr or null
};
struct JoinedStr : ExprOf<ExprKind::JoinedStr> {
    Span<Expr*> values; // Constant (str) and FormattedValue nodes
};

enum class ConstantKind : std::uint8_t {
    None,
    True,
    False,
    Ellipsis,
    Int,
    BigInt,
    Float,
    Complex,
    Str,
    Bytes
};

// A literal, kept without the value model: ints that fit 64 bits inline, larger ones as their
// decimal digits; `Complex` is the imaginary part of an imaginary literal; str contents are
// UTF-8 (lone surrogates in their 3-byte generalized form); bytes as written out.
struct Constant : ExprOf<ExprKind::Constant> {
    ConstantKind value_kind;
    bool u_prefix = false; // the `u` kind marker of a string written u"..."
    std::int64_t int_value = 0;
    double float_value = 0;
    std::string_view text; // Str and Bytes contents, BigInt digits
    FoldCache fold;        // the built object of a Str, Bytes, BigInt or Complex literal
};
// What an attribute site found on instances of the last few user classes it met, so that the
// next access on an instance of one of them skips the lookups along the MRO. Filled and read by
// eval/attribute_cache.cpp.
struct AttributeCache {
    struct Way {
        std::uint64_t cls = 0;       // the version of the class; 0 for an empty way
        const void* entry = nullptr; // the class's entry of the name (a Value), or null
        // Where the instance's own map held the name last, in bytes from the map's first entry.
        std::uint32_t offset = 0;
        std::uint8_t read = 0;
        std::uint8_t write = 0;
        // The length of the name's text plus one, once a store measured it; 0 before (or for a
        // name too long to keep here).
        std::uint8_t name_size = 0;
        // For a call of a method of the builtin value an instance extends: the kind of that
        // value, whose method `entry` holds.
        std::uint8_t body_kind = 0;
    };
    static constexpr std::uint8_t WAYS = 4;
    Way ways[WAYS];
    std::uint8_t next = 0; // the way the next class met takes
};

struct Attribute : ExprOf<ExprKind::Attribute> {
    Expr* value;
    Symbol attr;
    ExprContext ctx;
    mutable AttributeCache cache;
};
struct Subscript : ExprOf<ExprKind::Subscript> {
    Expr* value;
    Expr* slice;
    ExprContext ctx;
};
struct Starred : ExprOf<ExprKind::Starred> {
    Expr* value;
    ExprContext ctx;
};
struct Name : ExprOf<ExprKind::Name> {
    Symbol id;
    ExprContext ctx;
    std::int32_t slot = -1; // filled by scope analysis
};
struct List : ExprOf<ExprKind::List> {
    Span<Expr*> elts;
    ExprContext ctx;
};
struct Tuple : ExprOf<ExprKind::Tuple> {
    Span<Expr*> elts;
    ExprContext ctx;
    FoldCache fold;
};
struct Slice : ExprOf<ExprKind::Slice> {
    Expr* lower;
    Expr* upper;
    Expr* step;
};

// ---- patterns ----

enum class PatternKind : std::uint8_t {
    MatchValue,
    MatchSingleton,
    MatchSequence,
    MatchMapping,
    MatchClass,
    MatchStar,
    MatchAs,
    MatchOr
};

struct Pattern {
    PatternKind kind;
    Pos pos;

    template <typename T>
    T* as() {
        return static_cast<T*>(this);
    }
    template <typename T>
    const T* as() const {
        return static_cast<const T*>(this);
    }
};

template <PatternKind K>
struct PatternOf : Pattern {
    static constexpr PatternKind KIND = K;
};

// An optional identifier of a pattern (capture, rest or star name).
struct OptName {
    Symbol name;
    bool present = false;
};

struct MatchValue : PatternOf<PatternKind::MatchValue> {
    Expr* value;
};
struct MatchSingleton : PatternOf<PatternKind::MatchSingleton> {
    ConstantKind value; // None, True or False
};
struct MatchSequence : PatternOf<PatternKind::MatchSequence> {
    Span<Pattern*> patterns;
};
struct MatchMapping : PatternOf<PatternKind::MatchMapping> {
    Span<Expr*> keys;
    Span<Pattern*> patterns;
    OptName rest;
};
struct MatchClass : PatternOf<PatternKind::MatchClass> {
    Expr* cls;
    Span<Pattern*> patterns;
    Span<Symbol> kwd_attrs;
    Span<Pattern*> kwd_patterns;
};
struct MatchStar : PatternOf<PatternKind::MatchStar> {
    OptName name; // absent for `*_`
};
struct MatchAs : PatternOf<PatternKind::MatchAs> {
    Pattern* pattern; // null for a bare capture or `_`
    OptName name;     // absent for `_`
};
struct MatchOr : PatternOf<PatternKind::MatchOr> {
    Span<Pattern*> patterns;
};

// ---- statements ----

enum class StmtKind : std::uint8_t {
    FunctionDef,
    AsyncFunctionDef,
    ClassDef,
    Return,
    Delete,
    Assign,
    AugAssign,
    AnnAssign,
    For,
    AsyncFor,
    While,
    If,
    With,
    AsyncWith,
    Match,
    Raise,
    Try,
    TryStar,
    Assert,
    Import,
    ImportFrom,
    Global,
    Nonlocal,
    Expr,
    Pass,
    Break,
    Continue
};

struct Stmt {
    StmtKind kind;
    bool unwritten = false; // as Expr's
    Pos pos;

    template <typename T>
    T* as() {
        return static_cast<T*>(this);
    }
    template <typename T>
    const T* as() const {
        return static_cast<const T*>(this);
    }
};

template <StmtKind K>
struct StmtOf : Stmt {
    static constexpr StmtKind KIND = K;
};

struct ExceptHandler {
    Pos pos;
    Expr* type = nullptr;
    OptName name;
    Span<Stmt*> body;
};

struct Alias {
    Pos pos;
    Symbol name; // a dotted module path is one symbol ("os.path"); `*` for a star import
    OptName asname;
    // The name the import binds: the asname, else the first component of the module path
    // (`import os.path` binds `os`) or the imported name; `*` for a star import.
    Symbol bound;
};

struct WithItem {
    Expr* context_expr;
    Expr* optional_vars = nullptr;
};

struct MatchCase {
    Pattern* pattern;
    Expr* guard = nullptr;
    Span<Stmt*> body;
};

// `name` is the name the definition binds (after private-name rewriting); `written_name` is
// the name as written, which `__name__` reports.
struct FunctionDef : StmtOf<StmtKind::FunctionDef> {
    Symbol name;
    Symbol written_name;
    Arguments* args;
    Span<Stmt*> body;
    Span<Expr*> decorator_list;
    Expr* returns = nullptr;
    void* scope = nullptr;
    mutable const void* compiled = nullptr; // the body's compiled form, made at the first call
    // The body is still the shared library tree's, read-only, until eval/module_copy.cpp copies
    // it for this tree at its first need.
    mutable bool borrowed_body = false;
    // The calls of a library copy's function run on the tree-walker (eval/compiled/body.hpp).
    mutable std::uint8_t walked_calls = 0;
    bool args_kept = false; // as Lambda's
};
// Same layout as FunctionDef; only the kind differs.
struct AsyncFunctionDef : FunctionDef {};

struct ClassDef : StmtOf<StmtKind::ClassDef> {
    Symbol name;
    Symbol written_name;
    Span<Expr*> bases;
    Span<Keyword*> keywords;
    Span<Stmt*> body;
    Span<Expr*> decorator_list;
    void* scope = nullptr;
};
struct Return : StmtOf<StmtKind::Return> {
    Expr* value = nullptr;
};
struct Delete : StmtOf<StmtKind::Delete> {
    Span<Expr*> targets;
};
struct Assign : StmtOf<StmtKind::Assign> {
    Span<Expr*> targets;
    Expr* value;
};
struct AugAssign : StmtOf<StmtKind::AugAssign> {
    Expr* target;
    Operator op;
    Expr* value;
};
struct AnnAssign : StmtOf<StmtKind::AnnAssign> {
    Expr* target;
    Expr* annotation;
    Expr* value = nullptr;
    bool simple = false; // a plain name, not in parentheses
};
struct For : StmtOf<StmtKind::For> {
    Expr* target;
    Expr* iter;
    Span<Stmt*> body;
    Span<Stmt*> orelse;
    mutable const void* compiled = nullptr; // the loop's compiled form, made at its first run
};
struct AsyncFor : For {};
struct While : StmtOf<StmtKind::While> {
    Expr* test;
    Span<Stmt*> body;
    Span<Stmt*> orelse;
    mutable const void* compiled = nullptr; // the loop's compiled form, made at its first run
};
struct If : StmtOf<StmtKind::If> {
    Expr* test;
    Span<Stmt*> body;
    Span<Stmt*> orelse;
};
struct With : StmtOf<StmtKind::With> {
    Span<WithItem*> items;
    Span<Stmt*> body;
};
struct AsyncWith : With {};
struct Match : StmtOf<StmtKind::Match> {
    Expr* subject;
    Span<MatchCase*> cases;
};
struct Raise : StmtOf<StmtKind::Raise> {
    Expr* exc = nullptr;
    Expr* cause = nullptr;
};
struct Try : StmtOf<StmtKind::Try> {
    Span<Stmt*> body;
    Span<ExceptHandler*> handlers;
    Span<Stmt*> orelse;
    Span<Stmt*> finalbody;
};
struct TryStar : Try {};
struct Assert : StmtOf<StmtKind::Assert> {
    Expr* test;
    Expr* msg = nullptr;
};
struct Import : StmtOf<StmtKind::Import> {
    Span<Alias*> names;
};
struct ImportFrom : StmtOf<StmtKind::ImportFrom> {
    OptName module;
    Span<Alias*> names;
    std::uint32_t level = 0;
};
struct Global : StmtOf<StmtKind::Global> {
    Span<Symbol> names;
};
struct Nonlocal : StmtOf<StmtKind::Nonlocal> {
    Span<Symbol> names;
};
struct ExprStmt : StmtOf<StmtKind::Expr> {
    Expr* value;
};
struct Pass : StmtOf<StmtKind::Pass> {};
struct Break : StmtOf<StmtKind::Break> {};
struct Continue : StmtOf<StmtKind::Continue> {};

// One parsed module: its statements and the arena that holds every node.
struct Tree {
    Arena arena;
    Span<Stmt*> body;
    // The text the tree was parsed from, when kept: definitions cut their source out of it.
    std::string source;
    // `from __future__ import annotations`: annotations are kept as their text, unevaluated.
    bool future_annotations = false;
    // The values the evaluator computed once for nodes of this tree (see FoldCache), released
    // before the nodes.
    mutable std::shared_ptr<void> node_values;
    // The compiled form of the function bodies of this tree (eval/compiled), made as they are
    // first called.
    mutable std::shared_ptr<void> compiled;
    // For a tree charged to an interpreter's account while its functions live: the bytes of
    // its compiled form charged so far, shared with the interpreter, which credits them with
    // the tree.
    mutable std::shared_ptr<std::uint64_t> compiled_charge;
    // For a copy of a library tree, what copies the function bodies it still borrows
    // (eval/module_copy.cpp).
    std::shared_ptr<void> body_copier;
    // The states of the module's codes as this tree runs them, by code index, made at the
    // first ask (eval::code_state); `code_count` of them.
    mutable std::shared_ptr<value::CodeState[]> code_states;
    std::uint32_t code_count = 0;
};

} // namespace quorvane::ast
