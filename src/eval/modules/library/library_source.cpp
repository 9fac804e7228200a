// Runs a library source, parsed once per process, in a module namespace of its own and keeps
// the value it defines.
#include "eval/modules/library/library_source.hpp"

#include <algorithm>
#include <deque>
#include <mutex>
#include <vector>

#include "eval/code.hpp"
#include "eval/constant_fold.hpp"
#include "eval/eval.hpp"
#include "eval/functions/builtins.hpp"
#include "eval/functions/call.hpp"
#include "eval/modules/library/module_copy.hpp"
#include "objects/class_object.hpp"
#include "objects/dict_body.hpp"
#include "objects/function_object.hpp"
#include "objects/str_object.hpp"
#include "parser/front_end.hpp"
#include "runtime/memory.hpp"
#include "runtime/stack.hpp"
#include "runtime/state.hpp"
#include "runtime/symbol_names.hpp"

namespace quorvane::eval::modules::library {

namespace {

// A library source parsed and analysed once per process, against a symbol table of its own on
// the builtin names. It never runs, so its caches stay empty, and it is never freed: every
// interpreter runs a copy of its own, while threads may be reading it.
struct ParsedLibrary {
    // Kept, and found by its text and maker: some sources are put together for each call.
    std::string source;
    // The listed source it was made from, a constant of the program: asked for again, it is
    // found by its address, without comparing the text. Empty for a source put together.
    std::string_view listed;
    std::string maker;
    SymbolTable symbols{functions::builtin_symbols()};
    Module module;
    // The values of its plain literals, folded before any interpreter reads the tree.
    std::deque<Value> literals;
};

// Parsing charges and checks nothing: the copy does, for the interpreter it is made for.
class NoHeap {
public:
    NoHeap() : saved_(value::current_heap()) { value::set_current_heap(nullptr); }
    ~NoHeap() { value::set_current_heap(saved_); }
    NoHeap(const NoHeap&) = delete;
    NoHeap& operator=(const NoHeap&) = delete;

private:
    value::Heap* saved_;
};

// Marks the code of the function `maker` that the library defines at its top level.
void mark_maker(ParsedLibrary& library, std::string_view maker) {
    for (const ast::Stmt* stmt : library.module.tree->body) {
        if (stmt->kind != ast::StmtKind::FunctionDef) continue;
        const auto* def = stmt->as<ast::FunctionDef>();
        if (library.symbols.text(def->name) == maker)
            static_cast<FunctionCode*>(def->scope)->library_maker = true;
    }
}

// The parsed form of `source`, made at its first use in the process; `maker`, when not empty,
// names its maker function, whose code is marked before any interpreter reads it.
std::expected<const ParsedLibrary*, error::InterpreterError>
parsed_library(std::string_view source, std::string_view maker) {
    static std::mutex lock;
    // Made once and never destroyed, so the trees outlive every interpreter's copy.
    static auto& parsed = *new std::vector<const ParsedLibrary*>();
    const std::lock_guard guard(lock);
    for (const ParsedLibrary* p : parsed) {
        const bool same =
            (p->listed.data() == source.data() && p->listed.size() == source.size()) ||
            p->source == source;
        if (same && p->maker == maker) return p;
    }
    auto library = std::make_unique<ParsedLibrary>();
    library->source = source;
    if (is_listed_source(source)) library->listed = source;
    library->maker = maker;
    const NoHeap no_heap;
    auto made = grow_stack([&] { return parser::parse_module(library->source, library->symbols); });
    if (!made) return std::unexpected(std::move(made).error());
    library->module.tree = std::move(made->tree);
    auto analysed =
        grow_stack([&] { return analyse_scopes(library->module, made->scopes, library->symbols); });
    if (!analysed) return std::unexpected(std::move(analysed).error());
    if (!maker.empty()) mark_maker(*library, maker);
    // Every interpreter's functions of the source take their qualified names from here.
    for (std::size_t i = 0; i < library->module.code_count; ++i)
        library->module.codes[i].qualified = library->module.codes[i].qualname();
    auto folded = grow_stack([&]() -> std::expected<void, error::InterpreterError> {
        fold_plain_literals(library->module.tree->body, library->literals);
        mark_unwritten(*library->module.tree, library->symbols);
        return {};
    });
    if (!folded) return std::unexpected(std::move(folded).error());
    return parsed.emplace_back(library.release());
}

} // namespace

LibraryHooks::LibraryHooks() : saved_(state::current().heap.hooks) {
    state::InterpreterState& s = state::current();
    s.heap.hooks = &s.hooks;
}

LibraryHooks::~LibraryHooks() {
    state::current().heap.hooks = saved_;
}

namespace {

// The source runs as the module named by the part of `dotted` before its first dot, so its
// names (and the builtins it reads) are its own whatever the script binds; the value it binds
// to `name` is the result.
Result<Value> run_definition(state::InterpreterState& s, std::string_view dotted,
                             std::string_view name, std::string_view source, bool maker) {
    auto library = parsed_library(source, maker ? name : std::string_view());
    if (!library) return fail(EvalError::error(std::move(library).error()));
    auto copied =
        grow_stack([&] { return copy_module((*library)->module, (*library)->symbols, s.symbols); });
    if (!copied) return fail(EvalError::error(std::move(copied).error()));
    const std::shared_ptr<Module> module = std::move(*copied);
    const LibraryHooks hooks;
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

void strip_prefix(value::QualName& qualname, std::string_view prefix) {
    if (const std::string_view text = qualname; text.starts_with(prefix))
        qualname.assign(text.substr(prefix.size()));
}

} // namespace

void own_library_names(const Value& names, std::string_view maker) {
    const std::string prefix = std::string(maker) + ".<locals>.";
    std::size_t pos = 0;
    const value::DictEntry* e = nullptr;
    while (value::dict_next(*value::dict_body(names), pos, e)) {
        if (e->value.is(Kind::Function)) {
            strip_prefix(e->value.as<value::FunctionObject>()->qualname, prefix);
            continue;
        }
        if (!e->value.is(Kind::Class)) continue;
        auto* cls = e->value.as<value::ClassObject>();
        cls->qualname = cls->name;
        for (const auto& [name, member] : cls->dict.entries()) {
            if (member.is(Kind::Function))
                strip_prefix(member.as<value::FunctionObject>()->qualname, prefix);
        }
    }
}

namespace {

Result<Value> define(std::string_view dotted, std::string_view name, std::string_view source,
                     bool maker) {
    state::InterpreterState& s = state::current();
    for (const auto& [kept, value] : s.module_classes) {
        if (kept == dotted) return value;
    }
    Value defined = QV_TRY(run_definition(s, dotted, name, source, maker));
    s.module_classes.emplace_back(std::string(dotted), defined);
    return defined;
}

} // namespace

Result<Value> library_definition(std::string_view dotted, std::string_view name,
                                 std::string_view source) {
    return define(dotted, name, source, false);
}

namespace {

Result<Value> define_kept(const LibraryKey& key, std::string_view name, std::string_view source,
                          bool maker) {
    if (Value kept = kept_library_names(key); !kept.is_none()) return kept;
    Value defined = QV_TRY(define(key.text, name, source, maker));
    keep_library_names(key, defined);
    return defined;
}

} // namespace

Result<Value> library_definition(const LibraryKey& key, std::string_view name,
                                 std::string_view source) {
    return define_kept(key, name, source, false);
}

Result<Value> library_maker(std::string_view dotted, std::string_view name,
                            std::string_view source) {
    return define(dotted, name, source, true);
}

Result<Value> library_maker(const LibraryKey& key, std::string_view name, std::string_view source) {
    return define_kept(key, name, source, true);
}

LibraryKey::LibraryKey(std::string_view key) : text(key) {
    static std::mutex lock;
    // Never destroyed: keys are made before main and by statics of functions on any thread.
    static auto& keys = *new std::vector<std::string_view>();
    const std::lock_guard guard(lock);
    slot = std::find(keys.begin(), keys.end(), key) - keys.begin();
    if (slot == keys.size()) keys.push_back(key);
}

Result<Value> make_library_names(const LibraryKey& key, std::string_view maker,
                                 std::string_view source, const Args& maker_args) {
    state::InterpreterState& s = state::current();
    const std::string module(key.text.substr(0, key.text.find('.')));
    const Value make = QV_TRY(library_maker(module + "." + std::string(maker), maker, source));
    const LibraryHooks hooks;
    Value names = QV_TRY(functions::call_value(make, maker_args));
    own_library_names(names, maker);
    s.module_classes.emplace_back(std::string(key.text), names);
    keep_library_names(key, names);
    // Each class is known by its dotted name too, as a snapshot writes its instances.
    std::size_t pos = 0;
    const value::DictEntry* entry = nullptr;
    while (value::dict_next(*value::dict_body(names), pos, entry)) {
        if (entry->value.is(Kind::Class) && entry->key.is(Kind::String))
            s.module_classes.emplace_back(module + "." + std::string(value::str_view(entry->key)),
                                          entry->value);
    }
    return names;
}

void keep_library_names(const LibraryKey& key, const Value& names) {
    std::vector<Value>& kept = state::current().library_names;
    if (kept.size() <= key.slot) kept.resize(key.slot + 1);
    kept[key.slot] = names;
}

Value kept_library_names(const LibraryKey& key) {
    const std::vector<Value>& kept = state::current().library_names;
    return key.slot < kept.size() ? kept[key.slot] : Value();
}

// The keys are the maker's own names, all str: a walk over a few entries finds one without
// making and hashing a str for each read.
Result<std::optional<Value>> library_name(const Value& names, std::string_view name) {
    std::size_t pos = 0;
    const value::DictEntry* entry = nullptr;
    while (value::dict_next(*value::dict_body(names), pos, entry))
        if (entry->key.is(Kind::String) && value::str_view(entry->key) == name) return entry->value;
    return std::nullopt;
}

} // namespace quorvane::eval::modules::library
