#include "runtime/snapshot_functions.hpp"

#include <algorithm>
#include <charconv>

#include "eval/code.hpp"
#include "objects/bytes_object.hpp"
#include "objects/dict_body.hpp"
#include "objects/function_object.hpp"
#include "objects/str_object.hpp"
#include "parser/ast.hpp"
#include "parser/bracket_depth.hpp"
#include "parser/front_end.hpp"
#include "parser/identifier.hpp"
#include "parser/unparse.hpp"
#include "runtime/interpreter.hpp"
#include "runtime/snapshot_json.hpp"
#include "runtime/snapshot_read.hpp"
#include "runtime/snapshot_write.hpp"
#include "runtime/stack.hpp"
#include "runtime/state.hpp"
#include "text/fill.hpp"
#include "text/unicode.hpp"

namespace quorvane::snapshot {

namespace {

using error::ErrorKind;

constexpr std::string_view LAMBDA_PREFIX = "__lambda_";

void write_names(std::string& out, const std::vector<std::string_view>& names) {
    out += '[';
    for (std::size_t i = 0; i < names.size(); ++i) {
        if (i) out += ',';
        write_json_string(out, names[i]);
    }
    out += ']';
}

void write_param(ValueWriter& w, Symbol name, const ast::Arg* arg) {
    w.out += "{\"name\":";
    write_json_string(w.out, w.s.symbols.text(name));
    w.out += ",\"annotation\":";
    if (arg && arg->annotation && arg->annotation->kind == ast::ExprKind::Name)
        write_json_string(w.out, w.s.symbols.text(arg->annotation->as<ast::Name>()->id));
    else
        w.out += "null";
    w.out += '}';
}

const ast::Arguments* arguments_of(const value::FunctionObject& fn) {
    if (fn.def) return fn.def->as<ast::FunctionDef>()->args;
    if (fn.lambda) return fn.lambda->as<ast::Lambda>()->args;
    return nullptr;
}

Result<void> write_params(ValueWriter& w, const value::FunctionObject& fn) {
    using namespace value;
    const FunctionCode& code = *fn.code;
    const ast::Arguments* a = arguments_of(fn);
    auto arg_at = [&](std::size_t i) -> const ast::Arg* {
        if (i < a->posonlyargs.size) return a->posonlyargs[i];
        return a->args[i - a->posonlyargs.size];
    };
    const auto texts = QV_TRY(eval::functions::default_texts(fn, w.s.symbols));
    std::string& out = w.out;
    out += "{\"args\":[";
    for (std::uint32_t i = 0; i < code.positional_count; ++i) {
        if (i) out += ',';
        write_param(w, code.params[i], arg_at(i));
    }
    out += "],\"defaults\":";
    std::vector<std::string_view> defaults(texts.positional.begin(), texts.positional.end());
    write_names(out, defaults);
    out += ",\"default_values\":[";
    for (std::size_t i = 0; i < fn.defaults.size(); ++i) {
        if (i) out += ',';
        QV_TRY(w.value(fn.defaults[i]));
    }
    out += "],\"vararg\":";
    const std::uint32_t after_kwonly = code.positional_count + code.kwonly_count;
    if (code.has_vararg)
        write_json_string(out, w.s.symbols.text(code.params[after_kwonly]));
    else
        out += "null";
    out += ",\"kwonlyargs\":[";
    for (std::uint32_t i = 0; i < code.kwonly_count; ++i) {
        if (i) out += ',';
        write_param(w, code.params[code.positional_count + i], a->kwonlyargs[i]);
    }
    out += "],\"kw_defaults\":[";
    for (std::uint32_t i = 0; i < code.kwonly_count; ++i) {
        if (i) out += ',';
        if (i < texts.keyword_only.size() && texts.keyword_only[i])
            write_json_string(out, *texts.keyword_only[i]);
        else
            out += "null";
    }
    out += "],\"kw_default_values\":[";
    for (std::uint32_t i = 0; i < code.kwonly_count; ++i) {
        if (i) out += ',';
        const Value* v = nullptr;
        if (fn.kw_defaults.is(Kind::Dict)) {
            const std::string_view name = w.s.symbols.text(code.params[code.positional_count + i]);
            std::size_t pos = 0;
            const DictEntry* e;
            while (dict_next(*dict_body(fn.kw_defaults), pos, e))
                if (e->key.is(Kind::String) && str_view(e->key) == name) v = &e->value;
        }
        if (v)
            QV_TRY(w.value(*v));
        else
            out += "null";
    }
    out += "],\"kwarg\":";
    if (code.has_kwarg)
        write_json_string(out,
                          w.s.symbols.text(code.params[after_kwonly + (code.has_vararg ? 1 : 0)]));
    else
        out += "null";
    out += ",\"posonly_count\":";
    write_json_u64(out, code.posonly_count);
    out += '}';
    return {};
}

Result<void> write_closure(ValueWriter& w, const value::FunctionObject& fn) {
    std::vector<std::pair<std::string, Value>> cells;
    for (std::size_t i = 0; i < fn.closure.size() && i < fn.code->free_names.size(); ++i)
        if (fn.closure[i] && fn.closure[i]->bound)
            cells.emplace_back(std::string(w.s.symbols.text(fn.code->free_names[i])),
                               fn.closure[i]->value);
    return w.name_map(cells);
}

} // namespace

Result<void> write_function_record(ValueWriter& w, const value::FunctionObject& fn,
                                   std::string_view name) {
    if (!fn.code || (!fn.def && !fn.lambda) || fn.globals)
        return fail(
            ErrorKind::RuntimeError,
            fill("function '{}' of module '{}' cannot be serialized", fn.qualname, fn.module));
    std::string& out = w.out;
    const bool lambda = fn.lambda != nullptr;
    if (lambda) {
        out += "{\"params\":";
        QV_TRY(write_params(w, fn));
        out += ",\"lambda_id\":";
        write_json_string(out, fill("{}{}", LAMBDA_PREFIX, fn.serial));
        out += ",\"source\":";
        write_json_string(out, fn.source.empty() ? std::string("lambda: None") : fn.source);
        out += ",\"closure\":";
        QV_TRY(write_closure(w, fn));
        out += ",\"assigned_names\":[],\"is_module_level\":";
        out += fn.closure.empty() ? "true" : "false";
        out += ",\"cell_refreshes\":[],\"qualname\":";
        write_json_string(out, fn.qualname);
        out += '}';
        return {};
    }
    const std::string_view own = name.empty() ? w.s.symbols.text(fn.name) : name;
    out += "{\"name\":";
    write_json_string(out, own);
    out += ",\"params\":";
    QV_TRY(write_params(w, fn));
    out += ",\"closure\":";
    QV_TRY(write_closure(w, fn));
    out += ",\"source\":";
    write_json_string(out, fn.source.empty() ? fill("def {}(): pass", own) : fn.source);
    out += ",\"nonlocal_names\":[],\"is_generator\":";
    out += fn.is_generator ? "true" : "false";
    out += ",\"wraps_name\":null,\"nonlocal_cell_id\":null,\"assigned_names\":[],"
           "\"global_names\":[],\"is_module_level\":";
    out += fn.closure.empty() ? "true" : "false";
    out += ",\"docstring\":";
    if (fn.doc.is(Kind::String))
        write_json_string(out, value::str_view(fn.doc));
    else
        out += "null";
    out += ",\"cell_refreshes\":[],\"qualname\":";
    write_json_string(out, fn.qualname);
    out += ",\"annotations\":[";
    if (fn.annotations.is(Kind::Dict)) {
        std::size_t pos = 0;
        const value::DictEntry* e;
        bool first = true;
        while (value::dict_next(*value::dict_body(fn.annotations), pos, e)) {
            if (!e->key.is(Kind::String)) continue;
            if (!first) out += ',';
            first = false;
            out += '[';
            write_json_string(out, value::str_view(e->key));
            out += ',';
            QV_TRY(w.value(e->value));
            out += ']';
        }
    }
    out += "],\"is_async\":";
    out += fn.is_async ? "true" : "false";
    // What this system's functions keep beyond the record: attributes set on the function and
    // the function functools.wraps named.
    if (!fn.attrs.empty()) {
        out += ",\"attributes\":";
        QV_TRY(w.attr_map(fn.attrs));
    }
    if (!fn.wrapped.is_none()) {
        out += ",\"wrapped\":";
        QV_TRY(w.value(fn.wrapped));
    }
    out += '}';
    return {};
}

namespace {

// A parameter record: its name (the annotation text is not needed to rebuild).
Result<std::string> read_param(JsonReader& j) {
    static constexpr std::string_view FIELDS[] = {"name", "annotation"};
    static constexpr bool REQUIRED[] = {true, false};
    bool seen[2] = {};
    std::string name;
    QV_TRY(j.record(
        "struct Param with 2 elements", FIELDS, REQUIRED, 1,
        [&](std::size_t i) -> Result<void> {
            if (i == 0) {
                name = QV_TRY(j.string());
            } else if (!j.null()) {
                QV_TRY(j.string());
            }
            return {};
        },
        seen));
    return name;
}

Result<void> read_params(ValueReader& r, value::FunctionObject& fn, PendingFunction& p) {
    static constexpr std::string_view FIELDS[] = {
        "args",        "defaults",          "default_values", "vararg",       "kwonlyargs",
        "kw_defaults", "kw_default_values", "kwarg",          "posonly_count"};
    static constexpr bool REQUIRED[] = {true, true, false, false, true, true, false, false, false};
    bool seen[9] = {};
    JsonReader& j = r.j;
    auto strings_or_null = [&]() -> Result<void> {
        return j.array([&]() -> Result<void> {
            if (!j.null()) QV_TRY(j.string());
            return {};
        });
    };
    auto params = [&](std::vector<std::string>* names) -> Result<void> {
        return j.array([&]() -> Result<void> {
            std::string n = QV_TRY(read_param(j));
            if (names) names->push_back(std::move(n));
            return {};
        });
    };
    return j.record(
        "struct FunctionParams with 9 elements", FIELDS, REQUIRED, 8,
        [&](std::size_t i) -> Result<void> {
            switch (i) {
            case 0: return params(nullptr);
            case 1:
            case 5: return strings_or_null();
            case 2:
                return j.array([&]() -> Result<void> {
                    fn.defaults.push_back(QV_TRY(r.value()));
                    return {};
                });
            case 3:
            case 7:
                if (!j.null()) QV_TRY(j.string());
                return {};
            case 4: return params(&p.kwonly_names);
            case 6:
                return j.array([&]() -> Result<void> {
                    if (j.null()) {
                        p.kw_default_values.emplace_back();
                        p.kw_has_default.push_back(false);
                    } else {
                        p.kw_default_values.push_back(QV_TRY(r.value()));
                        p.kw_has_default.push_back(true);
                    }
                    return {};
                });
            default: QV_TRY(j.u64()); return {};
            }
        },
        seen);
}

Result<void> read_pairs(ValueReader& r, value::FunctionObject* fn) {
    JsonReader& j = r.j;
    return j.array([&]() -> Result<void> {
        std::size_t n = 0;
        std::string name;
        QV_TRY(j.array([&]() -> Result<void> {
            switch (n++) {
            case 0: name = QV_TRY(j.string()); return {};
            case 1:
                if (fn) {
                    Value v = QV_TRY(r.value());
                    if (fn->annotations.is_none()) fn->annotations = QV_TRY(value::make_dict());
                    Value key = QV_TRY(value::make_str(name));
                    return value::dict_set(*value::dict_body(fn->annotations), std::move(key),
                                           std::move(v));
                }
                QV_TRY(j.u64());
                return {};
            default: return read_error("invalid length, expected a pair");
            }
        }));
        if (n != 2) return read_error("invalid length, expected a pair");
        return {};
    });
}

Result<void> read_names(JsonReader& j) {
    return j.array([&]() -> Result<void> {
        QV_TRY(j.string());
        return {};
    });
}

} // namespace

Result<Value> read_function_record(ValueReader& r, Kind kind) {
    JsonReader& j = r.j;
    Value fv = QV_TRY(value::make_function(kind));
    auto* fn = fv.as<value::FunctionObject>();
    PendingFunction p;
    p.function = fv;
    fn->serial = r.s.heap.next_serial();
    if (kind == Kind::Lambda) {
        static constexpr std::string_view FIELDS[] = {
            "params",         "lambda_id",       "source",         "closure",
            "assigned_names", "is_module_level", "cell_refreshes", "qualname"};
        static constexpr bool REQUIRED[] = {true, true, true, false, false, false, false, false};
        bool seen[8] = {};
        QV_TRY(j.record(
            "struct LambdaDef with 8 elements", FIELDS, REQUIRED, 3,
            [&](std::size_t i) -> Result<void> {
                switch (i) {
                case 0: return read_params(r, *fn, p);
                case 1: {
                    // Ids keep their number, so a second export writes the same text.
                    const std::string id = QV_TRY(j.string());
                    std::uint64_t n = 0;
                    const std::string_view digits = std::string_view(id).substr(
                        std::min<std::size_t>(id.size(), LAMBDA_PREFIX.size()));
                    if (id.starts_with(LAMBDA_PREFIX) && !digits.empty() &&
                        std::from_chars(digits.data(), digits.data() + digits.size(), n).ptr ==
                            digits.data() + digits.size())
                        fn->serial = n;
                    return {};
                }
                case 2: fn->source = QV_TRY(j.string()); return {};
                case 3: p.closure = QV_TRY(r.name_map()); return {};
                case 4: return read_names(j);
                case 5: QV_TRY(j.boolean()); return {};
                case 6: return read_pairs(r, nullptr);
                default: fn->qualname = QV_TRY(j.string()); return {};
                }
            },
            seen));
        fn->name = r.s.symbols.intern("<lambda>");
    } else {
        static constexpr std::string_view FIELDS[] = {
            "name",           "params",       "closure",         "source",
            "nonlocal_names", "is_generator", "wraps_name",      "nonlocal_cell_id",
            "assigned_names", "global_names", "is_module_level", "docstring",
            "cell_refreshes", "qualname",     "annotations",     "is_async",
            "attributes",     "wrapped"};
        static constexpr bool REQUIRED[18] = {true, true, true, true};
        bool seen[18] = {};
        QV_TRY(j.record(
            "struct FunctionDef with 16 elements", FIELDS, REQUIRED, 4,
            [&](std::size_t i) -> Result<void> {
                switch (i) {
                case 0: fn->name = r.s.symbols.intern(QV_TRY(j.string())); return {};
                case 1: return read_params(r, *fn, p);
                case 2: p.closure = QV_TRY(r.name_map()); return {};
                case 3: fn->source = QV_TRY(j.string()); return {};
                case 4:
                case 8:
                case 9: return read_names(j);
                case 5:
                case 10:
                case 15: QV_TRY(j.boolean()); return {};
                case 6:
                    if (!j.null()) QV_TRY(j.string());
                    return {};
                case 7:
                    if (!j.null()) QV_TRY(j.u64());
                    return {};
                case 11:
                    if (!j.null()) fn->doc = QV_TRY(value::make_str(QV_TRY(j.string())));
                    return {};
                case 12: return read_pairs(r, nullptr);
                case 13: fn->qualname = QV_TRY(j.string()); return {};
                case 14: return read_pairs(r, fn);
                case 16: {
                    auto attrs = QV_TRY(r.name_map());
                    for (auto& [name, v] : attrs)
                        fn->attrs.set(r.s.symbols.intern(name), std::move(v));
                    return {};
                }
                default: fn->wrapped = QV_TRY(r.value()); return {};
                }
            },
            seen));
    }
    r.pending.push_back(std::move(p));
    return fv;
}

namespace {

EvalError reparse_error(SourceRole role, std::string_view name, const EvalError& e) {
    static constexpr std::string_view WHAT[] = {"function", "method", "lambda", "function"};
    const std::string text =
        e.is_error() ? e.interpreter_error().display() : std::string("invalid source");
    return EvalError::error(ErrorKind::RuntimeError,
                            fill("failed to re-parse {} '{}': {}", WHAT[int(role)], name, text));
}

Result<std::shared_ptr<eval::Module>> parse_module(std::string_view source) {
    state::InterpreterState& s = state::current();
    if (source.size() > interpreter::MAX_SOURCE_BYTES)
        return fail(ErrorKind::SyntaxError,
                    fill("source exceeds the {}-byte limit", interpreter::MAX_SOURCE_BYTES));
    if (interpreter::bracket_depth_exceeds(source, s.limits.max_recursion_depth))
        return fail(ErrorKind::SyntaxError, "expression nesting is too deep");
    auto module = std::make_shared<eval::Module>();
    auto parsed = grow_stack([&] { return parser::parse_module(source, s.symbols); });
    if (!parsed) return fail(EvalError::error(std::move(parsed).error()));
    module->tree = std::move(parsed->tree);
    auto analysed =
        grow_stack([&] { return eval::analyse_scopes(*module, parsed->scopes, s.symbols); });
    if (!analysed) return fail(EvalError::error(std::move(analysed).error()));
    return module;
}

std::unexpected<EvalError> read_error_text(std::string message) {
    return fail(ErrorKind::RuntimeError, "failed to deserialize state: " + message);
}

bool is_identifier(std::string_view name) {
    std::size_t pos = 0;
    bool first = true;
    while (pos < name.size()) {
        const char32_t c = unicode::decode(name, pos);
        if (first ? !(c == '_' || parser::is_xid_start(c)) : !parser::is_xid_continue(c))
            return false;
        first = false;
    }
    return !first;
}

bool is_def(const ast::Stmt* st) {
    return st->kind == ast::StmtKind::FunctionDef || st->kind == ast::StmtKind::AsyncFunctionDef;
}

// The source inside a function that binds the closure's names, so that the definition reads
// them as cells. Every line moves one column right.
std::string wrapped(std::string_view source, const PendingFunction& p, bool lambda) {
    std::string out = "def __snapshot_scope__():\n";
    for (const auto& [name, v] : p.closure) out += fill(" {} = None\n", name);
    if (lambda) {
        out += " return (";
        out += source;
        out += "\n)\n";
        return out;
    }
    out += ' ';
    for (std::size_t i = 0; i < source.size(); ++i) {
        out += source[i];
        const bool line_end =
            source[i] == '\n' ||
            (source[i] == '\r' && (i + 1 == source.size() || source[i + 1] != '\n'));
        if (line_end) out += ' ';
    }
    out += '\n';
    return out;
}

} // namespace

std::string lambda_id(const Value& lambda) {
    return fill("{}{}", LAMBDA_PREFIX, lambda.as<value::FunctionObject>()->serial);
}

Result<void> build_function(PendingFunction& p, SourceRole role, std::string_view name) {
    state::InterpreterState& s = state::current();
    auto* fn = p.function.as<value::FunctionObject>();
    const bool lambda = p.function.is(Kind::Lambda);
    for (const auto& [cell, v] : p.closure)
        if (!is_identifier(cell))
            return read_error_text(fill("closure name '{}' of '{}' is no identifier", cell, name));
    // A closure's source is parsed inside a function that binds the captured names, so that
    // the definition reads them as cells; the checks look at the source's own statements.
    auto parsed = p.closure.empty() ? parse_module(lambda ? fill("({}\n)", fn->source) : fn->source)
                                    : parse_module(wrapped(fn->source, p, lambda));
    if (!parsed) return fail(reparse_error(role, name, parsed.error()));
    std::shared_ptr<eval::Module> module = *parsed;
    std::span<ast::Stmt* const> stmts(module->tree->body.begin(), module->tree->body.end());
    if (!p.closure.empty()) {
        // Nothing of the source may stand outside the scope that binds its cells.
        if (stmts.size() != 1)
            return fail(ErrorKind::SecurityError,
                        quorvane::fill("imported {} '{}' source leaves its closure",
                                       lambda ? "lambda" : "function", name));
        const auto inner = stmts[0]->as<ast::FunctionDef>()->body;
        stmts = std::span<ast::Stmt* const>(inner.begin(), inner.end());
        stmts = stmts.subspan(std::min(stmts.size(), p.closure.size()));
    }
    const ast::Stmt* def = nullptr;
    const ast::Expr* lam = nullptr;
    if (lambda) {
        const ast::Expr* e = nullptr;
        if (!stmts.empty() && stmts[0]->kind == ast::StmtKind::Expr)
            e = stmts[0]->as<ast::ExprStmt>()->value;
        else if (!stmts.empty() && stmts[0]->kind == ast::StmtKind::Return)
            e = stmts[0]->as<ast::Return>()->value;
        if (!e)
            return fail(ErrorKind::SecurityError,
                        fill("imported lambda '{}' source is not an expression statement", name));
        if (e->kind != ast::ExprKind::Lambda)
            return fail(ErrorKind::SecurityError,
                        fill("imported lambda '{}' source does not parse as a lambda", name));
        lam = e;
    } else if (role == SourceRole::ModuleFunction) {
        if (stmts.size() != 1)
            return fail(ErrorKind::SecurityError,
                        fill("imported function '{}' source contains {} statements (expected 1)",
                             name, stmts.size()));
        if (!is_def(stmts[0]))
            return fail(ErrorKind::SecurityError,
                        fill("imported function '{}' source is not a function definition", name));
        const std::string_view declared =
            s.symbols.text(stmts[0]->as<ast::FunctionDef>()->written_name);
        if (declared != name)
            return fail(
                ErrorKind::SecurityError,
                fill("imported function source declares '{}' but key is '{}'", declared, name));
        if (s.symbols.text(fn->name) != name)
            return fail(ErrorKind::SecurityError,
                        fill("imported function '{}' carries a mismatched inner name '{}'", name,
                             s.symbols.text(fn->name)));
        def = stmts[0];
    } else if (stmts.empty() || !is_def(stmts[0])) {
        return fail(ErrorKind::SecurityError,
                    quorvane::fill("imported {} '{}' source is not a function definition",
                                   role == SourceRole::Method ? "method" : "function", name));
    } else {
        def = stmts[0];
    }
    const void* scope = def ? def->as<ast::FunctionDef>()->scope : lam->as<ast::Lambda>()->scope;
    const auto* code = static_cast<const value::FunctionCode*>(scope);
    const ast::Arguments* a =
        def ? def->as<ast::FunctionDef>()->args : lam->as<ast::Lambda>()->args;

    if (fn->defaults.size() != a->defaults.size)
        return read_error_text(fill("function '{}' has {} default values for {} defaults", name,
                                    fn->defaults.size(), a->defaults.size));
    for (std::uint32_t i = 0; i < a->kwonlyargs.size; ++i) {
        if (!a->kw_defaults[i]) continue;
        const std::string_view kw = s.symbols.text(a->kwonlyargs[i]->arg);
        const Value* v = nullptr;
        for (std::size_t k = 0; k < p.kwonly_names.size() && k < p.kw_has_default.size(); ++k)
            if (p.kwonly_names[k] == kw && p.kw_has_default[k]) v = &p.kw_default_values[k];
        if (!v)
            return read_error_text(fill("function '{}' lacks the default value of '{}'", name, kw));
        if (fn->kw_defaults.is_none()) fn->kw_defaults = QV_TRY(value::make_dict());
        Value key = QV_TRY(value::make_str(kw));
        QV_TRY(value::dict_set(*value::dict_body(fn->kw_defaults), std::move(key), *v));
    }

    const std::shared_ptr<const ast::Tree> tree_ref(module, module->tree.get());
    fn->def = def;
    fn->lambda = lam;
    fn->tree = tree_ref;
    fn->code = std::shared_ptr<const value::FunctionCode>(tree_ref, code);
    fn->is_generator = code->is_generator;
    fn->is_async = def && def->kind == ast::StmtKind::AsyncFunctionDef;
    if (!lambda) fn->name = def->as<ast::FunctionDef>()->written_name;
    if (fn->qualname.empty()) fn->qualname = code->qualname();
    for (const Symbol free : code->free_names) {
        const std::string_view free_name = s.symbols.text(free);
        const Value* v = nullptr;
        for (const auto& [n, cv] : p.closure)
            if (n == free_name) v = &cv;
        fn->closure.push_back(QV_TRY(value::make_cell(v ? *v : Value(), v != nullptr)));
    }
    return {};
}

} // namespace quorvane::snapshot
