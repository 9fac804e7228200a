/*
 * Reads, binds and unbinds the names of an interpreted program by the storage kind in a NameRef: a
 * frame slot, a shared cell, the class namespace or the module's variables. load_name, store_name,
 * name_place and delete_name switch on the same kinds, so a change to how a kind marks "unbound"
 * has to reach all four. Reads that end at module level go through load_global, which tries the
 * module, then the tools, then the fallbacks. binding_ref turns a refused name into the Blocked
 * kind, which the load, store and delete paths answer with a SecurityError. check_assignable is a
 * separate test that store_name does not make.
 */
#include "eval/names.hpp"

#include <array>

#include "eval/classes/enum_body.hpp"
#include "eval/internal.hpp"
#include "objects/exception_value.hpp"
#include "objects/str_object.hpp"
#include "runtime/symbol_names.hpp"
#include "security/validator.hpp"
#include "text/fill.hpp"

namespace quorvane::eval {

std::string_view symbol_text(Symbol s) {
    return state::current().symbols.text(s);
}

namespace {

// The context (access or assignment) selects the wording; load_name and delete_name both pass
// Access.
EvalError refusal(Frame& f, security::NameContext context, Symbol name) {
    return EvalError::error(error::ErrorKind::SecurityError,
                            security::name_refusal(context, f.state->symbols.text(name)));
}

EvalError unbound_local(Frame& f, Symbol name) {
    return value::raise_new(Exc::UnboundLocalError,
                            fill("cannot access local variable '{}' where it is not associated "
                                 "with a value",
                                 f.state->symbols.text(name)));
}

EvalError unbound_free(Frame& f, Symbol name) {
    return value::raise_new(Exc::NameError,
                            fill("cannot access free variable '{}' where it is not associated "
                                 "with a value in enclosing scope",
                                 f.state->symbols.text(name)));
}

// Built at compile time and indexed by symbol id, which works because predefined symbols have ids
// below PREDEFINED_COUNT.
constexpr auto PROTECTED_TABLE = [] {
    std::array<bool, sym::PREDEFINED_COUNT> table{};
    for (Symbol s :
         {SYM_print,    SYM_len,  SYM_range,      SYM_str,        SYM_int,   SYM_float,
          SYM_bool,     SYM_type, SYM_isinstance, SYM_issubclass, SYM_super, SYM_hasattr,
          SYM_callable, SYM_abs,  SYM_round,      SYM_min,        SYM_max,   SYM_sum,
          SYM_all,      SYM_any,  SYM_sorted,     SYM_enumerate,  SYM_zip,   SYM_reversed,
          SYM_chr,      SYM_ord,  SYM_list,       SYM_tuple,      SYM_dict,  SYM_set,
          SYM_filter,   SYM_map,  SYM_object})
        table[s.id] = true;
    return table;
}();

} // namespace

// The header declares both constants extern, which gives them external linkage. The count bounds
// the id in is_protected_name before the table is read, since later symbols have ids beyond it.
const std::uint32_t PREDEFINED_NAME_COUNT = sym::PREDEFINED_COUNT;
const bool* const PROTECTED_NAMES = PROTECTED_TABLE.data();

// The name's text is fetched only once the assignment is refused, so the usual path costs two flag
// tests.
Result<void> check_assignable(Frame& f, Symbol name) {
    if (!is_protected_name(name) && !f.state->names_tool(name)) [[likely]]
        return {};
    const std::string_view text = f.state->symbols.text(name);
    return fail(error::ErrorKind::SecurityError,
                fill("cannot assign to name '{}': doing this would erase the existing tool", text));
}

Result<Value> load_global(state::InterpreterState& s, const state::Variables& globals,
                          Symbol name) {
    if (const Value* v = globals.find(name)) return *v;
    // Tools come after module variables, so a variable of the same name would hide the tool.
    if (s.tool_bits(name) & state::InterpreterState::TOOL_DISPATCHED) [[unlikely]]
        return Value::static_name(Kind::ToolName, s.symbols.text(name));
    // A symbol id can lie past the end of this table, and a none entry means the name has no
    // fallback.
    if (name.id < s.fallback_names.size() && !s.fallback_names[name.id].is_none())
        return s.fallback_names[name.id];
    // Compared by address: only the script's own namespace falls back to module_doc, and only when
    // it holds no __doc__ variable, which the first lookup would have found.
    if (name == SYM___doc__ && &globals == &s.variables) return s.module_doc;
    return fail(EvalError::error(error::InterpreterError::name_not_defined(s.symbols.text(name))));
}

Result<Value> load_name(Frame& f, Symbol name, NameRef ref) {
    switch (ref.kind) {
    case NameKind::Local: {
        const Value& v = f.locals[ref.index];
        if (is_unbound(v)) [[unlikely]]
            return fail(unbound_local(f, name));
        return v;
    }
    case NameKind::Global: return load_global(*f.state, globals_of(f), name);
    case NameKind::Cell: {
        const value::CellObject& c = *f.cells[ref.index];
        // The flag, not the stored value, says whether a cell is bound. A Cell reports an unbound
        // local because this frame owns the variable; a Free one reports the enclosing scope.
        if (!c.bound) return fail(unbound_local(f, name));
        return c.value;
    }
    case NameKind::Free: {
        const value::CellObject& c = *f.function->closure[ref.index];
        if (!c.bound) return fail(unbound_free(f, name));
        return c.value;
    }
    case NameKind::Class:
        // The class's own namespace comes first, then the module. So `x = x` in a class body reads
        // the module's x and stores a class attribute.
        if (f.class_namespace) {
            if (const Value* v = f.class_namespace->find(name)) return *v;
        }
        return load_global(*f.state, globals_of(f), name);
    case NameKind::Blocked: return fail(refusal(f, security::NameContext::Access, name));
    }
    return Value();
}

Result<void> store_name(Frame& f, Symbol name, NameRef ref, Value v) {
    switch (ref.kind) {
    case NameKind::Local: f.locals[ref.index] = std::move(v); return {};
    case NameKind::Global: return f.state->set_variable(globals_of(f), name, std::move(v));
    case NameKind::Cell: {
        value::CellObject& c = *f.cells[ref.index];
        c.value = std::move(v);
        // Setting the flag with the value makes the variable visible to the closures that share
        // this cell.
        c.bound = true;
        return {};
    }
    case NameKind::Free: {
        value::CellObject& c = *f.function->closure[ref.index];
        c.value = std::move(v);
        c.bound = true;
        return {};
    }
    case NameKind::Class:
        // Tested before the plain class store. It dereferences class_namespace unchecked, so a
        // frame with an enum_body must have one too.
        if (f.enum_body)
            return classes::enum_body_store(*f.enum_body, *f.class_namespace, name, std::move(v));
        if (f.class_namespace) {
            f.class_namespace->set(name, std::move(v));
            return {};
        }
        return f.state->set_variable(globals_of(f), name, std::move(v));
    case NameKind::Blocked: return fail(refusal(f, security::NameContext::Assignment, name));
    }
    return {};
}

// Makes no error itself: null stands alike for an unbound name, a class-body name and a blocked
// one, and load_name is what tells them apart. A builtin that is no module variable also gives
// null.
Value* name_place(Frame& f, Symbol name, NameRef ref) {
    switch (ref.kind) {
    case NameKind::Local: return is_unbound(f.locals[ref.index]) ? nullptr : &f.locals[ref.index];
    case NameKind::Global: return globals_of(f).find(name);
    case NameKind::Cell:
    case NameKind::Free: {
        value::CellObject& c =
            ref.kind == NameKind::Cell ? *f.cells[ref.index] : *f.function->closure[ref.index];
        return c.bound ? &c.value : nullptr;
    }
    case NameKind::Class:
    case NameKind::Blocked: return nullptr;
    }
    return nullptr;
}

Result<void> delete_name(Frame& f, Symbol name, NameRef ref) {
    switch (ref.kind) {
    case NameKind::Local:
        if (is_unbound(f.locals[ref.index])) return fail(unbound_local(f, name));
        f.locals[ref.index] = unbound_slot();
        return {};
    case NameKind::Cell:
    case NameKind::Free: {
        value::CellObject& c =
            ref.kind == NameKind::Cell ? *f.cells[ref.index] : *f.function->closure[ref.index];
        if (!c.bound)
            return fail(ref.kind == NameKind::Cell ? unbound_local(f, name)
                                                   : unbound_free(f, name));
        // Clearing the value drops the cell's reference to it; clearing the flag makes the next
        // read, here or in a closure sharing the cell, raise.
        c.value = Value();
        c.bound = false;
        return {};
    }
    case NameKind::Class:
        if (f.class_namespace && f.class_namespace->remove(name)) return {};
        [[fallthrough]];
    case NameKind::Global:
        if (f.state->delete_variable(globals_of(f), name)) return {};
        return fail(EvalError::error(
            error::InterpreterError::name_not_defined(f.state->symbols.text(name))));
    case NameKind::Blocked: return fail(refusal(f, security::NameContext::Access, name));
    }
    return {};
}

// The view points into the string held by the module's __name__ variable, so it must not outlive
// that value. A missing or non-string __name__ reads as "__main__".
std::string_view module_name(const Frame& f) {
    const Value* name = globals_of(f).find(SYM___name__);
    return name && name->is(Kind::String) ? value::str_view(*name) : "__main__";
}

Result<Value> module_name_value(const Frame& f) {
    const Value* name = globals_of(f).find(SYM___name__);
    if (name && name->is(Kind::String)) return *name;
    return value::make_str("__main__");
}

// Without code the NameRef keeps its default. A refused name loses the storage found for it, so
// the store_name that follows raises instead of binding.
NameRef binding_ref(const Frame& f, Symbol name) {
    NameRef ref;
    if (f.code) ref = f.code->lookup(name);
    // A class body's own binding makes a class attribute, which never shadows the builtin.
    if (!security::is_name_allowed(f.state->symbols.text(name)) &&
        !(ref.kind == NameKind::Class && f.class_namespace))
        ref = {NameKind::Blocked, 0};
    return ref;
}

} // namespace quorvane::eval
