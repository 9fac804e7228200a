/*
 * Writes functions and lambdas as JSON records and rebuilds them from those records. The writing
 * half appends one record to the writer's buffer, carrying the definition's source text together
 * with evaluated defaults, closure values and attributes. Reading takes two phases:
 * read_function_record fills a new object with what the record states outright and queues a
 * PendingFunction on the reader, then build_function re-parses the source and attaches tree, code,
 * keyword defaults and closure cells. Cells with an id go through one map while writing and
 * another while building, so functions that shared a variable share it again. Several fields are
 * only checked for their type on reading, because the re-parsed source supplies the same facts.
 */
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
#include "runtime/memory.hpp"
#include "runtime/snapshot_json.hpp"
#include "runtime/snapshot_read.hpp"
#include "runtime/snapshot_write.hpp"
#include "runtime/stack.hpp"
#include "runtime/state.hpp"
#include "runtime/symbol_names.hpp"
#include "text/fill.hpp"
#include "text/unicode.hpp"

namespace quorvane::snapshot {

namespace {

using error::ErrorKind;

// Serial 7 is written as "__lambda_7", and the reader cuts the same prefix off to get 7 back, so
// writer, reader and lambda_id have to agree on this constant.
constexpr std::string_view LAMBDA_PREFIX = "__lambda_";
// The name a lambda has unless the program changed it. The writer leaves out "own_name" when the
// name equals this, and the reader sets it before reading any field, so both sides depend on the
// same text.
constexpr std::string_view LAMBDA_NAME = "<lambda>";

// Appends a JSON array of strings; an empty list gives []. The views are only read during the
// call, so they may point into the caller's local strings.
void write_names(std::string& out, const std::vector<std::string_view>& names) {
    out += '[';
    for (std::size_t i = 0; i < names.size(); ++i) {
        if (i) out += ',';
        write_json_string(out, names[i]);
    }
    out += ']';
}

// Writes the annotation only when it is a bare name: `x: int` gives "int", while `x: list[int]` or
// no annotation gives null. Nothing is lost for the import, since read_param drops this text and
// the source field holds the definition.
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

// Returns null when the function has neither a def nor a lambda node. write_function_record
// refuses such functions first, which is why write_params uses the result without a check.
const ast::Arguments* arguments_of(const value::FunctionObject& fn) {
    if (fn.def) return fn.def->as<ast::FunctionDef>()->args;
    if (fn.lambda) return fn.lambda->as<ast::Lambda>()->args;
    return nullptr;
}

// Relies on the layout of code.params: positional names, then keyword-only names, then the
// *vararg, then the **kwarg. For `def f(a, b, *rest, c, **kw)` the positional count is 2 and the
// keyword-only count 1, so a and b are at 0 and 1, c at 2, rest at 3 and kw at 4.
Result<void> write_params(ValueWriter& w, const value::FunctionObject& fn) {
    using namespace value;
    const FunctionCode& code = *fn.code;
    const ast::Arguments* a = arguments_of(fn);
    // The code counts positional parameters in one run while the tree keeps positional-only ones
    // in a list of their own. For `def f(a, /, b)`, index 0 is posonlyargs[0] and index 1 is
    // args[0].
    auto arg_at = [&](std::size_t i) -> const ast::Arg* {
        if (i < a->posonlyargs.size) return a->posonlyargs[i];
        return a->args[i - a->posonlyargs.size];
    };
    // Defaults are written twice, as source texts and as values. The reader discards the texts;
    // the values are what it restores.
    const auto texts = QV_TRY(eval::functions::default_texts(fn, w.s.symbols));
    std::string& out = w.out;
    out += "{\"args\":[";
    for (std::uint32_t i = 0; i < code.positional_count; ++i) {
        if (i) out += ',';
        write_param(w, code.params[i], arg_at(i));
    }
    out += "],\"defaults\":";
    // These views point into texts, which therefore has to outlive the write_names call.
    std::vector<std::string_view> defaults(texts.positional.begin(), texts.positional.end());
    write_names(out, defaults);
    out += ",\"default_values\":[";
    // The values the defaults had at export, so that the import need not evaluate the default
    // expressions again. build_function insists on exactly one value per positional default in the
    // source.
    for (std::size_t i = 0; i < fn.defaults.size(); ++i) {
        if (i) out += ',';
        QV_TRY(w.value(fn.defaults[i]));
    }
    out += "],\"vararg\":";
    // Index of the first name after the keyword-only ones: the *vararg if there is one, otherwise
    // the **kwarg.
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
    // One entry per keyword-only parameter, null where it has no default, so that the list stays
    // aligned with "kwonlyargs".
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
        // Stays null when the parameter has no default. The defaults are a dict keyed by string
        // objects, so the parameter's symbol is compared by its text.
        const Value* v = nullptr;
        if (fn.kw_defaults.is(Kind::Dict)) {
            const std::string_view name = w.s.symbols.text(code.params[code.positional_count + i]);
            std::size_t pos = 0;
            const DictEntry* e;
            while (dict_next(*dict_body(fn.kw_defaults), pos, e))
                if (e->key.is(Kind::String) && str_view(e->key) == name) v = &e->value;
        }
        // The reader takes null here as "no default" and records that beside an empty value, which
        // keeps positions matching the parameter names.
        if (v)
            QV_TRY(w.value(*v));
        else
            out += "null";
    }
    out += "],\"kwarg\":";
    // The **kwarg moves up one place when a *vararg comes before it, hence the added 1.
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

// Maps each free name to its cell's value; closure[i] belongs to free_names[i]. Unbound cells are
// left out: with x holding 1 and y not yet assigned, only x is written, and build_function then
// makes y an unbound cell again because it finds no value for it.
Result<void> write_closure(ValueWriter& w, const value::FunctionObject& fn) {
    std::vector<std::pair<std::string, Value>> cells;
    for (std::size_t i = 0; i < fn.closure.size() && i < fn.code->free_names.size(); ++i)
        if (fn.closure[i] && fn.closure[i]->bound)
            cells.emplace_back(std::string(w.s.symbols.text(fn.code->free_names[i])),
                               fn.closure[i]->value);
    return w.name_map(cells);
}

// The ids of the cells this function may share with others: those held in more than one place
// (the function's closure and another's, or a frame's), so the import makes each once.
Result<void> write_cell_ids(ValueWriter& w, const value::FunctionObject& fn) {
    // Without an id map on the writer the record carries no ids, and on import each free name gets
    // a cell of its own.
    if (!w.cell_ids) return {};
    bool first = true;
    for (std::size_t i = 0; i < fn.closure.size() && i < fn.code->free_names.size(); ++i) {
        const value::CellObject* cell = fn.closure[i].get();
        // A cell with a single holder is fully described by its value in "closure", so it needs no
        // id.
        if (!cell || cell->refs < 2) continue;
        // The key is opened by the first shared cell, so a function without any has no "cell_ids"
        // field at all, and the closing brace below is written only if the key was.
        w.out += first ? ",\"cell_ids\":{" : ",";
        first = false;
        write_json_string(w.out, w.s.symbols.text(fn.code->free_names[i]));
        w.out += ':';
        // Ids are handed out in order of first sight, and try_emplace keeps an id already given.
        // With three cells in the map, a new cell gets 3, while one met earlier keeps its number,
        // which is how two functions come to name the same cell. The size has to be taken before
        // the insertion.
        const auto next = static_cast<std::uint32_t>(w.cell_ids->size());
        write_json_u64(w.out, w.cell_ids->try_emplace(cell, next).first->second);
    }
    if (!first) w.out += '}';
    return {};
}

// Writes its own leading comma, so it must follow a field already written in the same record. A
// function without attributes gets no field.
Result<void> write_attributes(ValueWriter& w, const value::FunctionObject& fn) {
    if (fn.attrs.empty()) return {};
    w.out += ",\"attributes\":";
    return w.attr_map(fn.attrs);
}

} // namespace

// An empty name means the record goes by the function's own name; otherwise it goes by the name
// passed in, such as a class member's. Lambdas ignore it. A failure partway leaves an incomplete
// record in the buffer, so the caller must not use the text after an error.
Result<void> write_function_record(ValueWriter& w, const value::FunctionObject& fn,
                                   std::string_view name) {
    // The record is built from the code and the definition node, so a function lacking either
    // cannot be written. One with its own globals is refused too, since the record has no field to
    // carry them.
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
        // The reader requires a source, so an empty text is replaced by a minimal lambda that
        // parses.
        const std::string_view text = eval::definition_text(fn);
        write_json_string(out, text.empty() ? std::string_view("lambda: None") : text);
        out += ",\"closure\":";
        QV_TRY(write_closure(w, fn));
        // "assigned_names" and "cell_refreshes" are fixed empty lists here; the reader checks
        // their form and keeps nothing from them.
        out += ",\"assigned_names\":[],\"is_module_level\":";
        out += fn.closure.empty() ? "true" : "false";
        out += ",\"cell_refreshes\":[],\"qualname\":";
        write_json_string(out, fn.qualname);
        // What a lambda keeps beyond the record: its attributes (functools's __wrapped__
        // among them), and a docstring or a __name__ the program gave it.
        QV_TRY(write_attributes(w, fn));
        // Left out unless it is a string, whereas a def's record writes null in that case.
        if (fn.doc.is(Kind::String)) {
            out += ",\"docstring\":";
            write_json_string(out, value::str_view(fn.doc));
        }
        if (const std::string_view own = w.s.symbols.text(fn.name); own != LAMBDA_NAME) {
            out += ",\"own_name\":";
            write_json_string(out, own);
        }
        // Finds the nearest enclosing class, stepping over functions in between: a lambda inside
        // method m of class C passes m and stops at C. Its name is needed at re-parse, where a
        // private name such as __x is rewritten using the class name.
        for (const value::FunctionCode* c = fn.code->outer; c; c = c->outer) {
            if (c->kind != eval::CodeKind::Class) continue;
            out += ",\"private_class\":";
            write_json_string(out, c->name);
            break;
        }
        QV_TRY(write_cell_ids(w, fn));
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
    const std::string_view text = eval::definition_text(fn);
    // As with lambdas, an empty text is replaced by something that parses, here a definition that
    // declares the record's own name.
    write_json_string(out, text.empty() ? fill("def {}(): pass", own) : std::string(text));
    out += ",\"nonlocal_names\":[],\"is_generator\":";
    out += fn.is_generator ? "true" : "false";
    // These fields are constant in every record written here. The reader accepts them and stores
    // nothing.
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
    // Written as a list of [name, value] pairs in the dict's own order. Entries whose key is not a
    // string are skipped, so the comma depends on a flag and not on the position, which would
    // leave a stray comma after a skipped first entry.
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
    // What this system's functions keep beyond the record: the attributes set on the function,
    // functools's __wrapped__ among them.
    QV_TRY(write_attributes(w, fn));
    // The name the def statement binds, which a decorator or a second variable may not share,
    // and the function's own __name__ where the record goes by a class member's name.
    const Symbol written = fn.def->as<ast::FunctionDef>()->written_name;
    out += ",\"def_name\":";
    write_json_string(out, w.s.symbols.text(written));
    // Needed only when the record's name is not the function's own. A member "alias" bound to `def
    // f` whose __name__ was set to "g" gets own_name "g"; if __name__ is still "f", def_name
    // already tells it.
    if (!name.empty() && fn.name != written) {
        out += ",\"own_name\":";
        write_json_string(out, w.s.symbols.text(fn.name));
    }
    for (const value::FunctionCode* c = fn.code->outer; c; c = c->outer) {
        if (c->kind != eval::CodeKind::Class) continue;
        out += ",\"private_class\":";
        write_json_string(out, c->name);
        break;
    }
    QV_TRY(write_cell_ids(w, fn));
    out += '}';
    return {};
}

namespace {

// A parameter record: its name (the annotation text is not needed to rebuild).
Result<std::string> read_param(JsonReader& j) {
    // The position of a name in FIELDS is the index the callback receives, so the two have to be
    // changed together. The same holds for the larger tables below.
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

// Keeps only what the source cannot give back: positional default values go straight into the
// function, keyword-only names and values into the pending entry. Parameter names, default texts
// and counts are checked for type and dropped.
Result<void> read_params(ValueReader& r, value::FunctionObject& fn, PendingFunction& p) {
    static constexpr std::string_view FIELDS[] = {
        "args",        "defaults",          "default_values", "vararg",       "kwonlyargs",
        "kw_defaults", "kw_default_values", "kwarg",          "posonly_count"};
    static constexpr bool REQUIRED[] = {true, true, false, false, true, true, false, false, false};
    bool seen[9] = {};
    JsonReader& j = r.j;
    // Reads the default texts of both parameter groups, accepting null for a parameter without
    // one.
    auto strings_or_null = [&]() -> Result<void> {
        return j.array([&]() -> Result<void> {
            if (!j.null()) QV_TRY(j.string());
            return {};
        });
    };
    // A null list means the names are checked and forgotten, as for positional parameters.
    // Keyword-only names are kept because build_function looks up their defaults by name.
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
                    // An empty value is pushed even where there is no default, so that both
                    // vectors keep the index of the parameter. For `*, a, b=5` the flags become
                    // {false, true} and 5 sits at index 1.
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

// Serves two fields of the same shape. With a function, the pairs are [name, value] and become its
// annotations; with null, they are [name, number] and are only checked.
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
                    // The dict is made at the first pair, so an empty list leaves the annotations
                    // as they were.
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
        // A third element fails inside the loop, but a short pair can be seen only after it: ["x"]
        // ends with n at 1.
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

// Only collects names and ids. The cells are made in build_function, once it is known which names
// the source really uses.
Result<void> read_cell_ids(JsonReader& j, PendingFunction& p) {
    return j.object([&](std::string name) -> Result<void> {
        p.cell_ids.emplace_back(std::move(name), QV_TRY(j.u64()));
        return {};
    });
}

// Attributes set on the function, charged as setting them in a run charges them.
Result<void> read_attributes(ValueReader& r, value::FunctionObject& fn) {
    // The whole map is read before the first attribute is set, so a malformed map sets none.
    for (auto& [name, v] : QV_TRY(r.name_map()))
        QV_TRY(value::function_set_attr(fn, r.s.symbols.intern(name), std::move(v)));
    return {};
}

} // namespace

// The object returned can already be stored in other values, but its code and tree are attached
// only when build_function handles the queued entry.
Result<Value> read_function_record(ValueReader& r, Kind kind) {
    JsonReader& j = r.j;
    Value fv = QV_TRY(value::make_function(kind));
    auto* fn = fv.as<value::FunctionObject>();
    PendingFunction p;
    // Refers to the same object as the returned value, so whatever build_function fills in later
    // is seen by every holder.
    p.function = fv;
    // A fresh number, which a lambda replaces below with the one in its id.
    fn->serial = r.s.heap.next_serial();
    if (kind == Kind::Lambda) {
        static constexpr std::string_view FIELDS[] = {
            "params",          "lambda_id",      "source",   "closure",       "assigned_names",
            "is_module_level", "cell_refreshes", "qualname", "private_class", "cell_ids",
            "attributes",      "docstring",      "own_name"};
        // The entries not listed are false, so only the first three fields (params, lambda_id and
        // source) are mandatory.
        static constexpr bool REQUIRED[13] = {true, true, true};
        bool seen[13] = {};
        // Set before the fields are read, so that an "own_name" in the record overrides it.
        fn->name = r.s.symbols.intern(LAMBDA_NAME);
        QV_TRY(j.record(
            "struct LambdaDef with 8 elements", FIELDS, REQUIRED, 3,
            [&](std::size_t i) -> Result<void> {
                switch (i) {
                case 0: return read_params(r, *fn, p);
                case 1: {
                    // Ids keep their number, so a second export writes the same text.
                    const std::string id = QV_TRY(j.string());
                    // The offset is clamped to the id's length because substr throws when it
                    // starts past the end; an id shorter than the prefix simply leaves no digits.
                    std::uint64_t n = 0;
                    const std::string_view digits = std::string_view(id).substr(
                        std::min<std::size_t>(id.size(), LAMBDA_PREFIX.size()));
                    // The number is taken only if everything after the prefix is digits:
                    // "__lambda_42" gives 42, while "__lambda_4x" stops at the x and keeps the
                    // fresh serial.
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
                case 7: fn->qualname = QV_TRY(j.string()); return {};
                case 8: p.private_class = QV_TRY(j.string()); return {};
                case 9: return read_cell_ids(j, p);
                case 10: return read_attributes(r, *fn);
                case 11: fn->doc = QV_TRY(value::make_str(QV_TRY(j.string()))); return {};
                default: fn->name = r.s.symbols.intern(QV_TRY(j.string())); return {};
                }
            },
            seen));
    } else {
        static constexpr std::string_view FIELDS[] = {
            "name",           "params",       "closure",         "source",
            "nonlocal_names", "is_generator", "wraps_name",      "nonlocal_cell_id",
            "assigned_names", "global_names", "is_module_level", "docstring",
            "cell_refreshes", "qualname",     "annotations",     "is_async",
            "attributes",     "wrapped",      "def_name",        "private_class",
            "cell_ids",       "own_name"};
        static constexpr bool REQUIRED[22] = {true, true, true, true};
        bool seen[22] = {};
        QV_TRY(j.record(
            "struct FunctionDef with 16 elements", FIELDS, REQUIRED, 4,
            [&](std::size_t i) -> Result<void> {
                switch (i) {
                // May be a class member's name or the name of a variable; build_function decides
                // whether it stays as __name__.
                case 0: fn->name = r.s.symbols.intern(QV_TRY(j.string())); return {};
                case 1: return read_params(r, *fn, p);
                case 2: p.closure = QV_TRY(r.name_map()); return {};
                case 3: fn->source = QV_TRY(j.string()); return {};
                case 4:
                case 8:
                case 9: return read_names(j);
                // The generator, module-level and async flags are checked as booleans and dropped.
                // build_function takes generator and async from the parsed definition, so a record
                // cannot disagree with its source.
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
                case 16: return read_attributes(r, *fn);
                // Another way to state __wrapped__; write_function_record puts it among the
                // attributes instead.
                case 17: return value::function_set_attr(*fn, SYM___wrapped__, QV_TRY(r.value()));
                case 18: p.def_name = QV_TRY(j.string()); return {};
                case 19: p.private_class = QV_TRY(j.string()); return {};
                case 20: return read_cell_ids(j, p);
                default: p.own_name = QV_TRY(j.string()); return {};
                }
            },
            seen));
    }
    // The definition's text, charged as the definition charges the copy it keeps.
    QV_TRY(value::charge_object(fn, fn->source.size()));
    // Queued last, so a record that fails to read leaves no half-filled entry behind.
    r.pending.push_back(std::move(p));
    return fv;
}

namespace {

// A failed re-parse names the definition; the memory limit (a refused stack segment, a tree
// too large for the account) stays the limit error.
EvalError reparse_error(SourceRole role, std::string_view name, const EvalError& e) {
    if (e.is_error() && e.interpreter_error().kind == ErrorKind::LimitExceeded) return e;
    // Indexed by the numeric value of SourceRole, so the order and number of entries must follow
    // that enum.
    static constexpr std::string_view WHAT[] = {"function", "method", "lambda", "function"};
    const std::string text =
        e.is_error() ? e.interpreter_error().display() : std::string("invalid source");
    return EvalError::error(ErrorKind::RuntimeError,
                            fill("failed to re-parse {} '{}': {}", WHAT[int(role)], name, text));
}

// Parses a record's source as written. A closure's names, and the class a method was defined
// in, are given to it through the tree: the source is parsed inside a function taking those
// names and a class of that name, so its definitions read them as cells and its private names
// are rewritten as they were.
Result<std::shared_ptr<eval::Module>>
parse_module(std::string_view source, std::span<const Symbol> cells, std::string_view class_name) {
    state::InterpreterState& s = state::current();
    // Size and nesting are checked on the raw text, before any tree is built from it.
    if (source.size() > interpreter::MAX_SOURCE_BYTES)
        return fail(ErrorKind::SyntaxError,
                    fill("source exceeds the {}-byte limit", interpreter::MAX_SOURCE_BYTES));
    // Bounds how deep the parser has to descend, using the same limit as the interpreter's
    // recursion depth.
    if (interpreter::bracket_depth_exceeds(source, s.limits.max_recursion_depth))
        return fail(ErrorKind::SyntaxError, "expression nesting is too deep");
    auto module = std::make_shared<eval::Module>();
    const bool enclosed = !cells.empty() || !class_name.empty();
    // The enclosed form is used as soon as there is a cell name or a class name; source_statements
    // has to be told the same condition to find the statements again.
    auto parsed = grow_stack([&] {
        return enclosed ? parser::parse_module_enclosed(source, s.symbols, cells, class_name)
                        : parser::parse_module(source, s.symbols);
    });
    if (!parsed) return fail(EvalError::error(std::move(parsed).error()));
    module->tree = std::move(parsed->tree);
    // The definitions the body makes when it runs cut their own source out of this text, so
    // that a function a restored function made is written in full again.
    module->tree->source = source;
    auto analysed =
        grow_stack([&] { return eval::analyse_scopes(*module, parsed->scopes, s.symbols); });
    if (!analysed) return fail(EvalError::error(std::move(analysed).error()));
    return module;
}

// The statements the source itself holds, inside the scopes parse_module placed them in.
std::span<ast::Stmt* const> source_statements(const ast::Tree& tree, bool enclosed, bool in_class) {
    // Peels off the added scopes. With closure name x and class C the tree has the shape `def
    // ...(x): class C: <source>`, so the statements are two levels down; with cells alone they are
    // one level down, and with neither they are the tree's own body. A class always sits inside
    // the function, so in_class counts only when enclosed is set.
    std::span<ast::Stmt* const> stmts(tree.body.begin(), tree.body.end());
    if (!enclosed) return stmts;
    const auto body = stmts[0]->as<ast::FunctionDef>()->body;
    stmts = std::span<ast::Stmt* const>(body.begin(), body.end());
    if (!in_class) return stmts;
    const auto members = stmts[0]->as<ast::ClassDef>()->body;
    return std::span<ast::Stmt* const>(members.begin(), members.end());
}

// For records that read well but do not fit together. The result is the error itself, so callers
// can return it directly.
std::unexpected<EvalError> read_error_text(std::string message) {
    return fail(ErrorKind::RuntimeError, "failed to deserialize state: " + message);
}

// Tests each code point: "_x1" passes, while "1x" fails because a digit may continue a name but
// not start one. The empty string fails, as first is then still true.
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

// Both kinds count, and callers read either one through the FunctionDef node type.
bool is_def(const ast::Stmt* st) {
    return st->kind == ast::StmtKind::FunctionDef || st->kind == ast::StmtKind::AsyncFunctionDef;
}

} // namespace

// Gives the same text as the "lambda_id" field of the lambda's record. The value must hold a
// function object.
std::string lambda_id(const Value& lambda) {
    return fill("{}{}", LAMBDA_PREFIX, lambda.as<value::FunctionObject>()->serial);
}

// Second phase of the import: checks the names, re-parses the source, checks that it has the form
// its role demands, then fills in defaults, code and cells. Every function of one import must be
// given the same cells_by_id, or shared variables come apart. An entry is built once; a second
// call would append its cells to the closure again.
Result<void> build_function(PendingFunction& p, SourceRole role, std::string_view name,
                            SharedCells& cells_by_id) {
    state::InterpreterState& s = state::current();
    auto* fn = p.function.as<value::FunctionObject>();
    const bool lambda = p.function.is(Kind::Lambda);
    // These names become parameters of the function, and the private class the name of the class,
    // that parse_module puts around the source, so they have to be identifiers before they reach
    // it.
    for (const auto& [cell, v] : p.closure)
        if (!is_identifier(cell))
            return read_error_text(fill("closure name '{}' of '{}' is no identifier", cell, name));
    for (const auto& [cell, id] : p.cell_ids)
        if (!is_identifier(cell))
            return read_error_text(fill("cell name '{}' of '{}' is no identifier", cell, name));
    if (!p.private_class.empty() && !is_identifier(p.private_class))
        return read_error_text(
            fill("class name '{}' of '{}' is no identifier", p.private_class, name));
    std::vector<Symbol> cells;
    for (const auto& [cell, v] : p.closure) cells.push_back(s.symbols.intern(cell));
    // A shared cell that was unbound at export has an id but no closure value. Its name must be
    // declared as well, or the source would read it as a global: closure {x} with ids {x: 0, y: 1}
    // gives the cells x and y.
    for (const auto& [cell, id] : p.cell_ids)
        if (std::none_of(p.closure.begin(), p.closure.end(),
                         [&](const auto& c) { return c.first == cell; }))
            cells.push_back(s.symbols.intern(cell));
    // A lambda's source may span lines that only its parentheses held together.
    auto parsed =
        parse_module(lambda ? fill("({}\n)", fn->source) : fn->source, cells, p.private_class);
    if (!parsed) return fail(reparse_error(role, name, parsed.error()));
    std::shared_ptr<eval::Module> module = *parsed;
    // The two flags repeat the conditions parse_module was called under; if they differed, the
    // wrong level of the tree would be taken for the source.
    const std::span<ast::Stmt* const> stmts = source_statements(
        *module->tree, !cells.empty() || !p.private_class.empty(), !p.private_class.empty());
    const ast::Stmt* def = nullptr;
    const ast::Expr* lam = nullptr;
    if (lambda) {
        // The parentheses put around the source add no node, so the statement's value is the
        // lambda itself. The newline before the closing one keeps a trailing comment in the source
        // from swallowing it.
        const ast::Expr* e = nullptr;
        if (!stmts.empty() && stmts[0]->kind == ast::StmtKind::Expr)
            e = stmts[0]->as<ast::ExprStmt>()->value;
        if (!e)
            return fail(ErrorKind::SecurityError,
                        fill("imported lambda '{}' source is not an expression statement", name));
        // Catches text that only begins like a lambda: `lambda: 1, 2` parses as a tuple.
        if (e->kind != ast::ExprKind::Lambda)
            return fail(ErrorKind::SecurityError,
                        fill("imported lambda '{}' source does not parse as a lambda", name));
        lam = e;
    } else if (role == SourceRole::ModuleFunction) {
        // A module function's record must hold one definition and nothing beside it.
        if (stmts.size() != 1)
            return fail(ErrorKind::SecurityError,
                        fill("imported function '{}' source contains {} statements (expected 1)",
                             name, stmts.size()));
        if (!is_def(stmts[0]))
            return fail(ErrorKind::SecurityError,
                        fill("imported function '{}' source is not a function definition", name));
        // A record that names its definition binds any variable (a decorated function, a
        // second name of one function); one without must define the variable's own name.
        const std::string_view declared =
            s.symbols.text(stmts[0]->as<ast::FunctionDef>()->written_name);
        // With def_name "f" under the variable g the source must declare f; without def_name it
        // must declare g.
        const std::string_view key = p.def_name ? std::string_view(*p.def_name) : name;
        if (declared != key)
            return fail(
                ErrorKind::SecurityError,
                fill("imported function source declares '{}' but key is '{}'", declared, key));
        // Without def_name the record's own "name" field has to match the variable too, so key,
        // name and source all agree.
        if (!p.def_name && s.symbols.text(fn->name) != name)
            return fail(ErrorKind::SecurityError,
                        fill("imported function '{}' carries a mismatched inner name '{}'", name,
                             s.symbols.text(fn->name)));
        def = stmts[0];
    } else if (stmts.empty() || !is_def(stmts[0])) {
        return fail(ErrorKind::SecurityError,
                    quorvane::fill("imported {} '{}' source is not a function definition",
                                   role == SourceRole::Method ? "method" : "function", name));
    } else {
        // Nothing is compared unless the record has a def_name, since a member may be bound under
        // a name other than the one its def statement declares.
        def = stmts[0];
        const std::string_view declared = s.symbols.text(def->as<ast::FunctionDef>()->written_name);
        if (p.def_name && declared != *p.def_name)
            return fail(ErrorKind::SecurityError,
                        quorvane::fill("imported function source declares '{}' but key is '{}'",
                                       declared, *p.def_name));
    }
    // Exactly one of def and lam is set here, as each branch above either sets one or returns.
    const void* scope = def ? def->as<ast::FunctionDef>()->scope : lam->as<ast::Lambda>()->scope;
    const auto* code = static_cast<const value::FunctionCode*>(scope);
    const ast::Arguments* a =
        def ? def->as<ast::FunctionDef>()->args : lam->as<ast::Lambda>()->args;

    // Positional defaults are matched by place, so the counts must be equal: `def f(a, b=1)` needs
    // exactly one value.
    if (fn->defaults.size() != a->defaults.size)
        return read_error_text(fill("function '{}' has {} default values for {} defaults", name,
                                    fn->defaults.size(), a->defaults.size));
    // The source decides which keyword-only parameters have a default. For `*, a, b=2`, a is
    // skipped even if the record gives it a value, and b must have one.
    for (std::uint32_t i = 0; i < a->kwonlyargs.size; ++i) {
        if (!a->kw_defaults[i]) continue;
        const std::string_view kw = s.symbols.text(a->kwonlyargs[i]->arg);
        const Value* v = nullptr;
        // Names and values come from separate arrays of the record, which may differ in length, so
        // the search stops at the shorter.
        for (std::size_t k = 0; k < p.kwonly_names.size() && k < p.kw_has_default.size(); ++k)
            if (p.kwonly_names[k] == kw && p.kw_has_default[k]) v = &p.kw_default_values[k];
        if (!v)
            return read_error_text(fill("function '{}' lacks the default value of '{}'", name, kw));
        // Made only when a first default turns up, so a function without keyword defaults keeps
        // none.
        if (fn->kw_defaults.is_none()) fn->kw_defaults = QV_TRY(value::make_dict());
        Value key = QV_TRY(value::make_str(kw));
        QV_TRY(value::dict_set(*value::dict_body(fn->kw_defaults), std::move(key), *v));
    }

    // Points at the tree but shares ownership of the whole module, so the definition node and the
    // code taken from it stay valid for as long as the function holds this pointer.
    const std::shared_ptr<const ast::Tree> tree_ref(module, module->tree.get());
    fn->def = def;
    fn->lambda = lam;
    fn->tree = tree_ref;
    fn->code = code;
    fn->is_generator = code->is_generator;
    fn->is_async = def && def->kind == ast::StmtKind::AsyncFunctionDef;
    // Computed from is_async, so that flag has to be set first.
    fn->in_place_arity = code->in_place_arity(fn->is_async);
    // The record's name is the function's __name__ (functools.wraps changes it) when the
    // record names its definition apart; a method's record goes by its class and member.
    if (!lambda && (!p.def_name || role == SourceRole::Method))
        fn->name =
            p.own_name ? s.symbols.intern(*p.own_name) : def->as<ast::FunctionDef>()->written_name;
    // The record may lack a qualname; the one derived from the parsed code then takes its place.
    if (fn->qualname.empty()) fn->qualname = code->qualname();
    // Cells are appended in the order of free_names, since position i of the closure belongs to
    // name i. Names in the record that the source does not use get no cell here.
    for (const Symbol free : code->free_names) {
        const std::string_view free_name = s.symbols.text(free);
        const Value* v = nullptr;
        for (const auto& [n, cv] : p.closure)
            if (n == free_name) v = &cv;
        const std::uint64_t* id = nullptr;
        for (const auto& [n, cell_id] : p.cell_ids)
            if (n == free_name) id = &cell_id;
        if (id) {
            // A cell several functions share is made by the first of them to be built.
            auto [it, made] = cells_by_id.try_emplace(*id);
            // The first function's value fills the cell; a later one with the same id takes the
            // cell as it is, and its own recorded value is not used. Two functions with id 0 for n
            // thus hold one cell, and an assignment through either is seen by both.
            if (made) it->second = QV_TRY(value::make_cell(v ? *v : Value(), v != nullptr));
            fn->closure.push_back(it->second);
            continue;
        }
        // A name with neither id nor value gets an unbound cell, so the closure still has one cell
        // per free name.
        fn->closure.push_back(QV_TRY(value::make_cell(v ? *v : Value(), v != nullptr)));
    }
    return {};
}

} // namespace quorvane::snapshot
