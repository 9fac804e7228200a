// What scope analysis learns about one function, lambda, comprehension or class body, once,
// when the module is analysed after parsing: every name's storage, the frame layout and the
// parameters. The syntax node keeps a pointer to its code in its `scope` field, and each Name
// node carries its resolved storage in its `slot` field, so running code never looks a name
// up by text.
#pragma once

#include <cstdint>
#include <expected>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "runtime/interpreter_error.hpp"
#include "runtime/symbol.hpp"

namespace quorvane::ast {
struct Tree;
struct Stmt;
struct Expr;
struct Arguments;
} // namespace quorvane::ast

namespace quorvane::parser {
struct ScopeTable;
}

namespace quorvane::value {
struct FunctionObject;
}

namespace quorvane::eval {

// Where a name lives, for the scope it is used in.
enum class NameKind : std::uint8_t {
    Global,  // a module variable (then builtins on reads)
    Local,   // a slot of the frame
    Cell,    // a cell of the frame, shared with inner functions
    Free,    // a cell of the closure
    Class,   // the class namespace being built (then module variables, then builtins)
    Blocked, // one of the names sandboxed code may never use
};

struct NameRef {
    NameKind kind = NameKind::Global;
    std::uint32_t index = 0;

    // The form kept in a Name node's `slot` (-1, the parser's default, reads as Global).
    std::int32_t encode() const { return static_cast<std::int32_t>(index << 3 | unsigned(kind)); }
    static NameRef decode(std::int32_t slot) {
        if (slot < 0) return {};
        return {static_cast<NameKind>(slot & 7), static_cast<std::uint32_t>(slot) >> 3};
    }
};

enum class CodeKind : std::uint8_t { Function, Lambda, Comprehension, Class };

// Where a closure cell comes from when the function object is made: a cell of the defining
// frame, or a cell of the defining function's own closure.
struct ClosureSource {
    bool from_closure = false;
    std::uint32_t index = 0;
};

} // namespace quorvane::eval

namespace quorvane::value {

// What every call reads comes first, within the first cache line.
struct FunctionCode {
    eval::CodeKind kind = eval::CodeKind::Function;
    // Only positional parameters, none in a cell, and no cells made by a call: a call binds its
    // arguments by position straight into the first slots.
    bool plain_positional = false;
    bool is_generator = false;
    // A comprehension with an await in it or in a comprehension inside it.
    bool awaits = false;
    bool has_vararg = false;
    bool has_kwarg = false;
    // The maker function of a library source: what it defines is named as the module's own,
    // without "maker.<locals>.". Set as the source is analysed, before any interpreter runs it.
    bool library_maker = false;
    std::uint32_t posonly_count = 0;
    std::uint32_t positional_count = 0; // positional-only included
    std::uint32_t kwonly_count = 0;
    std::uint32_t local_count = 0; // slots of the frame
    std::uint32_t cell_count = 0;  // cells made by each call
    // The code's place in its module's array, and of its state in a tree's (CodeState).
    std::uint32_t index = 0;
    // Parameters, in CPython's order: positional (positional-only first), keyword-only, then
    // *args and **kwargs. Parameter i lives in local slot i or, when captured, in a cell.
    std::vector<Symbol> params;
    const FunctionCode* outer = nullptr; // null at module level
    // The qualified name is built on demand from the scope's own name and the nearest
    // enclosing function, class or comprehension, so deep nesting costs memory linear in the
    // depth; a library source's codes keep theirs, made once per process (`qualified`).
    std::string name; // "inner", "method", "<lambda>", "<listcomp>"
    std::string qualified;
    // Parameters that live in cells: (parameter index, cell index).
    std::vector<std::pair<std::uint32_t, std::uint32_t>> param_cells;
    // Names of the slots, cells and closure cells, for messages.
    std::vector<Symbol> local_names;
    std::vector<Symbol> cell_names;
    std::vector<Symbol> free_names;
    // For each closure cell, where the defining frame holds it.
    std::vector<eval::ClosureSource> closure_sources;
    // Every name bound or used in the scope with its storage, sorted by symbol id, for
    // bindings that are not Name nodes (def and class names, except-as, imports).
    std::vector<std::pair<Symbol, eval::NameRef>> names;
    // Whether a slot of the script's code is named as one of the tools of the run `tools_run`
    // (a run's serial number): asked once per run, not at each store.
    mutable std::uint64_t tools_run = 0;
    mutable bool slot_names_tool = false;

    // A function's in_place_arity: its positional parameters for plain positional ones in a
    // function that is neither a generator nor async, else -1.
    std::int32_t in_place_arity(bool is_async) const {
        if (!plain_positional || is_generator || is_async) return -1;
        return static_cast<std::int32_t>(positional_count);
    }

    eval::NameRef lookup(Symbol name) const;
    std::string qualname() const; // "outer.<locals>.inner", "C.method", "<lambda>"
};

// What an interpreter makes of a code as it runs it, kept apart from the code, which stays
// read-only once analysed: a library source's codes serve every interpreter's copy of its tree.
// Each tree keeps the states of its module's codes, by their index (eval::code_state).
struct CodeState {
    // The compiled form the code runs in, made once: a generator function's resumable body, a
    // generator expression's compiled clauses, a comprehension's node where the tree-walker
    // reaches it; null when it has none.
    std::shared_ptr<const void> generator_form;
    bool generator_form_known = false;
    // The name its generators carry, shared by those made while the function's stays the same,
    // and the code's text it was made from while the function's name was that text, borrowed.
    std::shared_ptr<const std::string> generator_name;
    const std::string* generator_name_text = nullptr;
    // The code's qualified name, made at the first function of a code that keeps none of its
    // own, and borrowed by every later one (each keeps the tree, and so this, alive).
    std::string qualified;
};

} // namespace quorvane::value

namespace quorvane::eval {

using value::CodeState;
using value::FunctionCode;

// The analysed form of a parsed module: the tree and the code of every scope in it. Function
// objects keep it alive through aliasing pointers to the tree and to their code.
struct Module {
    std::shared_ptr<ast::Tree> tree;
    // One array: the codes of a module's functions lie together. A library copy shares its
    // source's, read-only.
    std::shared_ptr<FunctionCode[]> codes;
    std::size_t code_count = 0;
    // What the analysis counted against the memory limit while it ran.
    std::uint64_t layout_bytes = 0;
};

// Lays out every scope of the module from its symbol table: fills the `scope` field of each
// definition, lambda, comprehension and class node and the `slot` of each Name node. Fails
// when the layout would pass the memory limit.
std::expected<void, error::InterpreterError>
analyse_scopes(Module& module, const parser::ScopeTable& scopes, const SymbolTable& symbols);

// The state of `code`, a code of the module of `tree`, in that tree: made at the first ask.
CodeState& code_state(const ast::Tree& tree, const FunctionCode& code);

// The qualified name of `code` in `tree`: the code's own text, or one made once for the tree;
// null for a name longer than KEPT_QUALNAME, which each of its users makes and holds itself.
// A name grows with the nesting of its code, so a tree keeping every one of a deep nest would
// hold their lengths' sum, the square of the depth, where the account does not see it.
inline constexpr std::size_t KEPT_QUALNAME = 512;
const std::string* code_qualname(const ast::Tree& tree, const FunctionCode& code);

// The text of the definition of the function `fn`, which a state snapshot stores and parses
// again: the text a restored function was given, else the part of the source of its tree that
// its def or lambda spans; empty when it has neither.
std::string_view definition_text(const value::FunctionObject& fn);

// Fails when `bytes` more would pass the memory limit of the thread's current heap.
std::expected<void, error::InterpreterError> check_layout_memory(std::uint64_t bytes);

} // namespace quorvane::eval
