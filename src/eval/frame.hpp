// The frame of running code: the state, the local slots and cells of a function call, and
// the function whose closure holds the free variables. Module-level code runs in a frame with
// no slots; everything it names is a module variable.
#pragma once

#include <memory>

#include "eval/code.hpp"
#include "objects/function_object.hpp"
#include "objects/generator_object.hpp"
#include "runtime/state.hpp"

namespace quorvane::eval::classes {
struct EnumBody;
}

namespace quorvane::eval {

struct Frame {
    state::InterpreterState* state = nullptr;
    Value* locals = nullptr;
    value::Ref<value::CellObject>* cells = nullptr;
    value::FunctionObject* function = nullptr; // null at module level
    const FunctionCode* code = nullptr;        // null at module level
    // The module namespace of the running code: null for the script's variables, else a
    // library module's own.
    state::Variables* globals = nullptr;
    // The analysed module the running code belongs to, kept alive by its owner (the run, or
    // the function object); nested definitions share it.
    const std::shared_ptr<const ast::Tree>* tree = nullptr;
    // The class namespace while a class body runs (classes build on this).
    value::AttrMap* class_namespace = nullptr;
    // What an enum class body keeps besides its namespace; null in other bodies.
    classes::EnumBody* enum_body = nullptr;
    // The generator whose body this frame runs, which its yields suspend; null elsewhere.
    value::GeneratorFrame* generator = nullptr;
};

inline state::Variables& globals_of(const Frame& f) {
    return f.globals ? *f.globals : f.state->variables;
}

// The value of a local slot while its name is unbound: a kind no frame slot holds otherwise.
inline Value unbound_slot() {
    return Value::inline_value(Kind::Lazy, 0);
}
inline bool is_unbound(const Value& v) {
    return v.is(Kind::Lazy) && !v.is_object();
}

} // namespace quorvane::eval
