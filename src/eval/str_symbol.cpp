#include "eval/str_symbol.hpp"
#include "eval/classes/class_lookup.hpp"
#include "objects/class_object.hpp"
#include "objects/counted_names.hpp"
#include "objects/pyhash.hpp"
#include "objects/str_object.hpp"
#include "runtime/memory.hpp"
#include "runtime/state.hpp"

namespace quorvane::eval {

namespace {

// A symbol id kept on a str is one of the table of the heap it was made in, so it holds only
// while the str is that heap's, which is the running interpreter's.
bool owned_here(const value::StrObject& s) {
    const value::Heap* heap = value::current_heap();
    return s.heap_tag != 0 && heap && s.heap_tag == heap->tag();
}

} // namespace

Symbol str_symbol(const Value& str) {
    auto* s = const_cast<value::StrObject*>(value::str_object(str));
    if (s->symbol != 0 && owned_here(*s)) [[likely]]
        return Symbol{s->symbol - 1};
    const Symbol name = state::current().symbols.intern(s->view());
    if (owned_here(*s)) s->symbol = name.id + 1;
    return name;
}

Symbol str_counted_symbol(const Value& str, bool& made) {
    auto* s = const_cast<value::StrObject*>(value::str_object(str));
    made = false;
    if (s->symbol != 0 && owned_here(*s)) return Symbol{s->symbol - 1};
    SymbolTable& symbols = state::current().symbols;
    const Symbol name = symbols.intern_counted(s->view(), made);
    if (!symbols.counted(name) && owned_here(*s)) s->symbol = name.id + 1;
    return name;
}

Symbol class_record_symbol(value::ClassObject& owner, const Value& str) {
    bool made = false;
    const Symbol name = str_counted_symbol(str, made);
    value::hold_class_record_name(owner, name);
    return name;
}

Symbol StepNames::take(const Value& str) {
    bool made = false;
    const Symbol name = str_counted_symbol(str, made);
    SymbolTable& symbols = state::current().symbols;
    if (symbols.counted(name)) {
        symbols.hold(name);
        held_.push_back(name);
    }
    return name;
}

StepNames::~StepNames() {
    SymbolTable& symbols = state::current().symbols;
    for (Symbol name : held_) symbols.release(name);
}

namespace {

[[gnu::always_inline]] inline Result<Value> known_str(state::InterpreterState& state, Symbol name) {
    // The str keeps the id: the name must outlive it.
    state.symbols.pin(name);
    Value v = QV_TRY(value::make_str(state.symbols.text(name)));
    auto* s = const_cast<value::StrObject*>(value::str_object(v));
    if (owned_here(*s)) s->symbol = name.id + 1;
    // The str comes hashed: a name made into a dict key call after call hashes its text once.
    std::vector<std::int64_t>& hashes = state.symbol_hashes;
    if (name.id >= hashes.size()) hashes.resize(name.id + 1, 0);
    if (hashes[name.id] == 0) hashes[name.id] = pyhash::hash_str(s->view());
    s->hash = hashes[name.id];
    s->flags |= value::OBJ_HASHED;
    return v;
}

} // namespace

Result<Value> symbol_str(Symbol name) {
    return known_str(state::current(), name);
}

Result<Value> keyword_str(Symbol name) {
    state::InterpreterState& state = state::current();
    if (state.symbols.counted(name)) [[unlikely]] {
        Value v = QV_TRY(value::make_str(state.symbols.text(name)));
        auto* s = const_cast<value::StrObject*>(value::str_object(v));
        s->hash = pyhash::hash_str(s->view());
        s->flags |= value::OBJ_HASHED;
        return v;
    }
    std::vector<Value>& made = state.keyword_strs;
    if (name.id < made.size() && !made[name.id].is_none()) [[likely]]
        return made[name.id];
    Value v = QV_TRY(known_str(state, name));
    if (name.id >= made.size()) made.resize(name.id + 1);
    made[name.id] = v;
    return v;
}

// A str that knows its symbol knows a pinned one (str_symbol and symbol_str pin what they
// keep on a str); any other is looked up without pinning, and a counted name is not kept on
// the str, which may outlive it.
NameProbe::NameProbe(const Value& str, const Value& object, std::initializer_list<Symbol> hooks)
    : object_(object) {
    state::InterpreterState& state = state::current();
    auto* s = const_cast<value::StrObject*>(value::str_object(str));
    bool made = false;
    if (s->symbol != 0 && owned_here(*s))
        name_ = Symbol{s->symbol - 1};
    else
        name_ = state.symbols.intern_counted(s->view(), made);
    counted_ = state.symbols.counted(name_);
    for (Symbol hook : hooks)
        if (counted_ && classes::find_special(object, hook)) {
            state.symbols.pin(name_);
            counted_ = false;
        }
    // A pinned name may be kept on the str: `getattr(o, "name")` looks its name up once.
    if (!counted_ && owned_here(*s)) s->symbol = name_.id + 1;
    // The probe holds the name through the step: a collection the step's charges run may free
    // the last other holder before the step stores the name.
    if (counted_) state.symbols.hold(name_);
    ops_ = state.ops;
}

// A step that ran no operation ran no user code: nothing but the step's own builtin work saw
// the name. That work keeps a counted name only in the attribute map of an instance, a class or
// a function, which counts it; a name found or stored on anything else may be held where
// nothing counts it.
NameProbe::~NameProbe() {
    if (!counted_) return;
    SymbolTable& symbols = state::current().symbols;
    if (!symbols.counted(name_)) return;
    const bool counting = object_.is(Kind::Instance) || object_.is(Kind::Class) ||
                          object_.is(Kind::Function) || object_.is(Kind::Lambda);
    if (state::current().ops != ops_ || (kept_ && (!counting || symbols.holders(name_) == 1)))
        symbols.pin(name_);
    else
        symbols.release(name_);
}

} // namespace quorvane::eval
