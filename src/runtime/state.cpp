#include "runtime/state.hpp"

#include "objects/cycle.hpp"
#include "objects/generator_object.hpp"
#include "objects/object.hpp"
#include "objects/str_object.hpp"
#include "objects/tuple.hpp"
#include "runtime/symbol_names.hpp"
#include "text/fill.hpp"
#include "tools/dispatch.hpp"
#include "tools/duration_text.hpp"
#include "tools/semaphore.hpp"

namespace quorvane::state {

namespace {
thread_local InterpreterState* current_state = nullptr;
}

InterpreterState* current_or_null() {
    return current_state;
}
void set_current(InterpreterState* s) {
    current_state = s;
}

const Variables::Page Variables::EMPTY_PAGE = [] {
    Page p;
    p.fill(-1);
    return p;
}();

Variables::Variables(const Variables& other) : entries_(other.entries_), holes_(other.holes_) {
    for (const Entry& e : entries_)
        if (e.bound) slot(e.name) = static_cast<std::int32_t>(&e - entries_.data());
}

Variables& Variables::operator=(const Variables& other) {
    if (this != &other) *this = Variables(other);
    return *this;
}

std::int32_t& Variables::slot(Symbol name) {
    const std::uint32_t page = name.id >> PAGE_BITS;
    if (page >= pages_.size()) pages_.resize(page + 1, EMPTY_PAGE.data());
    if (pages_[page] == EMPTY_PAGE.data()) {
        Page& fresh = *owned_.emplace_back(std::make_unique<Page>(EMPTY_PAGE));
        pages_[page] = fresh.data();
    }
    // The page is one of `owned_`: writable.
    return const_cast<std::int32_t*>(pages_[page])[name.id & PAGE_MASK];
}

Value Variables::set(Symbol name, Value v, bool& had) {
    std::int32_t& slot = this->slot(name);
    if (slot >= 0) {
        had = true;
        std::swap(entries_[slot].value, v);
        return v;
    }
    had = false;
    slot = static_cast<std::int32_t>(entries_.size());
    entries_.push_back(Entry{name, std::move(v), true});
    return Value();
}

bool Variables::remove(Symbol name, Value* removed) {
    if (!find(name)) return false;
    std::int32_t& slot = this->slot(name);
    Entry& e = entries_[slot];
    slot = -1;
    Value old = std::move(e.value);
    e.value = Value();
    e.bound = false;
    ++holes_;
    if (holes_ > 16 && holes_ > entries_.size() / 2) compact();
    if (removed) *removed = std::move(old);
    return true;
}

void Variables::unbind_if(bool (*drop)(void* cx, value::Object* o), void* cx) {
    for (Entry& e : entries_) {
        if (!e.bound || !e.value.is_object() || !drop(cx, e.value.object())) continue;
        slot(e.name) = -1;
        e.bound = false;
        ++holes_;
        e.value = Value();
    }
}

// Drops the holes left by removals, so a loop that binds and deletes a name keeps the table
// small.
void Variables::compact() {
    std::size_t out = 0;
    for (std::size_t i = 0; i < entries_.size(); ++i) {
        if (!entries_[i].bound) continue;
        if (out != i) entries_[out] = std::move(entries_[i]);
        slot(entries_[out].name) = static_cast<std::int32_t>(out);
        ++out;
    }
    entries_.resize(out);
    holes_ = 0;
}

namespace {

// A value made before the account exists that must never be credited to it.
Value uncharged(Result<Value> v) {
    if (v->is_object()) v->object()->set_charged(0);
    return std::move(*v);
}

} // namespace

InterpreterState::InterpreterState(const Limits& l, const SharedSymbols& base)
    : limits(l), symbols(base) {
    heap.symbols = &symbols;
    heap.hooks = &hooks;
    heap.zone_objects = &zone_objects;
    heap.set_limit(limits.max_memory_bytes);
    heap.walk_depth_limit = limits.max_recursion_depth;
    call_limit = limits.max_recursion_depth;
    heap.max_int_bits = limits.max_int_bits;
    heap.charge_operations = [](std::uint64_t n) { return current().charge_ops(n); };
    heap.operations = &ops;
    heap.operations_check_at = &ops_check_at;
    heap.charge_time = [](std::uint64_t ns) { return current().charge_time(ns); };
    frames.attach(&heap, &ops_check_at);
    heap.weak_table = &classes;
    heap.sweep_weak = [](void* table, value::Heap::WeakDrop drop, void* cx) {
        static_cast<Variables*>(table)->unbind_if(drop, cx);
    };
    tool_run = std::make_unique<tools::ToolRun>();
    tool_run->max_execution_time = limits.max_execution_time;
    tool_run->semaphore = std::make_shared<tools::ToolSemaphore>(limits.max_concurrent_tools);
    // Nothing made here is charged: no heap is current while the state is built.
    bool had;
    variables.set(SYM___name__, uncharged(value::make_str("__main__")), had);
}

InterpreterState::~InterpreterState() {
    // Values are freed under the state's heap so their charges and ids stay consistent.
    value::HeapScope scope(heap);
    heap.weak_table = nullptr;
    heap.drop_interned();
    // Generators end first, without running more of their code: their stacks hold values.
    while (!generators.empty()) value::abandon_generator(generators.first());
    while (!unreachable_generators.empty()) {
        value::GeneratorObject* g = unreachable_generators.back();
        unreachable_generators.pop_back();
        value::destroy_generator(g);
    }
    variables = Variables();
    library_globals.clear();
    classes = Variables();
    active_exceptions.clear();
    predefined_classes.clear();
    keyword_strs.clear();
    object_class = Value();
    field_class = Value();
    decimal_context = Value();
    module_classes.clear();
    library_names.clear();
    // Containers dropped above and still waiting for their pieces go now, while the zones
    // their times may hold are here.
    while (value::free_dropped_piece(heap)) {}
    zone_objects = {};
}

EvalError InterpreterState::recursion_error() const {
    return EvalError::error(error::InterpreterError::recursion(limits.max_recursion_depth));
}

EvalError InterpreterState::time_exceeded() {
    ops_exhausted = true;
    ops_check_at = 0; // every later charge comes here and fails
    return EvalError::error(
        error::ErrorKind::LimitExceeded,
        fill("execution time exceeded {}", tools::duration_text(*limits.max_execution_time)));
}

Result<void> InterpreterState::increment_ops_slow() {
    value::free_dropped_piece(heap);
    symbols.release_piece();
    if (ops >= limits.max_operations || ops_exhausted) {
        ops_exhausted = true;
        ops_check_at = 0;
        if (!limits.max_execution_time || ops >= limits.max_operations)
            return fail(error::ErrorKind::LimitExceeded,
                        fill("exceeded maximum of {} operations", limits.max_operations));
        return std::unexpected(time_exceeded());
    }
    // A bulk charge can pass the next check point by any amount: the checks run whenever one
    // is passed, so long builtin work still meets the time limit.
    ops_check_at =
        check_point(std::min<std::uint64_t>((ops / 100 + 1) * 100, limits.max_operations));
    QV_TRY(heap.check());
    tool_run->accounted->store(heap.accounted(), std::memory_order_relaxed);
    if (const std::uint64_t held = tool_run->held_bytes->load(std::memory_order_relaxed);
        held > heap.limit() || heap.accounted() > heap.limit() - held)
        return std::unexpected(heap.limit_error(heap.accounted() + held));
    if (tool_run->cancelled && tool_run->cancelled->load()) return cancelled();
    if (past_deadline(0)) return std::unexpected(time_exceeded());
    return {};
}

Result<void> InterpreterState::cancelled() {
    // Every later operation fails too, so a handler that catches the error cannot keep the run
    // going, as after a limit.
    ops_check_at = 0;
    return fail(tools::cancelled_error());
}

bool InterpreterState::past_deadline(std::uint64_t ns) const {
    if (!deadline) return false;
    // A call frees its frame and what its locals held as it is left: several walk levels' worth.
    constexpr std::uint64_t CALL_LEVELS = 5;
    const std::uint64_t levels = call_depth * CALL_LEVELS + cycle::detail::walk_depth;
    const std::uint64_t slots = frames.used_bytes() / sizeof(Value);
    return Clock::now() + std::chrono::nanoseconds(ns + levels * UNWIND_NS_PER_LEVEL +
                                                   slots * UNWIND_NS_PER_SLOT) >
           *deadline;
}

Result<void> InterpreterState::charge_time(std::uint64_t ns) {
    QV_TRY(charge_ops(ns / NS_PER_OPERATION));
    if (tool_run->cancelled && tool_run->cancelled->load()) return cancelled();
    if (past_deadline(ns)) return std::unexpected(time_exceeded());
    // The work runs now: the next operation reads the clock again.
    ops_check_at = std::min(ops_check_at, ops + 1);
    return {};
}

Result<void> InterpreterState::append_print(std::string_view text) {
    const std::uint64_t total = output.size() + text.size();
    if (total > limits.max_stdout_bytes)
        return fail(error::ErrorKind::LimitExceeded,
                    fill("print output ({} bytes) exceeds limit ({} bytes)", total,
                         limits.max_stdout_bytes));
    output.append(text);
    heap.charge_unchecked(text.size());
    output_charged += text.size();
    return heap.check();
}

Result<void> InterpreterState::set_variable(Variables& table, Symbol name, Value v) {
    const std::uint64_t cost = value::inline_size(v);
    bool had;
    Value old = table.set(name, std::move(v), had);
    if (had) heap.credit(value::inline_size(old));
    heap.charge_unchecked(cost);
    return heap.check();
}

bool InterpreterState::delete_variable(Variables& table, Symbol name) {
    Value old;
    if (!table.remove(name, &old)) return false;
    heap.credit(value::inline_size(old));
    return true;
}

void InterpreterState::begin_run() {
    heap.credit(output_charged);
    output_charged = 0;
    output.clear();
    call_depth = 0;
    call_limit = limits.max_recursion_depth;
    asked_recursion_limit = 0;
    nesting_depth = 0;
    // A run may be on another thread than the last one.
    stack_window = StackWindow{};
    active_exceptions.clear();
    begin_bounds();
}

void InterpreterState::begin_bounds() {
    ops = 0;
    ops_exhausted = false;
    ops_check_at = check_point(std::min<std::uint64_t>(100, limits.max_operations));
    start_time = Clock::now();
    deadline.reset();
    if (limits.max_execution_time) {
        const auto span = std::chrono::seconds(limits.max_execution_time->seconds) +
                          std::chrono::nanoseconds(limits.max_execution_time->nanoseconds);
        deadline = start_time + std::chrono::duration_cast<Clock::duration>(span);
    }
}

void InterpreterState::end_bounds() {
    ops = 0;
    ops_exhausted = false;
    ops_check_at = check_point(std::min<std::uint64_t>(100, limits.max_operations));
    deadline.reset();
}

} // namespace quorvane::state
