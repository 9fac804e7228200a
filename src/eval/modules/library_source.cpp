// Runs a library source in a frame of its own and keeps the value it defines.
#include "eval/modules/library_source.hpp"

#include "eval/code.hpp"
#include "eval/eval.hpp"
#include "front_end.hpp"
#include "stack.hpp"
#include "state.hpp"

namespace quorvane::eval::modules {

namespace {

// The source binds `name` as a module variable; the value is taken and the variable put back
// as it was.
Result<Value> run_definition(state::InterpreterState& s, std::string_view name,
                             std::string_view source) {
    auto module = std::make_shared<Module>();
    {
        auto parsed = grow_stack([&] { return parser::parse(source, s.symbols); });
        if (!parsed) return fail(EvalError::error(std::move(parsed).error()));
        module->tree = std::move(*parsed);
        auto analysed = grow_stack([&] { return analyse_scopes(*module, s.symbols); });
        if (!analysed) return fail(EvalError::error(std::move(analysed).error()));
    }
    const std::shared_ptr<const ast::Tree> tree(module, module->tree.get());
    const Symbol symbol = s.symbols.intern(name);
    std::optional<Value> previous;
    if (const Value* v = s.variables.find(symbol)) previous = *v;
    Frame frame;
    frame.state = &s;
    frame.tree = &tree;
    for (const ast::Stmt* stmt : tree->body) QV_TRY(eval_stmt(frame, stmt));
    Value defined = *s.variables.find(symbol);
    if (previous)
        QV_TRY(s.set_variable(symbol, std::move(*previous)));
    else
        s.delete_variable(symbol);
    return defined;
}

} // namespace

Result<Value> library_definition(std::string_view dotted, std::string_view name,
                                 std::string_view source) {
    state::InterpreterState& s = state::current();
    for (const auto& [kept, value] : s.module_classes) {
        if (kept == dotted) return value;
    }
    Value defined = QV_TRY(run_definition(s, name, source));
    s.module_classes.emplace_back(std::string(dotted), defined);
    return defined;
}

} // namespace quorvane::eval::modules
