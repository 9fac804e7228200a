#include "runtime/interpreter.hpp"

#include <atomic>

#include "eval/code.hpp"
#include "eval/eval.hpp"
#include "eval/functions/builtins.hpp"
#include "eval/functions/generators.hpp"
#include "objects/exception_value.hpp"
#include "objects/str_object.hpp"
#include "parser/bracket_depth.hpp"
#include "parser/front_end.hpp"
#include "runtime/block_settle.hpp"
#include "runtime/snapshot.hpp"
#include "runtime/stack.hpp"
#include "runtime/state.hpp"
#include "security/validator.hpp"
#include "text/fill.hpp"
#include "tools/dispatch.hpp"

namespace quorvane::interpreter {

using error::ErrorKind;
using error::InterpreterError;

Interpreter::Interpreter(const Limits& limits, const tools::Tools* tools)
    : state_(std::make_unique<state::InterpreterState>(limits, eval::functions::builtin_symbols())),
      tools_(tools) {
    eval::functions::install_builtin_names(*state_);
}

// The state's objects go back to the block cache in the order the graph is torn down, which
// scatters them; settling them lets the next interpreter's objects reuse them in order.
Interpreter::~Interpreter() {
    state_.reset();
    value::settle_blocks();
}

namespace {

// A string literal standing as the script's first statement, else None.
Value module_docstring(const ast::Tree& tree) {
    if (tree.body.size == 0 || tree.body[0]->kind != ast::StmtKind::Expr) return Value::none();
    const ast::Expr* e = tree.body[0]->as<ast::ExprStmt>()->value;
    if (e->kind != ast::ExprKind::Constant ||
        e->as<ast::Constant>()->value_kind != ast::ConstantKind::Str)
        return Value::none();
    auto doc = value::make_str(e->as<ast::Constant>()->text);
    return doc ? std::move(*doc) : Value::none();
}

// What escaped the script, as the host sees it.
InterpreterError outcome(EvalError e) {
    switch (e.which()) {
    case EvalError::Case::Error: return std::move(e.interpreter_error());
    case EvalError::Case::ControlFlow: {
        static constexpr std::string_view TEXTS[] = {
            "'break' outside loop", "'continue' not properly in loop", "'return' outside function",
            "'yield' outside function"};
        return InterpreterError::with_message(ErrorKind::RuntimeError,
                                              std::string(TEXTS[int(e.flow_kind())]));
    }
    case EvalError::Case::Exception: break;
    }
    const Value& exception = e.value();
    if (!exception.is(Kind::Exception))
        return InterpreterError::exception("Exception",
                                           "exceptions must derive from BaseException");
    const auto& x = *value::exception_object(exception);
    // A message whose text cannot be made (too deep, or past a limit) shows as CPython's
    // traceback shows it.
    auto message = value::exception_message(exception);
    std::string text = message ? std::move(*message) : std::string("<exception str() failed>");
    if (x.stamped_line) text = fill("{} (at line {})", text, x.stamped_line);
    static constexpr std::string_view LIMIT_PREFIX = "LimitExceeded: ";
    if (x.from_limit && std::string_view(text).starts_with(LIMIT_PREFIX))
        return InterpreterError::with_message(ErrorKind::LimitExceeded,
                                              text.substr(LIMIT_PREFIX.size()));
    return InterpreterError::exception(std::string(value::exception_type_name(x)), text,
                                       std::string(exc_name(value::builtin_kind(x))));
}

// Drops the classes that only the state's table of classes by name still holds: the table
// serves the snapshot and holds no class alive once the script has let go of it, so deleting
// every class a script made gives their bytes back. A class a deleted subclass held as a base
// goes in a later pass.
void release_unheld_classes(state::InterpreterState& s) {
    std::vector<Symbol> unheld;
    do {
        unheld.clear();
        for (const auto& e : s.classes.entries())
            if (e.bound && e.value.is_object() && e.value.object()->refs == 1)
                unheld.push_back(e.name);
        for (const Symbol name : unheld) s.classes.remove(name);
    } while (!unheld.empty());
}

// The names a run's parse makes, given back unless kept (see SymbolTable::begin_parse).
class ParsedNames {
public:
    explicit ParsedNames(SymbolTable& symbols) : symbols_(symbols) { symbols_.begin_parse(); }
    ParsedNames(const ParsedNames&) = delete;
    ParsedNames& operator=(const ParsedNames&) = delete;
    ~ParsedNames() {
        if (!kept_) symbols_.end_parse(false);
    }
    void keep() {
        symbols_.end_parse(true);
        kept_ = true;
    }

private:
    SymbolTable& symbols_;
    bool kept_ = false;
};

// Each tool's name interned, with what it is to the run's code marked on its symbol: a name
// that is no tool is then told apart by its id alone.
void mark_tool_names(state::InterpreterState& s, const tools::Tools& registry) {
    static std::atomic<std::uint64_t> runs{0};
    s.tool_names.clear();
    s.tools_run = registry.empty() ? 0 : ++runs;
    registry.for_each_name([&](std::string_view name) {
        const Symbol symbol = s.symbols.intern(name);
        if (symbol.id >= s.tool_names.size()) s.tool_names.resize(symbol.id + 1, 0);
        s.tool_names[symbol.id] =
            state::InterpreterState::TOOL_REGISTERED |
            (tools::is_static_tool_name(name) ? 0 : state::InterpreterState::TOOL_DISPATCHED);
    });
}

} // namespace

InterpreterResponse Interpreter::execute(std::string_view source, InputVariables inputs,
                                         const tools::Tools* call_tools,
                                         std::shared_ptr<std::atomic<bool>> cancelled,
                                         bool blocking_caller) {
    state::InterpreterState& s = *state_;
    state::StateScope scope(s);
    s.begin_run();
    tools::ToolRun& run = *s.tool_run;
    if (tools_ && call_tools) {
        run.registry = tools_->merged_with(*call_tools);
    } else if (tools_ || call_tools) {
        run.registry = tools_ ? *tools_ : *call_tools;
    }
    run.start = s.start_time;
    run.memory_limit = s.heap.limit();
    run.cancelled = std::move(cancelled);
    run.blocking_caller = blocking_caller;
    s.run_tools = &run.registry;
    s.run_has_tools = !run.registry.empty();
    mark_tool_names(s, run.registry);
    tools::ToolRunScope run_scope(run);
    InterpreterResponse response;
    auto finish = [&](std::optional<InterpreterError> error) {
        s.call_depth = 0;
        s.nesting_depth = 0;
        s.frames.trim();
        release_unheld_classes(s);
        value::free_dropped(s.heap);
        account_trees();
        run.accounted->store(s.heap.accounted(), std::memory_order_relaxed);
        s.active_exceptions.clear();
        s.output_redirects.clear();
        s.error_redirects.clear();
        // The handlers hold host callables, which often refer back to the host's objects.
        run.registry = tools::Tools();
        run.cancelled.reset();
        run.blocking_caller = false;
        s.run_tools = nullptr;
        s.run_has_tools = false;
        s.tool_names.clear();
        s.tools_run = 0;
        s.end_bounds();
        response.stdout_text = s.output;
        response.error = std::move(error);
        return std::move(response);
    };
    // A failed allocation anywhere in the run (parse, analysis, evaluation) ends it with the
    // memory-limit error; the state stays usable.
    std::optional<InterpreterError> error;
    try {
        error = run_source(source, inputs, run);
    } catch (const std::bad_alloc&) {
        error = InterpreterError::with_message(ErrorKind::LimitExceeded, "out of memory");
    }
    return finish(std::move(error));
}

void Interpreter::account_trees() {
    value::Heap& heap = state_->heap;
    std::erase_if(trees_, [&](ChargedTree& t) {
        if (!t.tree.expired()) return false;
        heap.credit(t.charged + *t.compiled);
        return true;
    });
}

void Interpreter::keep_charged(const std::shared_ptr<const ast::Tree>& tree,
                               std::uint64_t charged) {
    auto compiled = std::make_shared<std::uint64_t>(0);
    tree->compiled_charge = compiled;
    trees_.push_back(ChargedTree{tree, charged, std::move(compiled)});
}

std::optional<InterpreterError>
Interpreter::run_source(std::string_view source, InputVariables& inputs, tools::ToolRun& run) {
    state::InterpreterState& s = *state_;
    for (auto& [name, value] : inputs) {
        if (!security::is_name_allowed(name))
            return InterpreterError::with_message(
                ErrorKind::SecurityError,
                security::name_refusal(security::NameContext::Assignment, name));
        auto bound = s.set_variable(s.symbols.intern(name), std::move(value));
        if (!bound) return outcome(std::move(bound).error());
    }
    if (source.size() > MAX_SOURCE_BYTES)
        return InterpreterError::with_message(
            ErrorKind::SyntaxError, fill("source exceeds the {}-byte limit", MAX_SOURCE_BYTES));
    if (bracket_depth_exceeds(source, s.limits.max_recursion_depth))
        return InterpreterError::with_message(ErrorKind::SyntaxError,
                                              "expression nesting is too deep");
    // The identifiers the source brings are charged as they are read and kept only once it
    // is read and they fit the limit: a source that fails to parse, or whose names the limit
    // has no room for, gives them back (after its tree, the only holder, is gone).
    ParsedNames names(s.symbols);
    auto module = std::make_shared<eval::Module>();
    {
        auto parsed = grow_stack([&] { return parser::parse_module(source, s.symbols); });
        if (!parsed) return std::move(parsed).error();
        module->tree = std::move(parsed->tree);
        module->tree->source = source;
        auto analysed =
            grow_stack([&] { return eval::analyse_scopes(*module, parsed->scopes, s.symbols); });
        if (!analysed) return std::move(analysed).error();
    }
    // The tree is charged before anything of it runs: the functions it defines may keep it past
    // the run.
    const std::uint64_t tree_bytes = snapshot::tree_charge(*module->tree);
    if (auto room = s.heap.charge(tree_bytes); !room) return outcome(std::move(room).error());
    names.keep();
    const std::shared_ptr<const ast::Tree> tree(module, module->tree.get());
    keep_charged(tree, tree_bytes);
    eval::Frame frame;
    frame.state = &s;
    frame.tree = &tree;
    s.module_doc = module_docstring(*tree);
    std::optional<InterpreterError> error;
    for (const ast::Stmt* stmt : tree->body) {
        auto r = eval::eval_stmt(frame, stmt);
        if (!r) {
            error = outcome(std::move(r).error());
            break;
        }
    }
    // Generators dropped on the way out are closed, as CPython closes them, unless the run was
    // stopped by a limit or cancelled: then none of their code runs.
    if (!error) {
        if (auto closed = eval::functions::close_suspended_generators(s))
            error = outcome(std::move(*closed));
    } else if (error->kind == ErrorKind::LimitExceeded || (run.cancelled && run.cancelled->load()))
        eval::functions::drop_unreachable_generators(s);
    else
        eval::functions::close_unreachable_generators(s);
    return error;
}

std::optional<Value> Interpreter::get_variable(std::string_view name) {
    Symbol sym;
    if (!state_->symbols.find(name, sym)) return std::nullopt;
    if (const Value* v = state_->variables.find(sym)) return *v;
    return std::nullopt;
}

std::vector<std::string> Interpreter::state_keys() {
    std::vector<std::string> out;
    for (const auto& e : state_->variables.entries()) {
        if (!e.bound) continue;
        const std::string_view name = state_->symbols.text(e.name);
        if (name.empty() || name[0] != '_') out.emplace_back(name);
    }
    return out;
}

std::expected<std::string, InterpreterError> Interpreter::export_state() {
    auto blob = snapshot::export_state(*state_);
    if (!blob) return std::unexpected(outcome(std::move(blob).error()));
    return std::move(*blob);
}

std::expected<void, InterpreterError> Interpreter::import_state(std::string_view blob) {
    try {
        std::vector<std::shared_ptr<const ast::Tree>> trees;
        auto done = snapshot::import_state(*state_, blob, trees);
        for (const auto& tree : trees) keep_charged(tree, snapshot::tree_charge(*tree));
        if (!done) return std::unexpected(outcome(std::move(done).error()));
    } catch (const std::bad_alloc&) {
        return std::unexpected(
            InterpreterError::with_message(ErrorKind::LimitExceeded, "out of memory"));
    }
    return {};
}

std::uint64_t Interpreter::accounted_bytes() {
    return state_->heap.accounted();
}

} // namespace quorvane::interpreter
