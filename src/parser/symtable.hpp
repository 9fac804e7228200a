// The symbol table: one pass over a parsed module that applies CPython's declaration rules
// (`global` and `nonlocal`, assignment expressions in comprehensions) and records, for the
// module and every function, lambda, comprehension and class body, each name the scope binds
// or uses with what it does with it. Free names are then resolved in the enclosing functions:
// the scope that binds one marks it captured and every scope in between hands it on. The
// evaluator lays its frames out from the result (eval/scope.cpp).
//
// The pass runs before private-name rewriting, so its messages can name a declaration as
// written, but it records every name as the rewriting will leave it (`_A__x` for `__x` inside
// class A), which is how the rewritten tree and CPython's resolution messages name it.
#pragma once

#include <cstdint>
#include <deque>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "parser/ast.hpp"

namespace quorvane::parser {

enum class ScopeKind : std::uint8_t { Module, Function, Lambda, Comprehension, Class };

// What a scope does with a name: a set of these flags.
namespace binding {
enum : std::uint16_t {
    BOUND = 1, // assigned, imported, defined or a parameter
    USED = 2,
    GLOBAL = 4,
    NONLOCAL = 8,
    PARAM = 16,
    CAPTURED = 32,   // read by an inner scope as a free variable
    PASSED = 64,     // a free variable, or one an inner scope reads through this one
    ITERATION = 128, // a comprehension's iteration variable
    ASSIGNED = 256,  // bound other than by an import, which `global` may still follow
    ANNOTATED = 512, // the target of an annotated assignment
};
}

struct Scope {
    ScopeKind kind = ScopeKind::Module;
    std::uint32_t index = 0; // its place in ScopeTable::scopes
    Scope* parent = nullptr; // null for the module
    // The scope's own name: `name` for a definition or class, else `label` ("<lambda>").
    Symbol name;
    std::string_view label;
    void** code_slot = nullptr; // the node's `scope` field, which the evaluator fills
    const ast::Arguments* args = nullptr;
    std::vector<Symbol> params; // positional (positional-only first), keyword-only, *, **
    bool is_generator = false;
    bool awaits = false; // a comprehension with an await inside: it suspends the coroutine
    std::unordered_map<std::uint32_t, std::uint16_t> flags;
    std::vector<Symbol> order; // first-seen order, for a stable frame layout
    std::vector<ast::Name*> name_nodes;
    // The class whose private names this scope rewrites; empty outside one.
    std::string_view private_class;
    // Names no function scope above this one binds, found by walks that passed through it: a
    // later walk for one of them stops here, so each scope is walked once per distinct name.
    std::unordered_set<std::uint32_t> unbound_above;

    bool is_class() const { return kind == ScopeKind::Class; }
    bool is_comprehension() const { return kind == ScopeKind::Comprehension; }
    std::uint16_t& flag(Symbol s) {
        auto [it, inserted] = flags.try_emplace(s.id, 0);
        if (inserted) order.push_back(s);
        return it->second;
    }
    std::uint16_t get(Symbol s) const {
        auto it = flags.find(s.id);
        return it == flags.end() ? 0 : it->second;
    }
};

struct ScopeTable {
    // The module's scope first, then the others in the depth-first order they open in, so each
    // comes after the scope enclosing it.
    std::deque<Scope> scopes;
    // Entries of all `unbound_above` sets, which the evaluator counts against the memory limit.
    std::uint64_t unbound_entries = 0;
};

struct StackRefusal;

// Builds the table of `tree` into `table`; returns the text of the first SyntaxError the
// declarations raise, or empty (also when a stack segment the walk needed was refused: that is
// noted in `refusal`), with the place of that error in `where`. Rewritten names are interned
// in `symbols`.
std::string build_scope_table(const ast::Tree& tree, SymbolTable& symbols, ScopeTable& table,
                              StackRefusal& refusal, ast::Pos& where);

} // namespace quorvane::parser
