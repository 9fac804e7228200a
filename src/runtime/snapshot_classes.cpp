/*
 * Turns user classes into JSON records and builds the same classes again from them. On export,
 * write_class_record sorts a class's namespace into groups and write_classes repeats this for the
 * classes in the writer's seen list, which grows as records name further classes. On import,
 * ClassTable::named hands out one object per key, made empty on first mention, so a record may
 * refer to a class whose own record comes later. The table must be used in the order read, finish,
 * install: read fills the objects, finish checks what needs the whole set, and install binds them
 * by name. Functions read here still have no parsed body; they wait in the reader's pending list,
 * which import_state works through later.
 */
#include "runtime/snapshot_classes.hpp"

#include <algorithm>
#include <functional>
#include <map>
#include <unordered_set>

#include "eval/classes/class_lookup.hpp"
#include "eval/internal.hpp"
#include "eval/modules/module.hpp"
#include "eval/typing/type_union.hpp"
#include "objects/class_object.hpp"
#include "objects/descriptor_objects.hpp"
#include "objects/function_object.hpp"
#include "runtime/memory.hpp"
#include "runtime/snapshot.hpp"
#include "runtime/snapshot_functions.hpp"
#include "runtime/snapshot_json.hpp"
#include "runtime/snapshot_names.hpp"
#include "runtime/snapshot_read.hpp"
#include "runtime/snapshot_write.hpp"
#include "runtime/state.hpp"
#include "text/fill.hpp"

namespace quorvane::snapshot {

namespace {

using value::ClassObject;
using value::DescriptorKind;
using value::PropertyObject;

// Starts with a comma, so it can't write the first field of an object. The key goes out unescaped
// and must be plain text.
void write_bool(std::string& out, std::string_view key, bool b) {
    out += ",\"";
    out += key;
    out += "\":";
    out += b ? "true" : "false";
}

void write_symbols(ValueWriter& w, std::string_view key, const std::vector<Symbol>& names) {
    w.out += ",\"";
    w.out += key;
    w.out += "\":[";
    for (std::size_t i = 0; i < names.size(); ++i) {
        if (i) w.out += ',';
        write_json_string(w.out, w.s.symbols.text(names[i]));
    }
    w.out += ']';
}

// The list holds class keys as w.class_name gives them, and asking for a key also enters the class
// in the seen list, so that it gets a record too. Entries that are no class are left out. `first`,
// when given, heads the list: for a class with key D and mro_rest B, A the result is
// ["D","B","A"].
void write_class_names(ValueWriter& w, std::string_view key, const std::vector<Value>& classes,
                       const std::string* first) {
    w.out += ",\"";
    w.out += key;
    w.out += "\":[";
    bool comma = false;
    if (first) {
        write_json_string(w.out, *first);
        comma = true;
    }
    for (const Value& c : classes) {
        if (!c.is(Kind::Class)) continue;
        if (comma) w.out += ',';
        comma = true;
        write_json_string(w.out, w.class_name(c));
    }
    w.out += ']';
}

// A function the script defined: a library function (one with a library's globals) is written
// with the class's other attributes, by its name in its module.
bool is_def_function(const Value& v) {
    return v.is(Kind::Function) && v.as<value::FunctionObject>()->def != nullptr &&
           !v.as<value::FunctionObject>()->globals;
}

// A value that is not none must be a function object, as the cast is unchecked. write_class_record
// meets this by sending here only properties whose accessors passed is_def_function or are none.
Result<void> write_optional_function(ValueWriter& w, const Value& v, std::string_view name) {
    if (v.is_none()) {
        w.out += "null";
        return {};
    }
    return write_function_record(w, *v.as<value::FunctionObject>(), name);
}

// `key` is what the blob calls the class and c.name is what the script sees; they differ when the
// class has a generated key. References between classes use the key, the "name" field uses c.name.
// The output is complete only on success: a failure midway leaves a partial record in w.out.
Result<void> write_class_record(ValueWriter& w, const std::string& key, const ClassObject& c) {
    using Entry = std::pair<std::string, Value>;
    std::vector<Entry> methods, attrs, properties, statics, class_methods;
    // Each entry lands in exactly one group, as a match ends its turn with `continue`. The three
    // descriptor kinds share Kind::Property and are told apart by `descriptor`; for static and
    // class methods the wrapped function sits in `getter`, and that function alone is stored,
    // since the reader wraps it again.
    for (const auto& [sym, v] : c.dict.entries()) {
        std::string name(w.s.symbols.text(sym));
        if (is_def_function(v)) {
            methods.emplace_back(std::move(name), v);
            continue;
        }
        if (v.is(Kind::Property)) {
            const auto* p = v.as<PropertyObject>();
            // A property without a getter fails this test and falls through to the plain
            // attributes, because the property record requires a getter. So does one with an
            // accessor that comes from a library.
            const bool functions = is_def_function(p->getter) &&
                                   (p->setter.is_none() || is_def_function(p->setter)) &&
                                   (p->deleter.is_none() || is_def_function(p->deleter));
            if (functions && p->descriptor == DescriptorKind::Property) {
                properties.emplace_back(std::move(name), v);
                continue;
            }
            if (is_def_function(p->getter) && p->descriptor == DescriptorKind::StaticMethod) {
                statics.emplace_back(std::move(name), p->getter);
                continue;
            }
            if (is_def_function(p->getter) && p->descriptor == DescriptorKind::ClassMethod) {
                class_methods.emplace_back(std::move(name), p->getter);
                continue;
            }
        }
        // What is left goes through the general value writer: constants, enum members, library
        // functions and descriptors that don't wrap script functions.
        attrs.emplace_back(std::move(name), v);
    }
    auto by_name = [](const Entry& a, const Entry& b) { return a.first < b.first; };
    std::string& out = w.out;
    // Sorting by name makes the text independent of the order in which the namespace was filled.
    // Inside this lambda `key` is the JSON field name and hides the class's key. The suffix marks
    // the kind in the name handed to the function record: a static method f of a class with
    // qualname Outer.C is passed as "Outer.C.f__static".
    auto functions = [&](std::string_view key, std::vector<Entry>& entries,
                         std::string_view suffix) -> Result<void> {
        std::sort(entries.begin(), entries.end(), by_name);
        out += ",\"";
        out += key;
        out += "\":{";
        for (std::size_t i = 0; i < entries.size(); ++i) {
            if (i) out += ',';
            write_json_string(out, entries[i].first);
            out += ':';
            QV_TRY(write_function_record(w, *entries[i].second.as<value::FunctionObject>(),
                                         fill("{}.{}{}", c.qualname, entries[i].first, suffix)));
        }
        out += '}';
        return {};
    };
    out += "{\"name\":";
    write_json_string(out, c.name);
    QV_TRY(functions("methods", methods, ""));
    out += ",\"class_attrs\":";
    QV_TRY(w.name_map(attrs));
    write_class_names(w, "bases", c.bases, nullptr);
    write_class_names(w, "mro", c.mro_rest, &key);
    std::sort(properties.begin(), properties.end(), by_name);
    out += ",\"properties\":{";
    for (std::size_t i = 0; i < properties.size(); ++i) {
        if (i) out += ',';
        const std::string& name = properties[i].first;
        const auto* p = properties[i].second.as<PropertyObject>();
        write_json_string(out, name);
        out += ":{\"getter\":";
        QV_TRY(write_optional_function(w, p->getter, fill("{}.{}__get", c.qualname, name)));
        out += ",\"setter\":";
        QV_TRY(write_optional_function(w, p->setter, fill("{}.{}__set", c.qualname, name)));
        out += ",\"deleter\":";
        QV_TRY(write_optional_function(w, p->deleter, fill("{}.{}__del", c.qualname, name)));
        write_bool(out, "cached", p->cached);
        out += '}';
    }
    out += '}';
    QV_TRY(functions("static_methods", statics, "__static"));
    QV_TRY(functions("class_methods", class_methods, "__class"));
    out += ",\"enum_kind\":";
    if (c.enum_kind) {
        out += '"';
        out += ENUM_KIND_NAMES[static_cast<int>(*c.enum_kind)];
        out += '"';
    } else {
        out += "null";
    }
    // Names alone, in definition order. The members themselves are entries of the namespace and
    // were written under class_attrs; finish looks them up there by these names.
    out += ",\"enum_members\":[";
    for (std::size_t i = 0; i < c.enum_members.size(); ++i) {
        if (i) out += ',';
        write_json_string(out, c.enum_members[i].as<value::EnumMemberObject>()->name);
    }
    out += ']';
    write_symbols(w, "annotations", c.annotations);
    out += ",\"dataclass_fields\":";
    // An empty list and null differ: the list marks a dataclass without fields, null a class that
    // is no dataclass.
    if (c.dataclass_fields) {
        out += '[';
        for (std::size_t i = 0; i < c.dataclass_fields->size(); ++i) {
            const auto& f = (*c.dataclass_fields)[i];
            if (i) out += ',';
            out += "{\"name\":";
            write_json_string(out, w.s.symbols.text(f.name));
            // The has_default and has_factory flags have no fields of their own. The reader sets
            // them when the value it meets is anything but null.
            out += ",\"default\":";
            if (f.has_default)
                QV_TRY(w.value(f.default_value));
            else
                out += "null";
            out += ",\"default_factory\":";
            if (f.has_factory)
                QV_TRY(w.value(f.default_factory));
            else
                out += "null";
            write_bool(out, "init", f.init);
            write_bool(out, "repr", f.repr);
            write_bool(out, "compare", f.compare);
            write_bool(out, "init_only", f.init_only);
            write_bool(out, "hash", f.hash_field);
            write_bool(out, "kw_only", f.kw_only);
            if (!f.metadata.is_none()) {
                out += ",\"metadata\":";
                QV_TRY(w.value(f.metadata));
            }
            out += '}';
        }
        out += ']';
    } else {
        out += "null";
    }
    write_bool(out, "frozen", c.frozen);
    write_bool(out, "order", c.order);
    write_bool(out, "total_ordering", c.total_ordering);
    write_bool(out, "slots", c.has_slots);
    write_symbols(w, "slot_names", c.slot_names);
    write_symbols(w, "abstract_methods", c.abstract_methods);
    out += ",\"metaclass\":";
    if (c.metaclass.is(Kind::Class))
        write_json_string(out, w.class_name(c.metaclass));
    else
        out += "null";
    out += ",\"qualname\":";
    write_json_string(out, c.qualname);
    write_bool(out, "is_generic", c.is_generic);
    // Derived from the init_only flag of the fields above, so it adds nothing the import needs;
    // the reader parses the list and drops it.
    std::vector<Symbol> initvars;
    if (c.dataclass_fields)
        for (const auto& f : *c.dataclass_fields)
            if (f.init_only) initvars.push_back(f.name);
    write_symbols(w, "initvar_fields", initvars);
    // What this system's classes keep beyond the record: the builtin type they extend.
    out += ",\"builtin_base\":";
    write_json_string(out, c.builtin_base);
    out += ",\"abc_bases\":[";
    for (std::size_t i = 0; i < c.abc_bases.size(); ++i) {
        if (i) out += ',';
        write_json_string(out, c.abc_bases[i]);
    }
    out += "],\"body_type\":";
    QV_TRY(w.value(c.body_type));
    write_bool(out, "named_tuple", c.named_tuple);
    write_bool(out, "enum_mixin", c.enum_mixin);
    out += '}';
    return {};
}

Result<std::vector<Symbol>> read_symbols(ValueReader& r) {
    std::vector<Symbol> out;
    QV_TRY(r.j.array([&]() -> Result<void> {
        out.push_back(r.s.symbols.intern(QV_TRY(r.j.string())));
        return {};
    }));
    return out;
}

Result<std::vector<std::string>> read_strings(JsonReader& j) {
    std::vector<std::string> out;
    QV_TRY(j.array([&]() -> Result<void> {
        out.push_back(QV_TRY(j.string()));
        return {};
    }));
    return out;
}

// Used for three groups: `wrap` is empty for plain methods and names the descriptor for static and
// class methods. The role is set on the last pending entry, so this must directly follow the read
// of its function. That entry refers to the bare function, not to its wrapper, and the Method role
// puts it in the pass of import_state that builds class members.
Result<void> read_functions(ValueReader& r, ClassObject& c, std::optional<DescriptorKind> wrap) {
    return r.j.object([&](std::string name) -> Result<void> {
        Value fn = QV_TRY(read_function_record(r, Kind::Function));
        r.pending.back().role = SourceRole::Method;
        if (wrap) fn = QV_TRY(value::make_method_wrapper(*wrap, std::move(fn)));
        c.dict.set(r.s.symbols.intern(name), std::move(fn));
        value::class_namespace_changed(c);
        return {};
    });
}

// A null yields a none value and touches no pending entry, so the role is set only after a
// function record was really read.
Result<Value> read_optional_function(ValueReader& r) {
    if (r.j.null()) return Value();
    Value fn = QV_TRY(read_function_record(r, Kind::Function));
    r.pending.back().role = SourceRole::Method;
    return fn;
}

Result<void> read_property(ValueReader& r, const Value& cls, Symbol name) {
    static constexpr std::string_view FIELDS[] = {"getter", "setter", "deleter", "cached"};
    static constexpr bool REQUIRED[] = {true, false, false, false};
    bool seen[4] = {};
    Value accessors[3];
    bool cached = false;
    // The index passed to the callback is the position in FIELDS, so the first three fields map
    // straight onto accessors[0] to accessors[2]. A setter or deleter absent from the record
    // leaves its slot none, the same as a null.
    QV_TRY(r.j.record(
        "struct PropertyDef with 4 elements", FIELDS, REQUIRED, 3,
        [&](std::size_t i) -> Result<void> {
            if (i == 0) {
                accessors[0] = QV_TRY(read_function_record(r, Kind::Function));
                r.pending.back().role = SourceRole::Method;
            } else if (i < 3) {
                accessors[i] = QV_TRY(read_optional_function(r));
            } else {
                cached = QV_TRY(r.j.boolean());
            }
            return {};
        },
        seen));
    Value p = QV_TRY(value::make_property(accessors[0], accessors[1], accessors[2], Value()));
    auto* prop = p.as<PropertyObject>();
    prop->name = name;
    prop->cached = cached;
    cls.as<ClassObject>()->dict.set(name, std::move(p));
    value::class_namespace_changed(*cls.as<ClassObject>());
    return {};
}

// The case numbers below are positions in FIELDS; a new field has to be added to FIELDS, REQUIRED,
// `seen` and the switch together. Optional fields that a record lacks keep the defaults of
// value::DataclassField.
Result<value::DataclassField> read_dataclass_field(ValueReader& r) {
    static constexpr std::string_view FIELDS[] = {"name",    "default", "default_factory", "init",
                                                  "repr",    "compare", "init_only",       "hash",
                                                  "kw_only", "metadata"};
    static constexpr bool REQUIRED[] = {true, false, false, true,  true,
                                        true, false, false, false, false};
    bool seen[10] = {};
    value::DataclassField f;
    QV_TRY(r.j.record(
        "struct DataclassField with 7 elements", FIELDS, REQUIRED, 6,
        [&](std::size_t i) -> Result<void> {
            switch (i) {
            case 0: f.name = r.s.symbols.intern(QV_TRY(r.j.string())); break;
            case 1:
                if (!r.j.null()) {
                    f.default_value = QV_TRY(r.value());
                    f.has_default = true;
                }
                break;
            case 2:
                if (!r.j.null()) {
                    f.default_factory = QV_TRY(r.value());
                    f.has_factory = true;
                }
                break;
            case 3: f.init = QV_TRY(r.j.boolean()); break;
            case 4: f.repr = QV_TRY(r.j.boolean()); break;
            case 5: f.compare = QV_TRY(r.j.boolean()); break;
            case 6: f.init_only = QV_TRY(r.j.boolean()); break;
            case 7: f.hash_field = QV_TRY(r.j.boolean()); break;
            case 8: f.kw_only = QV_TRY(r.j.boolean()); break;
            default: f.metadata = QV_TRY(r.value()); break;
            }
            return {};
        },
        seen));
    return f;
}

} // namespace

// Fills the object in place instead of making a new one, since other classes may already hold it
// as a base or metaclass through named().
Result<void> ClassTable::read_record(ValueReader& r, const std::string& key, const Value& cls) {
    static constexpr std::string_view FIELDS[] = {
        "name",        "methods",          "class_attrs",      "bases",     "mro",
        "properties",  "static_methods",   "class_methods",    "enum_kind", "enum_members",
        "annotations", "dataclass_fields", "frozen",           "order",     "total_ordering",
        "slots",       "slot_names",       "abstract_methods", "metaclass", "qualname",
        "is_generic",  "initvar_fields",   "builtin_base",     "abc_bases", "body_type",
        "named_tuple", "enum_mixin"};
    // The first eight fields are required; the remaining elements of the array are zero-filled to
    // false. A record without "slots", for example, is accepted and leaves has_slots as make_class
    // set it.
    static constexpr bool REQUIRED[27] = {true, true, true, true, true, true, true, true};
    bool seen[27] = {};
    auto& c = *cls.as<ClassObject>();
    JsonReader& j = r.j;
    std::vector<std::string> bases, mro;
    std::string name;
    QV_TRY(j.record(
        "struct ClassValue with 22 elements", FIELDS, REQUIRED, 8,
        [&](std::size_t i) -> Result<void> {
            switch (i) {
            case 0: name = QV_TRY(j.string()); break;
            case 1: return read_functions(r, c, std::nullopt);
            case 2: {
                auto attrs = QV_TRY(r.name_map());
                // Attributes, methods and properties share the one dictionary. The `name` here is
                // the attribute's and hides the class name declared above.
                for (auto& [name, v] : attrs) c.dict.set(r.s.symbols.intern(name), std::move(v));
                value::class_namespace_changed(c);
                break;
            }
            case 3: bases = QV_TRY(read_strings(j)); break;
            case 4: mro = QV_TRY(read_strings(j)); break;
            case 5:
                return j.object([&](std::string name) {
                    return read_property(r, cls, r.s.symbols.intern(name));
                });
            case 6: return read_functions(r, c, DescriptorKind::StaticMethod);
            case 7: return read_functions(r, c, DescriptorKind::ClassMethod);
            case 8:
                if (!j.null()) {
                    const std::string k = QV_TRY(j.string());
                    const auto e = name_index(ENUM_KIND_NAMES, k);
                    if (!e) return read_error(fill("unknown variant `{}`", k));
                    c.enum_kind = static_cast<value::EnumKind>(*e);
                }
                break;
            // Kept aside until finish, which can check that each name leads to a member of this
            // very class once the namespaces are complete.
            case 9: enum_member_names_.emplace_back(cls, QV_TRY(read_strings(j))); break;
            case 10: c.annotations = QV_TRY(read_symbols(r)); break;
            case 11:
                if (!j.null()) {
                    c.dataclass_fields.emplace();
                    return j.array([&]() -> Result<void> {
                        c.dataclass_fields->push_back(QV_TRY(read_dataclass_field(r)));
                        return {};
                    });
                }
                break;
            case 12: c.frozen = QV_TRY(j.boolean()); break;
            case 13: c.order = QV_TRY(j.boolean()); break;
            case 14: c.total_ordering = QV_TRY(j.boolean()); break;
            case 15: c.has_slots = QV_TRY(j.boolean()); break;
            case 16: c.slot_names = QV_TRY(read_symbols(r)); break;
            case 17: c.abstract_methods = QV_TRY(read_symbols(r)); break;
            case 18:
                // May create the metaclass as an empty object if its record hasn't been read yet.
                if (!j.null()) c.metaclass = QV_TRY(named(QV_TRY(j.string())));
                break;
            case 19: c.qualname = QV_TRY(j.string()); break;
            case 20: c.is_generic = QV_TRY(j.boolean()); break;
            // Parsed to move the reader past it; the init_only flags of the dataclass fields carry
            // the same facts.
            case 21: QV_TRY(read_strings(j)); break;
            case 22: c.builtin_base = QV_TRY(j.string()); break;
            case 23: c.abc_bases = QV_TRY(read_strings(j)); break;
            case 24: {
                // The general reader could return a value of another kind here, so the kind is
                // narrowed to none, a builtin's name or a module function.
                Value body = QV_TRY(r.value());
                if (!body.is_none() && !body.is(Kind::BuiltinName) &&
                    !body.is(Kind::ModuleFunction))
                    return read_error("invalid value: body_type");
                c.body_type = std::move(body);
                break;
            }
            case 25: c.named_tuple = QV_TRY(j.boolean()); break;
            default: c.enum_mixin = QV_TRY(j.boolean()); break;
            }
            return {};
        },
        seen));
    if (name.find('\0') != std::string::npos)
        return read_error(fill("class '{}' has a name with a null character", key));
    // The class was made under its key; the charge counts the name it takes, and each entry of
    // its namespace as the class statement charges it.
    std::int64_t charge =
        static_cast<std::int64_t>(name.size()) - static_cast<std::int64_t>(c.name.size());
    // The sum is signed because the name part can shrink: an object made under a 5-character key
    // and now named with 3 characters starts at -2. An entry called "run" then adds CLASS_ENTRY, 3
    // and the inline size of its value. This has to be worked out before c.name is replaced, as it
    // needs the old length.
    for (const auto& [entry, v] : c.dict.entries())
        charge += static_cast<std::int64_t>(value::CLASS_ENTRY + s_.symbols.text(entry).size() +
                                            value::inline_size(v));
    QV_TRY(value::recharge_object(&c, charge));
    c.name = std::move(name);
    c.name_symbol = s_.symbols.intern(c.name);
    for (const auto& b : bases) {
        // Catches the direct case early; longer loops such as A over B over A are left to finish.
        if (b == key) return read_error(fill("class '{}' names itself as a base", b));
        c.bases.push_back(QV_TRY(named(b)));
    }
    // Starts at 1 because the writer puts the class's own key first: ["D","B","A"] gives mro_rest
    // B, A. An empty list or a single name leaves mro_rest empty.
    for (std::size_t i = 1; i < mro.size(); ++i) {
        if (mro[i] == key) return read_error(fill("class '{}' is in its own mro twice", mro[i]));
        c.mro_rest.push_back(QV_TRY(named(mro[i])));
    }
    value::class_namespace_changed(c);
    return {};
}

// Called for its effect on the seen list; the returned keys are dropped. write_state runs it
// before it walks any value, so classes bound in the table ask for their keys ahead of others that
// may have the same name.
void key_table_classes(ValueWriter& w) {
    for (const auto& e : w.s.classes.entries())
        if (e.bound && e.value.is(Kind::Class)) w.class_name(e.value);
}

Result<void> write_classes(ValueWriter& w) {
    // A record for every class the written values name (made by a class factory, or since
    // shadowed in the table), until no record names a new one; each record's class names go
    // into the same list. The records are written in the order of their keys, the order the
    // import reads them in, so that a body they share comes first where it is given in full.
    SeenClasses& seen = *w.seen_classes;
    std::map<std::string, std::string> records;
    // Counts the bytes ahead of the next record, since each record is written into a string of its
    // own. With written_before 100 and 20 bytes in w.out the first record starts at 120; if it
    // takes 50 bytes, the next starts at 170.
    std::size_t total = w.written_before + w.out.size();
    // `done` moves only forward, so a class is written once per call. If the list holds B alone
    // and B's record names its base A, A is appended and forms the next batch. Export calls this
    // twice with the same list: the counting pass discovers classes batch by batch, while the
    // second starts with the list already filled, so its first batch holds those classes in key
    // order.
    for (std::size_t done = 0; done < seen.list.size();) {
        // A copy sorted by key, so that records may append to seen.list while the batch is being
        // walked.
        std::map<std::string, Value> batch;
        for (; done < seen.list.size(); ++done)
            batch.emplace(seen.keys.at(seen.list[done].object()), seen.list[done]);
        for (const auto& [key, cls] : batch) {
            std::string json;
            ValueWriter cw(w.s, json);
            cw.seen_classes = &seen;
            cw.cell_ids = w.cell_ids;
            cw.shared = w.shared;
            cw.written_before = total;
            QV_TRY(write_class_record(cw, key, *cls.as<ClassObject>()));
            // The state's object and the class map hold each record.
            if (2 + json_depth(json) > MAX_JSON_DEPTH)
                return fail(error::ErrorKind::RuntimeError,
                            fill("class '{}' nests deeper than an import reads ({} levels)", key,
                                 MAX_JSON_DEPTH));
            // Stops an oversized export early instead of first collecting every record. Keys and
            // separators between records aren't counted here; write_state checks the size of the
            // finished text.
            total += json.size();
            if (total > IMPORT_LIMIT)
                return fail(
                    error::ErrorKind::RuntimeError,
                    fill("serialized state exceeds the import limit ({} bytes)", IMPORT_LIMIT));
            records.emplace(key, std::move(json));
        }
    }
    w.out += '{';
    bool first = true;
    for (const auto& [key, json] : records) {
        if (!first) w.out += ',';
        first = false;
        write_json_string(w.out, key);
        w.out += ':';
        w.out += json;
    }
    w.out += '}';
    return {};
}

// Gives the class for a key, and the same object each time the same user class is asked for. This
// is what lets bases, metaclasses and values agree on identity whatever the order of the records.
Result<Value> ClassTable::named(std::string_view name) {
    // A dotted name is a class a library module defines: the importing interpreter's own.
    if (const std::size_t dot = name.rfind('.'); dot != std::string_view::npos) {
        if (auto cls = eval::classes::module_class(name); cls) return cls;
        if (name == "types.UnionType") return eval::typing::union_class();
        // Splits at the last dot: "a.b.C" asks module "a.b" for "C". A failed lookup, a constant
        // that isn't there and one that is no class all end in the same "unknown class" error
        // below.
        if (const auto* m = eval::modules::find_module(name.substr(0, dot)); m && m->constant) {
            auto found = m->constant(name.substr(dot + 1));
            if (found && *found && (*found)->is(Kind::Class)) return **found;
        }
        return read_error(fill("unknown class '{}'", name));
    }
    if (auto it = index_.find(std::string(name)); it != index_.end())
        return classes_[it->second].second;
    Value cls = QV_TRY(value::make_class(std::string(name), s_.symbols.intern(name)));
    // The index is the position the next line fills, so it must be taken before the append.
    // Positions stay valid when the vector grows, which pointers to its elements would not.
    index_.emplace(std::string(name), classes_.size());
    classes_.emplace_back(std::string(name), cls);
    return cls;
}

Result<void> ClassTable::read(ValueReader& r) {
    return r.j.object([&](std::string name) -> Result<void> {
        // named() would resolve a dotted key to a library class, and read_record would then write
        // into that shared class.
        if (name.find('.') != std::string::npos)
            return read_error(fill("'{}' is no user class name", name));
        Value cls = QV_TRY(named(name));
        QV_TRY(read_record(r, name, cls));
        // The set keeps a key that occurs twice from entering the order twice. The insert copies
        // the name, so moving it afterwards is fine.
        if (recorded_.insert(name).second) recorded_order_.push_back(std::move(name));
        return {};
    });
}

// Runs once at the end of the class pass, before the variables are read. The order inside matters
// too: cycles are ruled out first, then members are listed and aliases settled, and the enum index
// is built from the result.
Result<void> ClassTable::finish() {
    // The bases and metaclasses form no cycle, which every walk up a class's bases relies on.
    std::unordered_set<const value::Object*> done, path;
    // A depth-first walk: `path` holds the classes between the start and the current one, `done`
    // those fully explored. With A over B and B over A, visiting A reaches A again while it is on
    // the path, and fails. In a diamond, D over B and C which both extend A, the second arrival at
    // A finds it in `done` and passes.
    std::function<Result<void>(const Value&)> visit = [&](const Value& cls) -> Result<void> {
        if (!cls.is(Kind::Class)) return {};
        const value::Object* o = cls.object();
        if (done.contains(o)) return {};
        if (path.contains(o))
            return read_error(fill("class '{}' derives from itself", cls.as<ClassObject>()->name));
        path.insert(o);
        const auto& c = *cls.as<ClassObject>();
        for (const Value& b : c.bases) QV_TRY(visit(b));
        for (const Value& b : c.mro_rest) QV_TRY(visit(b));
        if (c.metaclass.is(Kind::Class)) QV_TRY(visit(c.metaclass));
        path.erase(o);
        done.insert(o);
        return {};
    };
    for (const auto& [name, cls] : classes_) QV_TRY(visit(cls));
    for (auto& [cls, names] : enum_member_names_) {
        auto& c = *cls.as<ClassObject>();
        // Appends in the order of the written names, which restores the definition order that the
        // sorted attributes lost.
        for (const auto& name : names) {
            const Value* member = c.dict.find(s_.symbols.intern(name));
            if (!member || !member->is(Kind::EnumMember) ||
                member->as<value::EnumMemberObject>()->cls.object() != cls.object())
                return read_error(fill("enum member '{}' of '{}' is missing", name, c.name));
            c.enum_members.push_back(*member);
        }
        // An alias was read as a member of its own: it is the member it names.
        for (auto& [key, v] : c.dict.entries()) {
            // With RED and its alias CRIMSON, the entry under CRIMSON holds a separate object
            // whose own name is "RED". As that differs from the key, the entry is replaced by the
            // object under RED, and both names are one object again.
            if (!value::is_member_of(v, cls)) continue;
            const std::string& own = v.as<value::EnumMemberObject>()->name;
            if (own == s_.symbols.text(key)) continue;
            const Value* member = c.dict.find(s_.symbols.intern(own));
            if (!member || !value::is_member_of(*member, cls)) continue;
            // `member` points into the dictionary that `v` is also part of, so the value is held
            // in a local before the entry is overwritten.
            Value canonical = *member;
            v = std::move(canonical);
        }
    }
    for (const auto& [name, cls] : classes_) {
        if (cls.as<ClassObject>()->enum_kind) QV_TRY(eval::classes::index_enum_members(cls));
    }
    return {};
}

// Binds the classes that had a record, in the order they were read. A class that was merely named
// stays reachable through whatever refers to it but gets no entry in the table.
void ClassTable::install(state::Variables& table) {
    // A class under a generated key is not the one its name stands for.
    for (const auto& key : recorded_order_) {
        // The lookup can't miss: read() passes each key through named() before it records it.
        const Value& cls = classes_[index_.at(key)].second;
        if (cls.as<ClassObject>()->name != key) continue;
        bool had = false;
        table.set(s_.symbols.intern(key), cls, had);
    }
}

} // namespace quorvane::snapshot
