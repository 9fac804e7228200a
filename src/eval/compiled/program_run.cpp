// Running programs: one loop over the steps of the running activation, where a call of a
// function that has a program pushes the callee's activation on the frame stack and its return
// pops it, so calls between such bodies nest no native frame.
#include <memory>
#include <optional>
#include <vector>

#include "eval/compiled/program.hpp"
#include "eval/compiled/tool_names.hpp"
#include "eval/functions/call.hpp"
#include "eval/functions/call_frame.hpp"
#include "eval/internal.hpp"
#include "objects/descriptor_objects.hpp"

namespace quorvane::eval::compiled {

namespace {

// One call's activation, on the frame stack before its slots and registers (or, for the
// activation the loop began with, its registers alone: its slots are its caller's).
struct Activation {
    value::FunctionObject* fn;
    Activation* caller;
    const Op* ops; // of its program
    // The Call step the activation waits at while its callee runs.
    const Op* resume;
    Value* locals;
    Value* regs;
    state::ValueStack::Mark mark;
    std::uint32_t local_count; // slots destroyed when it leaves: none for the first
    std::uint32_t register_count;
    std::uint32_t saved_nesting; // the caller's nesting level, which its return restores
};

// The function a call of `callee` with `given` positional arguments runs in a new activation,
// and the receiver it binds first for a method: a plain function bound in place whose body has
// a program, or the method of a user class bound to its instance; null for every other call,
// which runs as any call does.
value::FunctionObject* pushed_function(const Value& callee, std::uint32_t given,
                                       const Value*& receiver) {
    const Value* function = &callee;
    receiver = nullptr;
    if (callee.is(Kind::BoundMethod)) {
        const auto& m = *callee.as<value::BoundMethodObject>();
        function = &m.function;
        receiver = &m.receiver;
        ++given;
    }
    if (!function->is(Kind::Function)) return nullptr;
    auto& fn = *function->as<value::FunctionObject>();
    if (!functions::binds_in_place(fn, given) || fn.lambda || !fn.compiled_body ||
        !static_cast<const Block*>(fn.compiled_body)->program)
        return nullptr;
    return &fn;
}

// The activation of a call of `fn` with `count` slots of its own, taken at the top of the frame
// stack: its slots are left for the caller to make, its first ones from the arguments, then
// bind_rest.
Activation* take_activation(state::InterpreterState& s, Activation* caller,
                            value::FunctionObject& fn, const Program& next, std::uint32_t count) {
    state::ValueStack::Mark m;
    auto* b = reinterpret_cast<Activation*>(
        s.frames.take(sizeof(Activation) + (count + next.registers) * sizeof(Value), m));
    b->fn = &fn;
    b->caller = caller;
    b->ops = next.ops;
    b->resume = nullptr;
    b->locals = reinterpret_cast<Value*>(b + 1);
    b->regs = b->locals + count;
    b->mark = m;
    b->local_count = count;
    b->register_count = next.registers;
    return b;
}

// The slots of `b` after its `given` arguments made (the defaults of the rest, then unbound)
// and its registers; false, with nothing made, when the defaults no longer fill them (an
// argument changed them).
bool bind_rest(Activation& b, std::uint32_t given) {
    const value::FunctionObject& fn = *b.fn;
    const std::uint32_t P = fn.code->positional_count;
    const std::size_t ndefaults = fn.defaults.size();
    if (given < P && given + ndefaults < P) [[unlikely]]
        return false;
    for (std::uint32_t i = given; i < P; ++i)
        ::new (b.locals + i) Value(fn.defaults[i + ndefaults - P]);
    for (std::uint32_t i = std::max(given, P); i < b.local_count; ++i)
        ::new (b.locals + i) Value(unbound_slot());
    std::uninitialized_value_construct_n(b.regs, b.register_count);
    return true;
}

// Gives back activation `b`, never entered: its first `made` slots are made, and its
// registers when `bound` (bind_rest made them).
void drop_activation(state::InterpreterState& s, Activation* b, std::uint32_t made, bool bound) {
    const state::ValueStack::Mark mark = b->mark;
    std::destroy_n(b->locals, made);
    if (bound) std::destroy_n(b->regs, b->register_count);
    s.frames.release(mark);
}

// The call of activation `b`'s function with the `given` arguments in its slots, whose
// defaults no longer fill the rest: as any call binds them, which fails as it fails.
[[gnu::noinline]] Result<Value> call_unbound(state::InterpreterState& s, Activation* b,
                                             std::uint32_t given) {
    value::FunctionObject& fn = *b->fn;
    std::vector<Value> args(std::make_move_iterator(b->locals),
                            std::make_move_iterator(b->locals + given));
    drop_activation(s, b, given, false);
    return functions::call_function(s, fn, Args{{args.data(), args.size()}, {}});
}

// The frame the nodes of `a` run in: the first activation's is the loop's caller's.
void enter_frame(Frame& fr, const Frame& first, const Activation& a) {
    if (!a.caller) {
        fr = first;
        return;
    }
    const value::FunctionObject& fn = *a.fn;
    fr.locals = a.locals;
    fr.function = a.fn;
    fr.code = fn.code;
    fr.tree = &fn.tree;
    fr.globals = fn.globals;
}

// The `levels` of the nodes a step ends left.
[[gnu::always_inline]] inline void leave(state::InterpreterState& s, std::uint32_t levels) {
    s.nesting_depth = s.nesting_depth > levels ? s.nesting_depth - levels : 0;
}

// Gives back the slots and registers of a pushed activation and leaves its call.
[[gnu::always_inline]] inline void pop(state::InterpreterState& s, Activation* a) {
    const state::ValueStack::Mark mark = a->mark;
    const std::uint32_t saved = a->saved_nesting;
    std::destroy_n(a->locals, a->local_count);
    std::destroy_n(a->regs, a->register_count);
    s.leave_call(saved);
    s.frames.release(mark);
}

// The first activation's registers given back, the nesting level it began at restored.
void finish(state::InterpreterState& s, Activation* a, std::uint32_t nesting) {
    const state::ValueStack::Mark mark = a->mark;
    std::destroy_n(a->regs, a->register_count);
    s.nesting_depth = nesting;
    s.frames.release(mark);
}

// A failure of step `op` of activation `a`: stamped with the line of each statement it leaves,
// from the step's out through the Call steps of the activations below, each popped, up to the
// first.
[[gnu::cold, gnu::noinline]] Result<Value> unwind(Frame& fr, const Frame& first, Activation* a,
                                                  const Op* op, std::uint32_t nesting,
                                                  EvalError e) {
    state::InterpreterState& s = *fr.state;
    for (;;) {
        if (op->stmt) e = stamped(fr, std::move(e), op->stmt);
        if (!a->caller) {
            finish(s, a, nesting);
            return fail(std::move(e));
        }
        Activation* caller = a->caller;
        pop(s, a);
        a = caller;
        enter_frame(fr, first, *a);
        op = a->resume;
    }
}

// run_program on the native stack it is called on.
Result<Value> run_steps(Frame& f, const Program& p) {
    state::InterpreterState& s = *f.state;
    const std::uint32_t nesting = s.nesting_depth;
    Frame fr = f;
    Activation* a = take_activation(s, nullptr, *f.function, p, 0);
    a->locals = f.locals;
    a->saved_nesting = 0;
    std::uninitialized_value_construct_n(a->regs, p.registers);
    const Op* ops = p.ops;
    const Op* op = ops;
    Value* regs = a->regs;
    std::optional<EvalError> failure;
    Value out;
    // The activation a call pushes and the program it runs.
    Activation* b = nullptr;
    const Program* next = nullptr;

// The failure of the current step, taken to the unwinding.
#define QV_STEP(outcome)                                                                           \
    if (!(outcome)) [[unlikely]] {                                                                 \
        failure.emplace(std::move(outcome).error());                                               \
        goto failed;                                                                               \
    }

    for (;;) {
        switch (op->code) {
        case Op::Statement: {
            Result<void> entered = enter_stmt(s);
            QV_STEP(entered);
            break;
        }
        case Op::Compound:
        case Op::Enter: {
            Result<void> entered = op->code == Op::Enter ? s.increment_ops() : enter_stmt(s);
            QV_STEP(entered);
            if (s.nesting_depth >= s.limits.max_recursion_depth) [[unlikely]] {
                failure.emplace(s.recursion_error());
                goto failed;
            }
            ++s.nesting_depth;
            break;
        }
        case Op::Leave:
            if (s.nesting_depth > 0) --s.nesting_depth;
            break;
        case Op::Eval: {
            Result<Value> v = run(fr, op->e);
            QV_STEP(v);
            regs[op->dst] = std::move(*v);
            leave(s, op->leaves);
            break;
        }
        case Op::JumpUnless: {
            Truth t = run_test(fr, op->e);
            QV_STEP(t);
            if (!*t) {
                op = ops + op->target;
                continue;
            }
            break;
        }
        case Op::Jump: op = ops + op->target; continue;
        case Op::Binary: {
            Result<Value> v = binary_of(s, op->op, regs[op->dst], regs[op->dst + 1]);
            QV_STEP(v);
            regs[op->dst + 1] = Value();
            regs[op->dst] = std::move(*v);
            leave(s, op->leaves);
            break;
        }
        case Op::CallEnter: {
            if (calls_tool(s, op->call)) [[unlikely]]
                goto tool_call;
        enter_call_node:
            Result<void> entered = s.increment_ops();
            QV_STEP(entered);
            if (s.nesting_depth >= s.limits.max_recursion_depth) [[unlikely]] {
                failure.emplace(s.recursion_error());
                goto failed;
            }
            ++s.nesting_depth;
            Result<Value> v = run(fr, op->e);
            QV_STEP(v);
            regs[op->dst] = std::move(*v);
            if (op->code == Op::CallNodes) goto call_entered;
            break;
        }
        case Op::CallNodes:
        case Op::Call: {
            if (op->code == Op::CallNodes) {
                if (calls_tool(s, op->call)) [[unlikely]]
                    goto tool_call;
                goto enter_call_node;
            }
        call_entered:
            Value* callee = regs + op->dst;
            const std::uint32_t given = op->target;
            const Value* receiver;
            if (value::FunctionObject* pushed = pushed_function(*callee, given, receiver)) {
                value::FunctionObject& fn = *pushed;
                next = static_cast<const Block*>(fn.compiled_body)->program;
                b = take_activation(s, a, fn, *next, fn.code->local_count);
                const std::uint32_t first = receiver ? 1 : 0;
                if (receiver) ::new (b->locals) Value(*receiver);
                if (op->code == Op::CallNodes) {
                    for (std::uint32_t i = 0; i < given; ++i) {
                        Result<Value> v = run(fr, op->args[i]);
                        if (!v) [[unlikely]] {
                            drop_activation(s, b, first + i, false);
                            failure.emplace(std::move(v).error());
                            goto failed;
                        }
                        ::new (b->locals + first + i) Value(std::move(*v));
                    }
                } else {
                    for (std::uint32_t i = 0; i < given; ++i)
                        ::new (b->locals + first + i) Value(std::move(callee[1 + i]));
                }
                if (!bind_rest(*b, first + given)) [[unlikely]] {
                    Result<Value> v = call_unbound(s, b, first + given);
                    QV_STEP(v);
                    *callee = std::move(*v);
                    leave(s, op->leaves);
                    break;
                }
                Result<std::uint32_t> saved = s.enter_call();
                if (!saved) [[unlikely]] {
                    drop_activation(s, b, b->local_count, true);
                    failure.emplace(std::move(saved).error());
                    goto failed;
                }
                b->saved_nesting = *saved;
                a->resume = op;
                a = b;
                enter_frame(fr, f, *a);
                ops = next->ops;
                op = ops;
                regs = a->regs;
                continue;
            }
            if (op->code == Op::CallNodes) {
                for (std::uint32_t i = 0; i < given; ++i) {
                    Result<Value> v = run(fr, op->args[i]);
                    QV_STEP(v);
                    callee[1 + i] = std::move(*v);
                }
            }
            const Args args{{callee + 1, given}, {}};
            Result<Value> v =
                callee->is(Kind::Function) || callee->is(Kind::Lambda)
                    ? functions::call_function(s, *callee->as<value::FunctionObject>(), args)
                    : functions::call_value(*callee, args);
            QV_STEP(v);
            for (std::uint32_t i = 1; i <= given; ++i) callee[i] = Value();
            *callee = std::move(*v);
            leave(s, op->leaves);
            break;
        }
        case Op::Store:
            if (slot_names_tool(fr, op->target)) [[unlikely]] {
                Result<void> stored = assign_target(fr, op->stmt->as<ast::Assign>()->targets[0],
                                                    std::move(regs[op->dst]));
                QV_STEP(stored);
            } else {
                fr.locals[op->target] = std::move(regs[op->dst]);
            }
            break;
        case Op::Drop: regs[op->dst] = Value(); break;
        case Op::Return: out = std::move(regs[op->dst]); goto returned;
        case Op::End: out = Value(); goto returned;
        case Op::Exec: {
            Value ret;
            Step r = op->s->run(fr, *op->s, ret);
            QV_STEP(r);
            if (*r == Flow::Return) {
                out = std::move(ret);
                goto returned;
            }
            break;
        }
        }
        ++op;
        continue;

    returned:
        if (!a->caller) {
            finish(s, a, nesting);
            return out;
        }
        {
            Activation* caller = a->caller;
            pop(s, a);
            a = caller;
            enter_frame(fr, f, *a);
            ops = a->ops;
            regs = a->regs;
            op = a->resume;
            regs[op->dst] = std::move(out);
            leave(s, op->leaves);
            ++op;
        }
        continue;

    tool_call : {
        // The call's own level was never entered; the levels that end with it are left.
        Result<Value> v = eval_expr(fr, op->call);
        QV_STEP(v);
        if (op->code == Op::CallEnter) op = ops + op->target;
        regs[op->dst] = std::move(*v);
        leave(s, op->leaves - 1);
        ++op;
        continue;
    }

    failed:
        return unwind(fr, f, a, op, nesting, std::move(*failure));
    }
#undef QV_STEP
}

} // namespace

// The steps nest no native frame of their own, but the nodes they run do, and so do the
// programs those call: a stack too low for them continues on a fresh segment.
Result<Value> run_program(Frame& f, const Program& p) {
    if (needs_fresh_segment(f.state->stack_window)) [[unlikely]]
        return detail::call_on_fresh_segment(f.state->stack_window,
                                             [&] { return run_steps(f, p); });
    return run_steps(f, p);
}

} // namespace quorvane::eval::compiled
