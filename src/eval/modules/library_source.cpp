// Runs a library source in a module namespace of its own and keeps the value it defines.
#include "eval/modules/library_source.hpp"

#include "eval/code.hpp"
#include "eval/eval.hpp"
#include "objects/str_object.hpp"
#include "parser/front_end.hpp"
#include "runtime/stack.hpp"
#include "runtime/state.hpp"
#include "runtime/symbol_names.hpp"

namespace quorvane::eval::modules {

namespace {

// The source runs as the module named by the part of `dotted` before its first dot, so its
// names (and the builtins it reads) are its own whatever the script binds; the value it binds
// to `name` is the result.
Result<Value> run_definition(state::InterpreterState& s, std::string_view dotted,
                             std::string_view name, std::string_view source) {
    auto module = std::make_shared<Module>();
    {
        auto parsed = grow_stack([&] { return parser::parse(source, s.symbols); });
        if (!parsed) return fail(EvalError::error(std::move(parsed).error()));
        module->tree = std::move(*parsed);
        auto analysed = grow_stack([&] { return analyse_scopes(*module, s.symbols); });
        if (!analysed) return fail(EvalError::error(std::move(analysed).error()));
    }
    const std::shared_ptr<const ast::Tree> tree(module, module->tree.get());
    state::Variables& globals =
        *s.library_globals.emplace_back(std::make_unique<state::Variables>());
    QV_TRY(s.set_variable(globals, SYM___name__,
                          QV_TRY(value::make_str(dotted.substr(0, dotted.find('.'))))));
    Frame frame;
    frame.state = &s;
    frame.tree = &tree;
    frame.globals = &globals;
    for (const ast::Stmt* stmt : tree->body) QV_TRY(eval_stmt(frame, stmt));
    return *globals.find(s.symbols.intern(name));
}

} // namespace

Result<Value> library_definition(std::string_view dotted, std::string_view name,
                                 std::string_view source) {
    state::InterpreterState& s = state::current();
    for (const auto& [kept, value] : s.module_classes) {
        if (kept == dotted) return value;
    }
    Value defined = QV_TRY(run_definition(s, dotted, name, source));
    s.module_classes.emplace_back(std::string(dotted), defined);
    return defined;
}

} // namespace quorvane::eval::modules
