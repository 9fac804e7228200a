#include "eval/str_symbol.hpp"
#include "eval/class_lookup.hpp"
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

Result<Value> symbol_str(Symbol name) {
    state::InterpreterState& state = state::current();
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

NameProbe::NameProbe(const Value& str, const Value& object, std::initializer_list<Symbol> hooks)
    : str_(str) {
    state::InterpreterState& state = state::current();
    const std::size_t before = state.symbols.size();
    name_ = str_symbol(str);
    made_ = state.symbols.size() == before + 1 && name_.id == before;
    for (Symbol hook : hooks)
        if (made_ && find_special(object, hook)) made_ = false;
    ops_ = state.ops;
}

// A step that ran no operation ran no user code: nothing but the step's own builtin work,
// which keeps no symbol it did not find, saw the new one. Names made after it (none is, by a
// step that failed without running code) would keep it.
NameProbe::~NameProbe() {
    if (!made_) return;
    state::InterpreterState& state = state::current();
    if (state.ops != ops_ || state.symbols.size() != name_.id + 1u) return;
    auto* s = const_cast<value::StrObject*>(value::str_object(str_));
    if (s->symbol == name_.id + 1) s->symbol = 0;
    if (name_.id < state.symbol_hashes.size()) state.symbol_hashes[name_.id] = 0;
    state.symbols.forget_last(name_);
}

} // namespace quorvane::eval
