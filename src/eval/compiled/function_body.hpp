// The compiled body of a plain function run in its bound slots, for the call paths that inline
// it: finding the compiled statements (compiling them at the first call), the frame, the
// statements run until a return.
#pragma once

#include "eval/compiled/body.hpp"
#include "eval/compiled/nodes.hpp"

namespace quorvane::eval::compiled {

// Compiles the body of `def` at its first call, for a frame of one of its functions.
[[gnu::noinline]] const Block& compile_body(const Frame& f, const ast::FunctionDef* def);

// A library function's first calls run its body on the tree-walker: most run once or a few
// times per interpreter (makers, set-up, the loop of one asyncio.run), where compiling costs
// more than the runs it serves; a later call compiles it. True for such an early call of `def`
// in `f`, not a generator's, whose body is then the tree's own.
[[gnu::noinline]] bool walks_early_call(const Frame& f, const ast::FunctionDef* def);
// Runs the statements of the body of `def` on the tree-walker: the value a return gives, None
// when the body ends without one.
[[gnu::noinline]] Result<Value> walk_body(Frame& f, const ast::FunctionDef* def);

// The compiled body of `def`, compiled now when it is the first call.
[[gnu::always_inline]] inline const Block& body_of(const Frame& f, const ast::FunctionDef* def) {
    if (def->compiled) [[likely]]
        return *static_cast<const Block*>(def->compiled);
    return compile_body(f, def);
}

// The statements of a function's body in `f`: a return among them gives its value as the
// result at once, written once.
[[gnu::always_inline]] inline Result<Value> run_statements(Frame& f, const Block& body) {
    Value ret;
    for (std::uint32_t i = 0; i < body.size; ++i) {
        const SNode& s = *body.stmts[i];
        if (s.run == return_value) return returned(f, s);
        Step flow = s.run(f, s, ret);
        if (!flow) [[unlikely]]
            return fail(std::move(flow).error());
        // break and continue never leave a function body: the parser refuses them there.
        if (*flow == Flow::Return) return ret;
    }
    return Value();
}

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
    // The body is found through the function, without reading the syntax tree. A lambda keeps
    // none there: its expression is compiled apart.
    if (!fn.compiled_body) [[unlikely]] {
        if (fn.lambda) return run_compiled_lambda(frame, fn.lambda->as<ast::Lambda>());
        const auto* def = fn.def->as<ast::FunctionDef>();
        if (walks_early_call(frame, def)) return walk_body(frame, def);
        fn.compiled_body = &body_of(frame, def);
    }
    return run_statements(frame, *static_cast<const Block*>(fn.compiled_body));
}

} // namespace quorvane::eval::compiled
