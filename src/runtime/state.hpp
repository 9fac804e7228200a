// runtime/: the interpreter and its state, memory accounting and the cycle collector, stack
// segments and fibers, symbols and limits. Only interpreter.cpp, which drives a run, and the
// snapshot readers and writers, which rebuild functions, classes and modules, include eval/;
// the rest may include objects/, text/ and tools/.
//
// Everything one interpreter keeps between runs and during a run: the module variables, the
// limits and their counters, the captured output, the memory account, and the per-run
// context (tool registry, deadline) that deep code reads from here rather than from the C++
// stack, because a suspended generator may resume in a later run.
//
// Module-level names are the interpreter's variables: a table indexed by symbol id whose
// entries keep insertion order, so `state_keys` and the snapshot list them as a dict would.
#pragma once

#include <array>
#include <chrono>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "numeric/bigint.hpp"
#include "objects/error.hpp"
#include "objects/value_hooks.hpp"
#include "objects/zone_objects.hpp"
#include "runtime/generator_table.hpp"
#include "runtime/limits.hpp"
#include "runtime/memory.hpp"
#include "runtime/stack.hpp"
#include "runtime/symbol.hpp"
#include "runtime/value_stack.hpp"

namespace quorvane::tools {
class Tools;
struct ToolRun;
} // namespace quorvane::tools

namespace quorvane::value {
struct GeneratorObject;
}

namespace quorvane::state {

using Clock = std::chrono::steady_clock;

// The module variables: a value per bound name in insertion order, found by symbol id.
class Variables {
public:
    Variables() = default;
    Variables(const Variables& other);
    Variables& operator=(const Variables& other);
    Variables(Variables&&) noexcept = default;
    Variables& operator=(Variables&&) noexcept = default;

    Value* find(Symbol name) {
        const std::uint32_t page = name.id >> PAGE_BITS;
        if (page >= pages_.size()) return nullptr;
        const std::int32_t slot = pages_[page][name.id & PAGE_MASK];
        return slot < 0 ? nullptr : &entries_[slot].value;
    }
    const Value* find(Symbol name) const { return const_cast<Variables*>(this)->find(name); }
    // Binds `name`; the previous value is handed back so its release happens after the table
    // is consistent. `had` tells whether the name was bound.
    Value set(Symbol name, Value v, bool& had);
    // Unbinds `name`; false when it was not bound.
    bool remove(Symbol name, Value* removed = nullptr);
    // Unbinds every heap object `drop(cx, o)` answers true for, leaving the other entries
    // where they are (the collector calls it, perhaps while the table is being walked).
    void unbind_if(bool (*drop)(void* cx, value::Object* o), void* cx);

    struct Entry {
        Symbol name;
        Value value;
        bool bound;
    };
    // Entries in insertion order; unbound entries are holes to skip.
    const std::vector<Entry>& entries() const { return entries_; }

private:
    void compact();
    std::int32_t& slot(Symbol name);

    // The slots by symbol id, in pages of 64 ids: a table holds pages only for the ids of the
    // names it has bound, so a name of a high id (past the shared table's thousands of names)
    // costs a page, not a slot for every id below it. `pages_` points at each page's slots, a
    // page never written at the shared page of no slots, so a look-up is two loads.
    static constexpr std::uint32_t PAGE_BITS = 6;
    static constexpr std::uint32_t PAGE_MASK = (1u << PAGE_BITS) - 1;
    using Page = std::array<std::int32_t, PAGE_MASK + 1>;
    static const Page EMPTY_PAGE;
    std::vector<const std::int32_t*> pages_;
    std::vector<std::unique_ptr<Page>> owned_;
    std::vector<Entry> entries_;
    std::size_t holes_ = 0;
};

class InterpreterState {
public:
    // `symbols` is the shared table this state's own names go on top of.
    explicit InterpreterState(const Limits& limits,
                              const SharedSymbols& symbols = SharedSymbols::predefined());
    ~InterpreterState();
    InterpreterState(const InterpreterState&) = delete;
    InterpreterState& operator=(const InterpreterState&) = delete;

    // One operation: the common path is an addition and a compare. Memory, time and
    // cancellation are checked every 100th operation. Once the operation or time limit has
    // been passed, every later charge fails too.
    Result<void> increment_ops() {
        if (++ops < ops_check_at) [[likely]]
            return {};
        return increment_ops_slow();
    }
    Result<void> check_memory() { return heap.check(); }
    // `n` operations at once, for builtin work that grows with its operands.
    Result<void> charge_ops(std::uint64_t n) {
        ops += n;
        if (ops < ops_check_at) [[likely]]
            return {};
        return increment_ops_slow();
    }
    // Big-number work of about `ns` nanoseconds, before it runs: one operation per
    // NS_PER_OPERATION, refused when the time left cannot hold it.
    Result<void> charge_time(std::uint64_t ns);
    static constexpr std::uint64_t NS_PER_OPERATION = 50;
    // Whether work of `ns` nanoseconds begun now would end past the deadline. Leaving the
    // levels the run is in (its calls, the levels of a walk into nested values) takes time
    // after the last check, freeing what each level made: a deep run stops that much sooner,
    // so it still ends by its limit.
    bool past_deadline(std::uint64_t ns) const;
    static constexpr std::uint64_t UNWIND_NS_PER_LEVEL = 1000;
    // Leaving the calls also destroys each slot of their frames: a deep recursion through
    // frames of thousands of slots takes that much longer to leave.
    static constexpr std::uint64_t UNWIND_NS_PER_SLOT = 3;

    // Enters a user call: the call-depth limit, then the nesting depth restarts at 0 for the
    // callee. `leave_call` takes what `enter_call` handed back.
    [[gnu::always_inline]] Result<std::uint32_t> enter_call() {
        if (call_depth >= call_limit) [[unlikely]]
            return fail(recursion_error());
        ++call_depth;
        return std::exchange(nesting_depth, 0);
    }
    void leave_call(std::uint32_t saved_nesting) {
        --call_depth;
        nesting_depth = saved_nesting;
    }

    // Appends printed text to the output buffer under the output limit, charging it to the
    // memory account ("print output ({} bytes) exceeds limit ({} bytes)").
    Result<void> append_print(std::string_view text);

    // Binds a module variable, charging the inline size of a scalar (heap objects carry their
    // own charge). The binding stays even when the charge passes the memory limit.
    Result<void> set_variable(Symbol name, Value v) {
        return set_variable(variables, name, std::move(v));
    }
    Result<void> set_variable(Variables& table, Symbol name, Value v);
    // Unbinds a module variable; false when it was not bound.
    bool delete_variable(Symbol name) { return delete_variable(variables, name); }
    bool delete_variable(Variables& table, Symbol name);
    const Value* get_variable(Symbol name) const { return variables.find(name); }

    // Resets the per-run counters and empties the output buffer (crediting its charge).
    void begin_run();
    // The operation count and the deadline of a run or a host call on the state (import_state,
    // export_state, get_variable), from now; ending them leaves no deadline or exhausted count
    // for whatever touches the state next, so no call is stopped by the limits of an earlier one.
    void begin_bounds();
    void end_bounds();

    EvalError recursion_error() const;

    // Limits and counters.
    Limits limits;
    std::uint64_t ops = 0;
    // The next count at which the slow checks run; 0 while generators wait to be closed, so the
    // next statement's one compare finds them.
    std::uint64_t ops_check_at = 100;
    bool ops_exhausted = false; // the operation or time limit was passed this run
    std::uint32_t call_depth = 0;
    // The call depth a run's calls stop at: the Config's depth, or below it the limit the
    // program set (sys.setrecursionlimit), which `asked_recursion_limit` keeps as asked (0
    // while the program set none). Both are reset as a run begins.
    std::uint32_t call_limit = 1000;
    std::uint64_t asked_recursion_limit = 0;
    std::uint32_t nesting_depth = 0;
    // The truth the value form of an `and`/`or` took of the value it gave (an if-expression
    // passes its branch's on), with the line of the test that took it: an enclosing `and`/`or`
    // on that line takes it again without asking, as CPython's jumps on one line are threaded
    // into one. `of` is the node that gave the value, null when no truth is known.
    struct KnownTruth {
        const void* of = nullptr;
        std::uint32_t line = 0;
        bool truth = false;
    } known_truth;
    // The local slots and cells of the running calls.
    ValueStack frames;
    // Where the run's frames may nest without a new stack segment (see grow_stack).
    StackWindow stack_window;
    Clock::time_point start_time;
    std::optional<Clock::time_point> deadline;

    // The per-interpreter heap (memory account, ids, symbols, hooks) and the symbol table.
    SymbolTable symbols;
    value::Heap heap;
    ValueHooks hooks;
    value::ZoneObjects zone_objects;

    Variables variables;
    // The docstring of the running script, None without one: what `__doc__` reads while the
    // program has bound no variable of that name.
    Value module_doc;
    // The namespaces of the library modules written in the sandboxed language: their code reads
    // its globals and builtins there, never among the script's variables. Functions defined
    // there point at them, so they live as long as the state.
    std::vector<std::unique_ptr<Variables>> library_globals;
    // The user classes by name, as the snapshot exports them: a class made under a name already
    // present replaces it here, while the earlier class object lives on wherever it is held.
    Variables classes;
    std::string output;
    std::uint64_t output_charged = 0; // bytes of `output` charged to the memory account

    // What tool calls need of a run: its registry, start, time budget, cancellation and the
    // interpreter's tool semaphore. Lives as long as the state; emptied when a run ends.
    std::unique_ptr<tools::ToolRun> tool_run;
    // The run's registry while a run is in progress (none otherwise), read by name resolution.
    const tools::Tools* run_tools = nullptr;
    // The run's registry holds a tool. Set with `run_tools`.
    bool run_has_tools = false;
    // The tests' reference: loops and comprehensions stay on the tree-walker, calls take its
    // call and stores the general paths, as in a run where every name might be a tool. The
    // compiled forms are held to match it. Set only through the test-only module.
    bool general_paths = false;
    // The run's number, unique in the process while tools are in it; 0 without them.
    std::uint64_t tools_run = 0;
    // Per symbol id, what the name is to the run's tools (TOOL_* bits): read instead of the
    // registry, so a name that is no tool costs no look at its text. Filled with `run_tools`.
    std::vector<std::uint8_t> tool_names;
    static constexpr std::uint8_t TOOL_REGISTERED = 1; // stores to the name are refused
    static constexpr std::uint8_t TOOL_DISPATCHED = 2; // calls and reads of it reach the tool
    std::uint8_t tool_bits(Symbol name) const {
        return name.id < tool_names.size() ? tool_names[name.id] : 0;
    }
    // Whether `name` is one of the run's tools: its stores, reads and calls take the general
    // paths, which check it.
    bool names_tool(Symbol name) const { return tool_bits(name) != 0; }
    // The random module's generator seed; the generator itself comes with that module.
    std::uint64_t random_seed = 5489;
    // The random module's Mersenne Twister: 624 words and the position; empty until first use.
    std::vector<std::uint32_t> random_state;
    // The decimal precision until a decimal.Context is made; then `decimal_context`, the current
    // context instance, holds the precision and rounding that decimal arithmetic reads.
    std::uint32_t decimal_precision = 28;
    // The decimal flags raised before a decimal.Context is made; the first context takes them.
    std::uint32_t decimal_flags = 0;
    Value decimal_context;

    // What a name that is no module variable reads as, by symbol id: builtins, exception
    // classes, Ellipsis, NotImplemented (a None entry: nothing). Shared by every state.
    std::span<const Value> fallback_names;
    // The hash of the text of each symbol once a str of it was made for a name (the keys of a
    // `**kwargs` dict), by id; 0 until then.
    std::vector<std::int64_t> symbol_hashes;
    // The str of each pinned symbol once made for a key of a `**kwargs` dict, by id (None until
    // then): a keyword passed call after call shares one str instead of making its text anew.
    std::vector<Value> keyword_strs;

    // The exceptions whose handlers are running, innermost last (bare `raise`, context).
    std::vector<Value> active_exceptions;
    // The targets of the running redirect_stdout and redirect_stderr blocks, innermost last:
    // print writes to the last one instead of the captured output (or nowhere, for stderr).
    std::vector<Value> output_redirects;
    std::vector<Value> error_redirects;
    // Every live generator by id. Ids come from a counter that never goes back.
    GeneratorTable generators;
    std::uint64_t next_generator_id = 0;
    // Generators suspended in their bodies whose last reference went away: closed at the next
    // statement (their finally blocks run), then freed. Added by generator_unreachable.
    std::vector<value::GeneratorObject*> unreachable_generators;

    // The digits int and str convert between (sys.set_int_max_str_digits; 0: no limit).
    std::size_t int_max_str_digits = value::INT_MAX_STR_DIGITS;

    // The named-tuple classes that module functions return (time.struct_time,
    // datetime.IsoCalendarDate, CacheInfo, DecimalTuple), made on first use.
    std::vector<Value> predefined_classes;
    // The class of the featureless values object() makes, made on first use.
    Value object_class;
    // The class of the values dataclasses.field() makes, made on first use.
    Value field_class;
    // The classes the modules define (abc.ABC, enum.Enum, ...), made on first use, by their
    // dotted names.
    std::vector<std::pair<std::string, Value>> module_classes;
    // The dicts of names the library makers made, by the number of their key
    // (eval/modules/library_source.hpp); None where the maker has not run. Each is among
    // `module_classes` too.
    std::vector<Value> library_names;

    // Holds the check point at 0 for a generator that now waits to be closed.
    void generator_unreachable(value::GeneratorObject* g) {
        unreachable_generators.push_back(g);
        ops_check_at = 0;
    }

private:
    // The check point `at`, or 0 while generators wait to be closed.
    std::uint64_t check_point(std::uint64_t at) const {
        return unreachable_generators.empty() ? at : 0;
    }
    Result<void> increment_ops_slow();
    // Marks the time limit passed and gives its error.
    EvalError time_exceeded();
    // The error of a run the host cancelled.
    Result<void> cancelled();
};

// The state of the run or host call in progress on this thread, installed by `StateScope`:
// lets deep code (a builtin method calling back into user code) reach the state without
// threading it through every signature. Out of line, so code on a generator's stack, which may
// continue on another thread after a yield, always reads the variable of the thread it is on.
InterpreterState* current_or_null();
void set_current(InterpreterState* s);
inline InterpreterState& current() {
    return *current_or_null();
}

// The bounds of a host call on the state, for its scope (see begin_bounds).
class CallBounds {
public:
    explicit CallBounds(InterpreterState& s) : s_(s) { s.begin_bounds(); }
    ~CallBounds() { s_.end_bounds(); }
    CallBounds(const CallBounds&) = delete;
    CallBounds& operator=(const CallBounds&) = delete;

private:
    InterpreterState& s_;
};

// Leaves the user call `enter_call` entered when it goes out of scope.
struct CallExit {
    InterpreterState& s;
    std::uint32_t saved_nesting;
    ~CallExit() { s.leave_call(saved_nesting); }
};

class StateScope {
public:
    explicit StateScope(InterpreterState& s) : saved_(current_or_null()), heap_scope_(s.heap) {
        set_current(&s);
    }
    ~StateScope() { set_current(saved_); }
    StateScope(const StateScope&) = delete;
    StateScope& operator=(const StateScope&) = delete;

private:
    InterpreterState* saved_;
    value::HeapScope heap_scope_;
};

} // namespace quorvane::state
