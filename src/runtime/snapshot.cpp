// The snapshot's frame and top-level record, and the order of the import's checks. The import
// reads the whole blob into new values, screens the names and sources, and only then swaps the
// new variables and classes in, so a refused blob changes nothing.
#include "runtime/snapshot.hpp"

#include <algorithm>
#include <cstring>
#include <optional>
#include <unordered_map>
#include <unordered_set>

#include "eval/functions/coroutines.hpp"
#include "eval/protocol/protocol_table.hpp"
#include "objects/bytes_object.hpp"
#include "objects/class_object.hpp"
#include "objects/datetime_value.hpp"
#include "objects/exception_kind.hpp"
#include "objects/exception_value.hpp"
#include "objects/function_object.hpp"
#include "objects/tuple.hpp"
#include "objects/value_key.hpp"
#include "parser/ast.hpp"
#include "runtime/snapshot_classes.hpp"
#include "runtime/snapshot_functions.hpp"
#include "runtime/snapshot_json.hpp"
#include "runtime/snapshot_modules.hpp"
#include "runtime/snapshot_read.hpp"
#include "runtime/snapshot_write.hpp"
#include "runtime/state.hpp"
#include "runtime/symbol_names.hpp"
#include "security/validator.hpp"
#include "text/fill.hpp"

namespace quorvane::snapshot {

namespace {

using error::ErrorKind;

// The text of a failure inside the reader or writer: its message, or the text of a raised
// exception.
std::string failure_text(EvalError& e) {
    if (e.is_error()) return e.interpreter_error().message;
    if (e.is_exception() && e.value().is(Kind::Exception)) {
        auto message = value::exception_message(e.value());
        const std::string_view type =
            value::exception_type_name(*value::exception_object(e.value()));
        return message && !message->empty() ? fill("{}: {}", type, *message) : std::string(type);
    }
    return "unexpected control flow";
}

// A failure as the import reports it: limits pass unchanged, everything else is a reading
// failure.
EvalError wrap(EvalError e, std::string_view prefix) {
    if (e.is_error() && e.interpreter_error().kind == ErrorKind::LimitExceeded) return e;
    return EvalError::error(ErrorKind::RuntimeError, fill("{}{}", prefix, failure_text(e)));
}

// Reading runs no user code: equality and hashing of instances fall back to identity and the
// hashes the blob wrote for them (as keys and set items, also inside tuples and frozensets).
class NoUserHooks {
public:
    explicit NoUserHooks(value::Heap& heap) : heap_(heap), saved_(heap.hooks) {
        heap.hooks = &NONE;
        written_ = &hashes;
    }
    ~NoUserHooks() {
        heap_.hooks = saved_;
        written_ = nullptr;
    }

    WrittenHashes hashes;

private:
    static Result<std::optional<std::int64_t>> written_hash(const Value& v) {
        const auto found = written_->find(v.object());
        if (found == written_->end()) return std::nullopt;
        return found->second;
    }
    static inline const ValueHooks NONE{.user_hash = written_hash};
    static inline thread_local const WrittenHashes* written_ = nullptr;
    value::Heap& heap_;
    const ValueHooks* saved_;
};

using NamedValues = std::vector<std::pair<std::string, Value>>;

// While the new state is built beside the old one, the old one's bytes do not count against
// the limit: the limit applies to the imported state, once it has replaced the old.
class LimitBeside {
public:
    explicit LimitBeside(value::Heap& heap) : heap_(heap), limit_(heap.limit()) {
        heap.hold_beside(heap.accounted());
    }
    ~LimitBeside() { heap_.set_limit(limit_); }

private:
    value::Heap& heap_;
    std::uint64_t limit_;
};

// Instances and exceptions agree with their classes: an exception's class derives from a
// builtin exception, an instance's does not, and an instance carries a builtin body exactly
// when its class extends a builtin type.
Result<void> check_classes_of(const std::vector<Value>& values) {
    for (const Value& v : values) {
        if (v.is(Kind::Exception)) {
            const auto& c = *value::exception_object(v)->type.as<value::ClassObject>();
            if (!find_exc(c.builtin_base) || !c.body_type.is_none())
                return read_error(fill("class '{}' is no exception class", c.name));
            continue;
        }
        const auto& inst = *v.as<value::InstanceObject>();
        const auto& c = *inst.cls.as<value::ClassObject>();
        const bool fits = c.named_tuple           ? inst.body.is(Kind::Tuple)
                          : c.body_type.is_none() ? c.builtin_base.empty() && inst.body.is_none()
                                                  : !inst.body.is_none();
        if (!fits) return read_error(fill("an instance does not fit its class '{}'", c.name));
    }
    return {};
}

// Whether `v` hashes: a tuple by its items, each tuple walked once however many places hold it
// (instances may share one), anything else by its hash.
Result<void> check_hashes(const Value& v, std::unordered_set<const value::Object*>& walked) {
    if (!v.is(Kind::Tuple)) {
        QV_TRY(value::hash_value(v));
        return {};
    }
    if (!walked.insert(v.object()).second) return {};
    for (const Value& item : value::tuple_items(v)) QV_TRY(check_hashes(item, walked));
    return {};
}

// Instances held as keys or set items are hashable in Python: their class keeps __hash__ and a
// builtin value they extend is hashable itself.
Result<void> check_hashable(const std::vector<Value>& instances) {
    std::unordered_set<const value::Object*> walked;
    for (const Value& v : instances) {
        const auto& inst = *v.as<value::InstanceObject>();
        auto& c = *inst.cls.as<value::ClassObject>();
        if (eval::protocol::class_dunder(c, value::DUNDER_HASH) == &eval::protocol::UNHASHABLE)
            return read_error(fill("unhashable type: '{}'", c.name));
        if (!inst.body.is_none()) QV_TRY(check_hashes(inst.body, walked));
    }
    return {};
}

// A coroutine that never ran gets the bound call of its function again, as calling it made.
Result<void> bind_coroutine(PendingCoroutine& p) {
    state::InterpreterState& s = state::current();
    auto* c = p.coroutine.as<value::CoroutineObject>();
    std::vector<Kwarg> keywords;
    for (const auto& [name, v] : p.kwargs)
        keywords.push_back({s.symbols.intern(value::name_text(name)), v});
    const Value made = QV_TRY(eval::functions::make_coroutine(
        *c->function.as<value::FunctionObject>(), Args{p.args, keywords}));
    if (!made.is(Kind::Coroutine)) return read_error("invalid value: a coroutine of no coroutine");
    auto* m = made.as<value::CoroutineObject>();
    QV_TRY(value::set_object_charge(c, m->charged()));
    c->body = Value();
    c->awaited = false;
    c->locals = std::move(m->locals);
    c->cells = std::move(m->cells);
    c->local_count = m->local_count;
    c->cell_count = m->cell_count;
    c->body_id = m->body_id;
    c->args_in_slots = m->args_in_slots;
    c->args = std::move(m->args);
    c->kwargs = std::move(m->kwargs);
    m->local_count = m->cell_count = m->args_in_slots = 0;
    return {};
}

Result<std::string> write_state(state::InterpreterState& s) {
    std::string json;
    json.reserve(128);
    ValueWriter w(s, json);
    SeenClasses seen;
    w.seen_classes = &seen;
    std::unordered_map<const value::Object*, std::uint32_t> cell_ids;
    w.cell_ids = &cell_ids;
    key_table_classes(w);
    NamedValues variables;
    for (const auto& e : s.variables.entries()) {
        if (!e.bound || e.value.is(Kind::LazyProxy)) continue;
        const std::string_view name = s.symbols.text(e.name);
        if (!name.empty() && name[0] == '_') continue;
        variables.emplace_back(std::string(name), e.value);
    }
    // Bodies held in more than one place are found first, then written once each. A failure
    // names the variable it came from, and so does a value nested deeper than an import reads.
    std::sort(variables.begin(), variables.end(),
              [](const auto& a, const auto& b) { return a.first < b.first; });
    auto each_variable = [&](ValueWriter& writer) -> Result<void> {
        writer.out += '{';
        for (std::size_t i = 0; i < variables.size(); ++i) {
            const auto& [name, v] = variables[i];
            if (i) writer.out += ',';
            write_json_string(writer.out, name);
            writer.out += ':';
            const std::size_t start = writer.out.size();
            if (auto ok = writer.value(v); !ok) {
                if (ok.error().is_error() &&
                    ok.error().interpreter_error().kind == ErrorKind::LimitExceeded)
                    return ok;
                return fail(ErrorKind::RuntimeError,
                            fill("variable '{}': {}", name, failure_text(ok.error())));
            }
            // The state's object and the variable map hold each value.
            if (!writer.shared->counting &&
                2 + json_depth(std::string_view(writer.out).substr(start)) > MAX_JSON_DEPTH)
                return fail(ErrorKind::RuntimeError,
                            fill("variable '{}' nests deeper than an import reads ({} levels)",
                                 name, MAX_JSON_DEPTH));
        }
        writer.out += '}';
        return {};
    };
    // The modules' state follows the variables, and may share their bodies (decimal's
    // current context held by a variable too).
    const bool modules = has_module_state(s);
    auto module_state = [&](ValueWriter& writer) -> Result<void> {
        if (!modules) return {};
        if (auto ok = write_module_state(writer); !ok) {
            if (ok.error().is_error() &&
                ok.error().interpreter_error().kind == ErrorKind::LimitExceeded)
                return ok;
            return fail(ErrorKind::RuntimeError,
                        fill("module state: {}", failure_text(ok.error())));
        }
        return {};
    };
    // The class records are written before the variables, though they follow them in the blob,
    // as the import reads them first: a body a class and the variables share is given in full
    // in the class's record.
    SharedBodies shared;
    {
        std::string scratch;
        ValueWriter counter(s, scratch);
        counter.shared = &shared;
        counter.seen_classes = &seen;
        QV_TRY(each_variable(counter));
        QV_TRY(module_state(counter));
        QV_TRY(write_classes(counter));
    }
    shared.counting = false;
    std::string classes;
    ValueWriter class_writer(s, classes);
    class_writer.seen_classes = &seen;
    class_writer.cell_ids = &cell_ids;
    class_writer.shared = &shared;
    QV_TRY(write_classes(class_writer));
    json += "{\"variables\":";
    w.shared = &shared;
    w.written_before = classes.size();
    const std::size_t classes_written = seen.list.size();
    QV_TRY(each_variable(w));
    std::string module_json;
    if (modules) {
        ValueWriter mw(s, module_json);
        mw.seen_classes = &seen;
        mw.cell_ids = &cell_ids;
        mw.shared = &shared;
        mw.written_before = classes.size() + json.size();
        QV_TRY(module_state(mw));
    }
    w.shared = nullptr;
    // Both walks meet the same classes; a blob naming a class it has no record of would not
    // import.
    if (seen.list.size() != classes_written)
        return fail(ErrorKind::RuntimeError, "a class was met by one walk of the values only");
    json += ",\"classes\":";
    json += classes;
    if (modules) {
        json += ",\"modules\":";
        json += module_json;
    }
    json += '}';
    if (json.size() + 4 > IMPORT_LIMIT)
        return fail(ErrorKind::RuntimeError,
                    fill("serialized state exceeds the import limit ({} bytes)", IMPORT_LIMIT));
    std::string blob(4 + json.size(), '\0');
    for (int i = 0; i < 4; ++i) blob[i] = static_cast<char>(STATE_FORMAT_VERSION >> (8 * i) & 0xff);
    std::memcpy(blob.data() + 4, json.data(), json.size());
    return blob;
}

} // namespace

Result<std::string> export_state(state::InterpreterState& s) {
    state::StateScope scope(s);
    state::CallBounds bounds(s);
    auto blob = write_state(s);
    if (!blob) return fail(wrap(std::move(blob).error(), "failed to serialize state: "));
    return std::move(*blob);
}

std::uint64_t tree_charge(const ast::Tree& tree) {
    return tree.arena.bytes_used() + tree.source.size();
}

Result<void> import_state(state::InterpreterState& s, std::string_view blob,
                          std::vector<std::shared_ptr<const ast::Tree>>& trees) {
    if (blob.size() > IMPORT_LIMIT)
        return fail(ErrorKind::LimitExceeded,
                    fill("serialized state ({} bytes) exceeds import limit ({} bytes)", blob.size(),
                         IMPORT_LIMIT));
    if (blob.size() < 4)
        return fail(
            EvalError::error(error::InterpreterError::state_format(0, STATE_FORMAT_VERSION)));
    std::uint32_t version = 0;
    for (int i = 0; i < 4; ++i)
        version |= static_cast<std::uint32_t>(static_cast<unsigned char>(blob[i])) << (8 * i);
    if (version != STATE_FORMAT_VERSION)
        return fail(
            EvalError::error(error::InterpreterError::state_format(version, STATE_FORMAT_VERSION)));

    state::StateScope scope(s);
    state::CallBounds bounds(s);
    const std::string_view json = blob.substr(4);
    NamedValues variables;
    ClassTable classes(s);
    std::vector<PendingFunction> pending;
    std::vector<Value> made_with_class;
    std::vector<Value> hashed_instances;
    std::unordered_map<std::uint64_t, Value> shared_bodies;
    std::unordered_map<const void*, std::uint64_t> unfolded;
    std::vector<PendingCoroutine> pending_coroutines;
    ModuleState module_state;
    std::optional<LimitBeside> beside(std::in_place, s.heap);
    {
        NoUserHooks no_hooks(s.heap);
        // The classes first, so that every value naming a class or an enum member finds it.
        auto read = [&](bool class_pass) -> Result<void> {
            JsonReader j(json);
            ValueReader r(s, j);
            r.written_hashes = &no_hooks.hashes;
            // The variables refer to bodies the class records give in full.
            r.shared = std::move(shared_bodies);
            r.unfolded = &unfolded;
            r.class_named = [&](std::string_view name) { return classes.named(name); };
            static constexpr std::string_view FIELDS[] = {"variables", "classes", "modules"};
            static constexpr bool REQUIRED[] = {true, false, false};
            bool seen[3] = {};
            QV_TRY(j.record(
                "struct SerializedState with 2 elements", FIELDS, REQUIRED, 1,
                [&](std::size_t i) -> Result<void> {
                    if ((i == 1) != class_pass) return j.skip();
                    if (i == 1) return classes.read(r);
                    if (i == 2) {
                        module_state = QV_TRY(read_module_state(r));
                        return {};
                    }
                    variables = QV_TRY(r.name_map());
                    return {};
                },
                seen));
            if (!j.at_end()) return read_error("trailing characters after the state");
            for (auto& p : r.pending) pending.push_back(std::move(p));
            for (auto& v : r.made_with_class) made_with_class.push_back(std::move(v));
            for (auto& v : r.hashed_instances) hashed_instances.push_back(std::move(v));
            shared_bodies = std::move(r.shared);
            for (auto& c : r.pending_coroutines) pending_coroutines.push_back(std::move(c));
            return class_pass ? classes.finish() : Result<void>();
        };
        for (const bool class_pass : {true, false})
            if (auto ok = read(class_pass); !ok)
                return fail(wrap(std::move(ok).error(), "failed to deserialize state: "));
        if (auto ok = check_classes_of(made_with_class); !ok)
            return fail(wrap(std::move(ok).error(), "failed to deserialize state: "));
        if (auto ok = check_hashable(hashed_instances); !ok)
            return fail(wrap(std::move(ok).error(), "failed to deserialize state: "));
    }
    std::sort(variables.begin(), variables.end(),
              [](const auto& a, const auto& b) { return a.first < b.first; });
    for (const auto& [name, v] : variables)
        if (!security::is_name_allowed(name))
            return fail(ErrorKind::SecurityError,
                        fill("imported state contains dangerous variable name '{}'", name));
    // Every function's source is parsed again, each function once however many places hold
    // it: those held by variables must define the name their record gives (or, in blobs that
    // give none, the variable's), then the class members, then the rest.
    std::unordered_map<const value::Object*, std::size_t> pending_of;
    for (std::size_t i = 0; i < pending.size(); ++i)
        pending_of.emplace(pending[i].function.object(), i);
    SharedCells cells;
    std::vector<std::shared_ptr<const ast::Tree>> built;
    auto build = [&](PendingFunction& p, SourceRole role, std::string_view name) -> Result<void> {
        if (p.function.is_none()) return {};
        if (p.function.is(Kind::Lambda))
            QV_TRY(build_function(p, SourceRole::Lambda, lambda_id(p.function), cells));
        else
            QV_TRY(build_function(p, role, name, cells));
        built.push_back(p.function.as<value::FunctionObject>()->tree);
        p.function = Value();
        return {};
    };
    for (const auto& [name, v] : variables) {
        if (!v.is(Kind::Function) && !v.is(Kind::Lambda)) continue;
        auto it = pending_of.find(v.object());
        if (it != pending_of.end())
            QV_TRY(build(pending[it->second], SourceRole::ModuleFunction, name));
    }
    for (const SourceRole role : {SourceRole::Method, SourceRole::Nested}) {
        for (auto& p : pending) {
            if (p.function.is_none() || p.role != role) continue;
            const std::string name(s.symbols.text(p.function.as<value::FunctionObject>()->name));
            QV_TRY(build(p, role, name));
        }
    }

    for (auto& c : pending_coroutines)
        if (auto ok = bind_coroutine(c); !ok)
            return fail(wrap(std::move(ok).error(), "failed to deserialize state: "));
    std::uint64_t trees_charge = 0;
    for (const auto& tree : built) trees_charge += tree_charge(*tree);
    QV_TRY(s.heap.charge(trees_charge));
    trees = std::move(built);

    // Everything is read and checked: the new tables replace the old ones, whose values are
    // released once the state is consistent.
    // The module's own __name__ stays, as every program may read it.
    std::vector<Symbol> old_names;
    for (const auto& e : s.variables.entries())
        if (e.bound && e.name != SYM___name__) old_names.push_back(e.name);
    for (const Symbol name : old_names) s.delete_variable(name);
    for (auto& [name, v] : variables) (void)s.set_variable(s.symbols.intern(name), std::move(v));
    s.classes = state::Variables();
    classes.install(s.classes);
    QV_TRY(install_module_state(s, std::move(module_state)));
    // The account holds the new values alone: the output buffer stays, uncharged.
    s.heap.credit(s.output_charged);
    s.output_charged = 0;
    beside.reset();
    return s.check_memory();
}

} // namespace quorvane::snapshot
