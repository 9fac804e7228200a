// The names of a run's tools, as compiled nodes ask about them. A store into a tool's name is
// refused and a call of one reaches the tool, both on the general paths; a node takes those
// paths only for a name that is a tool, so a run with tools runs every other name as fast as a
// run without.
#pragma once

#include <cstdint>

#include "eval/code.hpp"
#include "eval/eval.hpp"
#include "runtime/state.hpp"

namespace quorvane::eval::compiled {

// Whether local slot `slot` of `f` is named as one of the run's tools; a slot whose name is
// not at hand counts as one.
inline bool slot_is_tool(const Frame& f, std::uint32_t slot) {
    const FunctionCode* code = f.code;
    if (!code || slot >= code->local_names.size()) [[unlikely]]
        return true;
    return f.state->names_tool(code->local_names[slot]);
}

// Whether any slot of `f`'s code is named as a tool of the run, found once per run and code.
// Library code binds its own names whatever the tools are called, and is shared by the threads'
// interpreters: its slots are never asked.
[[gnu::noinline]] inline bool code_names_tool(const Frame& f) {
    const FunctionCode* code = f.code;
    if (!code) return true;
    const state::InterpreterState& s = *f.state;
    bool named = false;
    for (const Symbol name : code->local_names) named = named || s.names_tool(name);
    code->slot_names_tool = named;
    code->tools_run = s.tools_run;
    return named;
}

[[gnu::always_inline]] inline bool may_name_tool(const Frame& f) {
    const state::InterpreterState& s = *f.state;
    if (!s.run_has_tools || f.globals) [[likely]]
        return s.general_paths;
    if (f.code && f.code->tools_run == s.tools_run) [[likely]]
        return f.code->slot_names_tool;
    return code_names_tool(f);
}

// Whether a store into any of the `count` local slots must take the general path.
inline bool slots_name_tool(const Frame& f, const std::uint32_t* slots, std::uint32_t count) {
    if (!may_name_tool(f)) [[likely]]
        return false;
    if (f.state->general_paths) return true;
    for (std::uint32_t i = 0; i < count; ++i)
        if (slot_is_tool(f, slots[i])) return true;
    return false;
}

inline bool slot_names_tool(const Frame& f, std::uint32_t slot) {
    return may_name_tool(f) && (f.state->general_paths || slot_is_tool(f, slot));
}

// The same for module variables.
inline bool symbols_name_tool(const state::InterpreterState& s, const Symbol* names,
                              std::uint32_t count) {
    if (!s.run_has_tools) [[likely]]
        return s.general_paths;
    for (std::uint32_t i = 0; i < count; ++i)
        if (s.names_tool(names[i])) return true;
    return false;
}

// Whether a call of the name `name` reaches one of the run's tools (or takes the tree-walker's
// call, for the tests' reference).
inline bool calls_tool(const state::InterpreterState& s, Symbol name) {
    return s.general_paths ||
           (s.run_has_tools && (s.tool_bits(name) & state::InterpreterState::TOOL_DISPATCHED));
}

// Whether call `c` is of a name that reaches one of the run's tools.
inline bool calls_tool(const state::InterpreterState& s, const ast::Call* c) {
    if (c->func->kind != ast::ExprKind::Name) return s.general_paths;
    return calls_tool(s, c->func->as<ast::Name>()->id);
}

// Whether a store into the name `name` takes the general path: a tool's name (or any, for the
// tests' reference).
inline bool stores_generally(const state::InterpreterState& s, Symbol name) {
    return s.general_paths || s.names_tool(name);
}

// Whether a target (`a`, `(a, b), *c`, `x.y`, `x[k]`) binds a tool's name; attributes and items
// bind no name.
inline bool target_names_tool(const state::InterpreterState& s, const ast::Expr* target) {
    if (!s.run_has_tools) [[likely]]
        return s.general_paths;
    switch (target->kind) {
    case ast::ExprKind::Name: return s.names_tool(target->as<ast::Name>()->id);
    case ast::ExprKind::Starred: return target_names_tool(s, target->as<ast::Starred>()->value);
    case ast::ExprKind::Tuple:
    case ast::ExprKind::List: {
        const auto elts = target->kind == ast::ExprKind::Tuple ? target->as<ast::Tuple>()->elts
                                                               : target->as<ast::List>()->elts;
        for (const ast::Expr* e : elts)
            if (target_names_tool(s, e)) return true;
        return false;
    }
    case ast::ExprKind::Attribute:
    case ast::ExprKind::Subscript: return false;
    default: return true;
    }
}

inline bool assign_names_tool(const state::InterpreterState& s, const ast::Assign* a) {
    for (const ast::Expr* t : a->targets)
        if (target_names_tool(s, t)) return true;
    return false;
}

} // namespace quorvane::eval::compiled
