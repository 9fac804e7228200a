// The compiled body of a plain function run in its bound slots, for the call paths that inline
// it: finding the compiled statements (compiling them at the first call), the frame, the
// statements run until a return.
#pragma once

#include "eval/compiled/body.hpp"
#include "eval/compiled/nodes.hpp"
#include "eval/compiled/program.hpp"

namespace quorvane::eval::compiled {

// Compiles the body of `def` at its first call, for a frame of one of its functions.
[[gnu::noinline]] const Block& compile_body(const Frame& f, const ast::FunctionDef* def);

// A library function's first calls run its body on the tree-walker: most run once or a few
// times per interpreter (makers, set-up, the loop of one asyncio.run), where compiling costs
// more than the runs it serves; a later call compiles it. True for such an early call of `def`
// in `f`, not a generator's, whose body is then the tree's own.
[[gnu::noinline]] bool walks_early_call(const Frame& f, const ast::FunctionDef* def);
// The compiled expression of a lambda's body, compiled now when it is the first call.
[[gnu::noinline]] const ENode& lambda_body(const Frame& f, const ast::Lambda* lambda);
// Runs the statements of the body of `def` on the tree-walker: the value a return gives, None
// when the body ends without one.
[[gnu::noinline]] Result<Value> walk_body(Frame& f, const ast::FunctionDef* def);

// The compiled body of `def`, compiled now when it is the first call.
[[gnu::always_inline]] inline const Block& body_of(const Frame& f, const ast::FunctionDef* def) {
    if (def->compiled) [[likely]]
        return *static_cast<const Block*>(def->compiled);
    return compile_body(f, def);
}

// The statements of a function's body in `f` (one at least, as the grammar has it): a return
// among them gives its value as the result at once, written once. Each statement is tested
// for a return before it runs, once; a body whose first statement returns makes no value for
// the others to give theirs in.
[[gnu::always_inline]] inline Result<Value> run_statements(Frame& f, const Block& body) {
    const SNode* s = body.stmts[0];
    if (s->run == return_value) return returned(f, *s);
    Value ret;
    for (std::uint32_t i = 1;; ++i) {
        Step flow = s->run(f, *s, ret);
        if (!flow) [[unlikely]]
            return fail(std::move(flow).error());
        // break and continue never leave a function body: the parser refuses them there.
        if (*flow == Flow::Return) return ret;
        if (i == body.size) return Value();
        s = body.stmts[i];
        if (s->run == return_value) return returned(f, *s);
    }
}

// A call of `fn` in `frame` before its body is kept in the function: the body compiled (or a
// library function's early call walked), kept there once compiled, and run.
[[gnu::noinline]] Result<Value> run_first(Frame& frame, value::FunctionObject& fn);

// run_compiled_function, inlined into its caller.
[[gnu::always_inline]] inline Result<Value> run_function(state::InterpreterState& s,
                                                         value::FunctionObject& fn, Value* locals) {
    Frame frame;
    frame.state = &s;
    frame.locals = locals;
    frame.function = &fn;
    frame.code = fn.code;
    frame.tree = &fn.tree;
    frame.globals = fn.globals;
    // The body is found through the function, without reading the syntax tree: a def's
    // statements, or the expression of a lambda's.
    if (fn.compiled_body) [[likely]] {
        if (!fn.lambda) [[likely]] {
            const Block& body = *static_cast<const Block*>(fn.compiled_body);
            if (body.program && s.call_depth > FLAT_CALL_DEPTH) [[unlikely]]
                return run_program(frame, *body.program);
            return run_statements(frame, body);
        }
        const ENode& body = *static_cast<const ENode*>(fn.compiled_body);
        return body.run(frame, body);
    }
    return run_first(frame, fn);
}

} // namespace quorvane::eval::compiled
