/*
 * Turns the parser's scope table into FunctionCode records that say where every name of a scope
 * lives, and writes the encoded place into each Name node. analyse_scopes runs a Layout once per
 * module: it checks the memory limit, makes a code for each scope but the module's, then lays the
 * scopes out. Parents must precede children in the table, because a child finds its outer code and
 * its captured names through what its parent has already recorded. The other functions read those
 * records afterwards, for name lookup, qualified names, per-code state and source text.
 */
#include <algorithm>
#include <cstring>
#include <unordered_map>

#include "eval/code.hpp"
#include "objects/function_object.hpp"
#include "parser/ast.hpp"
#include "parser/symtable.hpp"
#include "runtime/memory.hpp"
#include "runtime/symbol_names.hpp"
#include "security/validator.hpp"

namespace quorvane::value {

// The binary search relies on layout_and_patch having sorted `names` by symbol id. A name the
// scope does not have gives a default NameRef.
eval::NameRef FunctionCode::lookup(Symbol name) const {
    auto it = std::lower_bound(names.begin(), names.end(), name.id,
                               [](const auto& e, std::uint32_t id) { return e.first.id < id; });
    if (it != names.end() && it->first == name) return it->second;
    return {};
}

namespace {

// Names made inside a function or lambda say "<locals>"; inside a class or comprehension not.
bool locals_part(eval::CodeKind kind) {
    return kind == eval::CodeKind::Function || kind == eval::CodeKind::Lambda;
}

} // namespace

// A name set in `qualified` wins; otherwise the name is built from the chain of outer codes,
// ending before a library maker or at module level.
std::string FunctionCode::qualname() const {
    if (!qualified.empty()) return qualified;
    std::size_t size = name.size();
    // ".<locals>." takes 10 characters and a plain dot 1. For `g` inside function `f` that is 1 +
    // 10 + 1 = 12, "f.<locals>.g"; for method `m` of class `C` it is 3, "C.m".
    for (const FunctionCode* c = outer; c && !c->library_maker; c = c->outer)
        size += c->name.size() + (locals_part(c->kind) ? 10 : 1);
    // Filling with dots means that a plain separator is already in place, and the loop below only
    // has to step over it.
    std::string out(size, '.');
    std::size_t end = size;
    // Each part is written into its place from the end: the text is made once, at its size.
    auto put = [&](std::string_view part) {
        end -= part.size();
        std::memcpy(out.data() + end, part.data(), part.size());
    };
    put(name);
    // Has to walk exactly the codes the sizing loop counted; one more would write before the start
    // of the string, one fewer would leave dots at the front.
    for (const FunctionCode* c = outer; c && !c->library_maker; c = c->outer) {
        if (locals_part(c->kind))
            put(".<locals>.");
        else
            end -= 1;
        put(c->name);
    }
    return out;
}

} // namespace quorvane::value

namespace quorvane::eval {

namespace {

using parser::Scope;
using parser::ScopeKind;
using namespace parser::binding;

// What one entry of a scope's `unbound_above` set costs the memory account.
constexpr std::uint64_t UNBOUND_ENTRY_BYTES = 16;

// Module is listed only to complete the switch, as run() makes no code for a module scope.
CodeKind code_kind(ScopeKind kind) {
    switch (kind) {
    case ScopeKind::Lambda: return CodeKind::Lambda;
    case ScopeKind::Comprehension: return CodeKind::Comprehension;
    case ScopeKind::Class: return CodeKind::Class;
    case ScopeKind::Module:
    case ScopeKind::Function: break;
    }
    return CodeKind::Function;
}

// Where each name of one scope lives.
struct Storage {
    // Keyed by symbol id. Reading with [] inserts a default NameRef for an id that is absent.
    std::unordered_map<std::uint32_t, NameRef> refs;
    // A class body handing on a free variable while binding the same name in its namespace:
    // where its inner scopes find the cell.
    std::unordered_map<std::uint32_t, NameRef> passed_refs;
};

class Layout {
public:
    // Module, table and symbols are held by reference and must outlive the layout. The two vectors
    // get their full size here because they are indexed by scope index.
    Layout(Module& m, const parser::ScopeTable& table, const SymbolTable& symbols)
        : module_(m), table_(table), symbols_(symbols), storage_(table.scopes.size()),
          codes_(table.scopes.size(), nullptr) {}

    std::expected<void, error::InterpreterError> run() {
        // The analysis keeps a scope and a code per function, lambda, class and comprehension;
        // they count against the memory limit while it runs.
        std::uint64_t bytes = table_.unbound_entries * UNBOUND_ENTRY_BYTES;
        for (const Scope& scope : table_.scopes) {
            if (scope.kind != ScopeKind::Module)
                bytes += sizeof(Scope) + sizeof(FunctionCode) + name(scope).size();
        }
        // Checked before anything is allocated or stored, so a refusal leaves the module as it
        // was.
        if (auto checked = check_layout_memory(bytes); !checked) return checked;
        std::size_t functions = 0;
        for (const Scope& scope : table_.scopes) functions += scope.kind != ScopeKind::Module;
        // The array is allocated once at its final size, since codes_, the `outer` links and the
        // tree's code slots all keep raw pointers into it.
        module_.codes = std::make_shared<FunctionCode[]>(functions);
        module_.code_count = functions;
        // code_state sizes its array by this count, so it has to be set before the first state is
        // asked for.
        module_.tree->code_count = static_cast<std::uint32_t>(functions);
        module_.layout_bytes = bytes;
        // Every code exists before the first layout, but each one reads its parent's entry in
        // codes_, so the table order matters already here.
        for (const Scope& scope : table_.scopes) {
            if (scope.kind != ScopeKind::Module) make_code(scope);
        }
        for (const Scope& scope : table_.scopes) layout_and_patch(scope);
        return {};
    }

private:
    std::string_view name(const Scope& scope) const {
        return scope.label.empty() ? symbols_.text(scope.name) : scope.label;
    }

    void make_code(const Scope& scope) {
        FunctionCode* code = &module_.codes[made_];
        code->index = static_cast<std::uint32_t>(made_++);
        code->kind = code_kind(scope.kind);
        code->name = std::string(name(scope));
        // The module has no code, so a function at the top level gets a null `outer`, which ends
        // the walk in qualname.
        code->outer = scope.parent ? codes_[scope.parent->index] : nullptr;
        code->is_generator = scope.is_generator;
        code->awaits = scope.awaits;
        if (const ast::Arguments* a = scope.args) {
            code->params = scope.params;
            code->posonly_count = a->posonlyargs.size;
            // Includes the positional-only ones: `def f(a, /, b, *, c)` gives 1 positional-only, 2
            // positional and 1 keyword-only.
            code->positional_count = a->posonlyargs.size + a->args.size;
            code->kwonly_count = a->kwonlyargs.size;
            code->has_vararg = a->vararg != nullptr;
            code->has_kwarg = a->kwarg != nullptr;
        }
        codes_[scope.index] = code;
        *scope.code_slot = code;
    }

    // Where an inner scope finds `s` in `scope`. The entry in passed_refs goes first because, in a
    // class body, refs may name the class attribute instead of the cell.
    NameRef passed_ref(const Scope& scope, Symbol s) {
        Storage& storage = storage_[scope.index];
        auto it = storage.passed_refs.find(s.id);
        return it == storage.passed_refs.end() ? storage.refs[s.id] : it->second;
    }

    void layout_and_patch(const Scope& scope) {
        Storage& storage = storage_[scope.index];
        if (FunctionCode* code = codes_[scope.index]) {
            const bool is_class = scope.is_class();
            // Parameters take local slots 0 to n-1 in their declared order, before any other local
            // is numbered.
            for (std::uint32_t i = 0; i < code->params.size(); ++i) {
                code->local_names.push_back(code->params[i]);
                storage.refs[code->params[i].id] = {NameKind::Local, i};
            }
            code->local_count = static_cast<std::uint32_t>(code->params.size());
            for (Symbol s : scope.order) {
                const std::uint16_t f = scope.get(s);
                NameRef ref;
                // The order of these tests matters, as a name can carry several flags: a captured
                // parameter, for one, must reach the cell branch before the plain parameter
                // branch.
                if (f & GLOBAL) {
                    ref = {NameKind::Global, 0};
                } else if (f & PASSED) {
                    // free_names and closure_sources grow together, so this index is valid in
                    // both.
                    ref = {NameKind::Free, static_cast<std::uint32_t>(code->free_names.size())};
                    code->free_names.push_back(s);
                    NameRef outer = passed_ref(*scope.parent, s);
                    // Records whether the parent holds the cell in its free list or among its own
                    // cells, and at which index. If f binds x and h, nested in g, reads it, g
                    // records {false, 0} and h records {true, 0}.
                    code->closure_sources.push_back({outer.kind == NameKind::Free, outer.index});
                    // A class body's nonlocal name is the cell itself, as in a function.
                    if (is_class && (f & BOUND) && !(f & NONLOCAL) && s != SYM___class__) {
                        // The class body reads and stores the name in its namespace while its
                        // methods still get the outer variable: passed_refs keeps the free
                        // reference for them before `ref` is replaced.
                        storage.passed_refs[s.id] = ref;
                        ref = {NameKind::Class, 0};
                    }
                } else if ((f & BOUND) && (f & CAPTURED)) {
                    ref = {NameKind::Cell, code->cell_count++};
                    code->cell_names.push_back(s);
                    if (f & PARAM) {
                        const auto p = std::find(code->params.begin(), code->params.end(), s);
                        // The argument arrives in the parameter's local slot, and this pair says
                        // which cell it belongs to. In `def f(a, b)` with only `b` captured the
                        // pair is (1, 0).
                        code->param_cells.emplace_back(
                            static_cast<std::uint32_t>(p - code->params.begin()), ref.index);
                    }
                } else if (f & PARAM) {
                    // Keeps the slot given by the parameter loop above; a new one would break the
                    // match between argument position and slot.
                    ref = storage.refs[s.id];
                } else if (f & BOUND) {
                    if (is_class) {
                        ref = {NameKind::Class, 0};
                    } else {
                        // Numbering goes on after the parameters: with two of them the first other
                        // local gets slot 2, which is also its place in local_names.
                        ref = {NameKind::Local, code->local_count++};
                        code->local_names.push_back(s);
                    }
                } else {
                    // A class body reads its namespace first also for names it never binds:
                    // __prepare__ may have put them there.
                    ref = {is_class ? NameKind::Class : NameKind::Global, 0};
                }
                storage.refs[s.id] = ref;
                code->names.emplace_back(s, ref);
            }
            // FunctionCode::lookup searches this list by halving, so it must be sorted by the same
            // key, the symbol id.
            std::sort(code->names.begin(), code->names.end(),
                      [](const auto& a, const auto& b) { return a.first.id < b.first.id; });
            // True when positional arguments can fill the first local slots as they come, with
            // nothing to gather and no cells to create. Default values play no part in this test.
            code->plain_positional = code->kwonly_count == 0 && !code->has_vararg &&
                                     !code->has_kwarg && code->cell_count == 0;
        }
        for (ast::Name* n : scope.name_nodes) {
            NameRef ref;
            // Tested before the kind of scope, so a name that is not allowed is marked Blocked at
            // module level too. Other module-level names keep the default NameRef.
            if (!security::is_name_allowed(symbols_.text(n->id))) {
                // A class body's store of the name binds a class attribute, which never
                // shadows the builtin; reading the name stays refused.
                const bool attribute = scope.is_class() && n->ctx == ast::ExprContext::Store &&
                                       storage.refs[n->id.id].kind == NameKind::Class;
                ref = attribute ? storage.refs[n->id.id] : NameRef{NameKind::Blocked, 0};
            } else if (scope.kind != ScopeKind::Module) {
                ref = storage.refs[n->id.id];
            }
            n->slot = ref.encode();
        }
    }

    Module& module_;
    const parser::ScopeTable& table_;
    const SymbolTable& symbols_;
    std::vector<Storage> storage_;     // by scope index
    std::vector<FunctionCode*> codes_; // by scope index; null for the module
    std::size_t made_ = 0;             // codes made into the module's array
};

} // namespace

// Only asks whether the bytes fit and converts the error to the type the analysis returns.
std::expected<void, error::InterpreterError> check_layout_memory(std::uint64_t bytes) {
    if (auto room = value::check_room(bytes); !room)
        return std::unexpected(std::move(room.error().interpreter_error()));
    return {};
}

// The states are made on first use, one per code of the tree. `code` must belong to this very
// tree, since its index is used unchecked.
CodeState& code_state(const ast::Tree& tree, const FunctionCode& code) {
    if (!tree.code_states) [[unlikely]]
        tree.code_states = std::make_shared<CodeState[]>(tree.code_count);
    return tree.code_states[code.index];
}

std::expected<void, error::InterpreterError>
analyse_scopes(Module& module, const parser::ScopeTable& scopes, const SymbolTable& symbols) {
    return Layout(module, scopes, symbols).run();
}

// Builds the name once and keeps it in the code's state. A name longer than KEPT_QUALNAME is not
// kept: the result is null, and the caller has to get the text from qualname() itself.
const std::string* code_qualname(const ast::Tree& tree, const FunctionCode& code) {
    if (!code.qualified.empty()) return &code.qualified;
    CodeState& state = code_state(tree, code);
    if (state.qualified.empty()) {
        std::string made = code.qualname();
        if (made.size() > KEPT_QUALNAME) return nullptr;
        state.qualified = std::move(made);
    }
    return &state.qualified;
}

// The result is a view into the function's own source or its tree's, so it must not outlive them.
// An explicit `source` goes first; without a tree or a definition node that same field is
// returned, even when empty.
std::string_view definition_text(const value::FunctionObject& fn) {
    if (!fn.source.empty() || !fn.tree || (!fn.def && !fn.lambda)) return fn.source;
    const ast::Pos& pos = fn.def ? fn.def->pos : fn.lambda->pos;
    const std::string_view text = fn.tree->source;
    // The end offset is exclusive, so offsets 4 and 10 give six bytes. An empty or reversed range,
    // or one past the end of the source, gives empty text rather than a failing substr.
    if (pos.offset < pos.end_offset && pos.end_offset <= text.size())
        return text.substr(pos.offset, pos.end_offset - pos.offset);
    return {};
}

} // namespace quorvane::eval
