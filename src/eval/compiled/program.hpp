// The call-resumable form of a function body: the statements and expressions that lead to
// calls written out as a sequence of steps over registers, so that a call of one such body from
// another pushes the callee's activation on the frame stack and goes on in the same loop,
// rather than nesting the native frames of the nodes between the two. Deep recursion then takes
// the frame stack's slots and no native stack at all.
//
// Only the nodes on the way to a call of a name are steps of their own (a return, an
// expression statement, `name = value`, `if`, a conditional expression, a binary operator, the
// call); every other part of the body is one of its compiled nodes, run as the body would run
// it. Each step charges, checks and stamps as the node it stands for.
#pragma once

#include <cstdint>

#include "eval/compiled/nodes.hpp"

namespace quorvane::eval::compiled {

// Calls deeper than this run the program of a body that has one: below, the body's nodes
// nest as they run, which is faster while the native stack they take stays in the caches.
inline constexpr std::uint32_t FLAT_CALL_DEPTH = 100;

struct Op {
    enum Code : std::uint8_t {
        // A statement entered: its operation, then the generators that wait to be closed.
        Statement,
        // A compound statement entered: its operation, the nesting limit, one level entered.
        Compound,
        // A node with operands entered: its operation, the nesting limit, one level entered.
        Enter,
        // One level left: where a compound statement's blocks join.
        Leave,
        // regs[dst] = the value of node `e`.
        Eval,
        // To `target` unless the truth of node `e` holds.
        JumpUnless,
        Jump,
        // regs[dst] = regs[dst] `op` regs[dst + 1].
        Binary,
        // Call `call` entered: when it reaches a tool of the run, regs[dst] = its value as the
        // tree-walker makes it and on past its Call step at `target`; else entered as a node and
        // regs[dst] = its callee, node `e`.
        CallEnter,
        // regs[dst] = regs[dst] called with the `target` registers after it.
        Call,
        // CallEnter, then the call with the values of the `target` nodes `args`, evaluated
        // straight into the callee's slots when its call pushes an activation.
        CallNodes,
        // `name = regs[dst]` into local slot `target`, as assign_local stores it.
        Store,
        // regs[dst] dropped: an expression statement's value.
        Drop,
        // The call returns regs[dst].
        Return,
        // The body ends: the call returns None.
        End,
        // Statement `s` run as the body runs it; a return in it returns.
        Exec,
    };
    Code code;
    ast::Operator op = ast::Operator::Add;
    // The levels of the nodes that end with this step, left once it is done (a call's once its
    // value is in).
    std::uint8_t leaves = 0;
    std::uint16_t dst = 0;
    std::uint32_t target = 0; // a jump's step; a call's argument count; a store's slot
    const ENode* e = nullptr;
    const SNode* s = nullptr;
    const ENode* const* args = nullptr;
    const ast::Call* call = nullptr;
    // The statement whose failures the step's are, stamped with its line.
    const ast::Stmt* stmt = nullptr;
};

struct Program {
    const Op* ops = nullptr;
    std::uint32_t count = 0;
    std::uint32_t registers = 0;
};

// The program of the body `def`, compiled by `c` beside its block `body`; null for a body with
// no call of a name on the way of its steps, which its block runs as well.
const Program* compile_program(Compiler& c, const ast::FunctionDef* def, const Block& body);

// Runs program `p` of the function whose bound frame is `f`: the value its return gives.
Result<Value> run_program(Frame& f, const Program& p);

} // namespace quorvane::eval::compiled
