// The slots and cells of a user function's call, taken from the interpreter's value stack, and
// the call whose positional arguments the caller evaluates straight into those slots.
#pragma once

#include <memory>

#include "eval/compiled/body.hpp"
#include "eval/frame.hpp"
#include "objects/args.hpp"
#include "parser/ast.hpp"

namespace quorvane::eval::functions {

// Exactly as many slots and cells as the code has: the first `given` slots copied from
// `first`, the rest unbound, the cells empty.
class FrameSlots {
public:
    using Cell = value::Ref<value::CellObject>;

    [[gnu::always_inline]] FrameSlots(state::ValueStack& stack, const FunctionCode& code,
                                      const Value* first = nullptr, std::uint32_t given = 0)
        : stack_(stack), locals_(code.local_count), cells_(code.cell_count) {
        std::byte* p = stack.take(locals_ * sizeof(Value) + cells_ * sizeof(Cell), mark_);
        locals = reinterpret_cast<Value*>(p);
        cells = reinterpret_cast<Cell*>(p + locals_ * sizeof(Value));
        std::uninitialized_copy_n(first, given, locals);
        std::uninitialized_fill_n(locals + given, locals_ - given, unbound_slot());
        std::uninitialized_value_construct_n(cells, cells_);
    }
    [[gnu::always_inline]] ~FrameSlots() {
        std::destroy_n(locals, locals_);
        std::destroy_n(cells, cells_);
        stack_.release(mark_);
    }
    FrameSlots(const FrameSlots&) = delete;
    FrameSlots& operator=(const FrameSlots&) = delete;

    Value* locals;
    Cell* cells;

private:
    state::ValueStack& stack_;
    state::ValueStack::Mark mark_;
    std::uint32_t locals_, cells_;
};

// True when a call of `fn` with `given` positional arguments and no keywords may have them
// evaluated into its first slots: a plain function or lambda (no generator or coroutine) whose
// parameters are all plain positional ones, at least `given`, none in a cell. Whether the
// defaults fill the rest is decided once the arguments are in (they may change the defaults).
inline bool binds_in_place(const value::FunctionObject& fn, std::size_t given) {
    return static_cast<std::int64_t>(given) <= fn.in_place_arity;
}

// A call for which binds_in_place holds: its frame is taken at once, the caller pushes the
// arguments in order as it evaluates them, then `run` calls. The frame is given back when the
// call is destroyed, whether it ran or an argument failed. Not for a generator's frame: a yield
// among the arguments would leave this frame taken while the generator is suspended.
class InPlaceCall {
public:
    [[gnu::always_inline]] InPlaceCall(state::InterpreterState& s, value::FunctionObject& fn)
        : s_(s), fn_(fn), count_(fn.code->local_count) {
        locals_ = reinterpret_cast<Value*>(s.frames.take(count_ * sizeof(Value), mark_));
    }
    [[gnu::always_inline]] ~InPlaceCall() {
        std::destroy_n(locals_, made_);
        s_.frames.release(mark_);
    }
    InPlaceCall(const InPlaceCall&) = delete;
    InPlaceCall& operator=(const InPlaceCall&) = delete;

    // The next argument, into the next slot.
    [[gnu::always_inline]] void push(Value v) { ::new (locals_ + made_++) Value(std::move(v)); }
    [[gnu::always_inline]] void push_copy(const Value& v) { ::new (locals_ + made_++) Value(v); }
    // The next argument moved out of `v`, which is left empty.
    [[gnu::always_inline]] void push_moved(Value& v) {
        ::new (locals_ + made_++) Value(std::move(v));
    }
    Value* slots() { return locals_; }
    std::size_t pushed() const { return made_; }
    // How the body runs in the bound slots: run_compiled_function, or a caller's inlined form
    // of it.
    using BodyRun = Result<Value> (*)(state::InterpreterState&, value::FunctionObject&, Value*);

    // Calls with the slots pushed: the defaults of the rest bound (or the general binding's
    // error when they do not fill them), the recursion limit entered, the body run.
    template <BodyRun body = run_compiled_function>
    [[gnu::always_inline]] Result<Value> run() {
        // A call that fills every slot with its arguments has nothing else to bind.
        if (made_ < count_) {
            const std::uint32_t P = fn_.code->positional_count;
            if (made_ < P) [[unlikely]] {
                const std::size_t given = made_, ndefaults = fn_.defaults.size();
                if (given + ndefaults < P) [[unlikely]] {
                    fill_unbound();
                    return run_missing(s_, fn_, locals_, given);
                }
                for (std::size_t i = given; i < P; ++i) push_copy(fn_.defaults[i + ndefaults - P]);
            }
            fill_unbound();
        }
        const state::CallExit leave{s_, QV_TRY(s_.enter_call())};
        return body(s_, fn_, locals_);
    }

    // run() with keywords besides: each fills the parameter of its name (positional-only ones
    // excepted) when no argument did; any other case is bound by the general binding, which
    // gives its error.
    Result<Value> run(std::span<const Kwarg> keywords);

    // For keywords evaluated straight into their slots: the slot index of the parameter `name`
    // that a keyword fills after the first `given` arguments (positional-only ones excepted),
    // NO_PARAMETER when none does.
    static constexpr std::uint32_t NO_PARAMETER = ~0u;
    std::uint32_t keyword_parameter(std::size_t given, Symbol name) const {
        const FunctionCode& code = *fn_.code;
        const std::uint32_t P = code.positional_count;
        for (std::uint32_t j = std::max<std::uint32_t>(std::min(code.posonly_count, P),
                                                       static_cast<std::uint32_t>(given));
             j < P; ++j)
            if (code.params[j] == name) return j;
        return NO_PARAMETER;
    }
    // Makes the slots after the pushed ones, unbound, for the keywords.
    void open() { fill_unbound(); }
    // Drops the slots after the first `given` again.
    void close(std::size_t given) {
        std::destroy_n(locals_ + given, made_ - given);
        made_ = static_cast<std::uint32_t>(given);
    }
    // The defaults into the parameters after the first `given` that no keyword filled; false
    // when one has none.
    bool fill_defaults(std::size_t given) {
        const std::size_t P = fn_.code->positional_count, ndefaults = fn_.defaults.size();
        for (std::size_t i = given; i < P; ++i) {
            if (!is_unbound(locals_[i])) continue;
            if (i + ndefaults < P) return false;
            locals_[i] = fn_.defaults[i + ndefaults - P];
        }
        return true;
    }
    // Calls with every parameter bound: the recursion limit entered, the body run.
    Result<Value> run_bound() {
        const state::CallExit leave{s_, QV_TRY(s_.enter_call())};
        return run_body();
    }

private:
    // The slots after the pushed ones made unbound, each made in place (not copied from one
    // value, whose copy would test for an object to count).
    [[gnu::always_inline]] void fill_unbound() {
        for (std::uint32_t i = made_; i < count_; ++i) ::new (locals_ + i) Value(unbound_slot());
        made_ = count_;
    }
    // The body run in the bound frame.
    [[gnu::always_inline]] Result<Value> run_body() {
        return run_compiled_function(s_, fn_, locals_);
    }
    // The call when the arguments in the first `given` of the slots `locals` (the rest
    // unbound) and the defaults leave parameters unfilled: its error. Given no call of its
    // own, so the call's fields stay in registers as the arguments are evaluated.
    static Result<Value> run_missing(state::InterpreterState& s, value::FunctionObject& fn,
                                     Value* locals, std::size_t given);

    state::InterpreterState& s_;
    value::FunctionObject& fn_;
    Value* locals_;
    state::ValueStack::Mark mark_;
    std::uint32_t count_;
    std::uint32_t made_ = 0; // slots constructed
};

// The __init__ of a class whose call makes a plain instance and runs that function on it, and
// nothing else: no metaclass, __new__, enum, abstract method or builtin base. Null otherwise.
const Value* plain_init(const Value& cls);

// The call of such a class: `call` is a call of its __init__ `init` (found when the class had
// `version`) whose slots after the first (pushed unbound) hold the arguments. The instance is
// made into the first slot and __init__ runs; a class changed while the arguments were
// evaluated is called as any class is.
Result<Value> construct_in_place(const Value& cls, value::FunctionObject& init,
                                 std::uint64_t version, InPlaceCall& call);

} // namespace quorvane::eval::functions
