// collections.namedtuple(typename, field_names, *, rename=False, defaults=None, module=None):
// the names checked as CPython checks them, then a class made by the named-tuple builder the
// typing.NamedTuple class statement uses.
#include "eval/modules/collections/namedtuple.hpp"

#include <algorithm>
#include <set>

#include "eval/api/core.hpp"
#include "eval/classes/dataclass.hpp"
#include "eval/functions/method_dispatch.hpp"
#include "eval/internal.hpp"
#include "eval/iterate.hpp"
#include "eval/operators.hpp"
#include "eval/str_symbol.hpp"
#include "objects/class_object.hpp"
#include "objects/exception_value.hpp"
#include "objects/str_object.hpp"
#include "objects/tuple.hpp"
#include "runtime/symbol_names.hpp"
#include "text/fill.hpp"
#include "text/value_text.hpp"

namespace quorvane::eval::modules::collections {

namespace {

// Turns a type name and a list of field names into a new named-tuple class. The names are first
// brought to strings, then optionally renamed, then checked, and renaming has to come first
// because the check refuses what renaming repairs. Defaults are matched to the last fields, and
// the finished field list goes to the shared named-tuple builder together with a bare class. An
// error at one of these steps ends the call, and no class is returned. This table holds the
// reserved words that cannot be names; soft keywords such as match and type are absent and so
// pass.
constexpr std::string_view KEYWORDS[] = {
    "False", "None",     "True",  "and",    "as",   "assert", "async",  "await",    "break",
    "class", "continue", "def",   "del",    "elif", "else",   "except", "finally",  "for",
    "from",  "global",   "if",    "import", "in",   "is",     "lambda", "nonlocal", "not",
    "or",    "pass",     "raise", "return", "try",  "while",  "with",   "yield",
};

bool is_keyword(std::string_view name) {
    return std::find(std::begin(KEYWORDS), std::end(KEYWORDS), name) != std::end(KEYWORDS);
}

// Asks the string's own isidentifier method, so the answer agrees with what a script gets.
// Keywords pass this test and need is_keyword as well.
Result<bool> is_identifier(const Value& name) {
    return QV_TRY(functions::call_method(name, SYM_isidentifier, Args{})).bool_value();
}

Result<void> refuse_name(Exc type, std::string_view message, const Value& name) {
    std::string text(message);
    // The repr quotes the name, so an empty or blank one is still visible in the message. If the
    // repr fails, that error is returned instead.
    QV_TRY(value::write_repr(text, name));
    return value::raise_error(type, text);
}

// The field names as strings: a string is split at commas and whitespace, anything else is
// iterated and each item converted by str().
Result<std::vector<Value>> field_name_list(const Value& field_names) {
    std::vector<Value> names;
    if (field_names.is(Kind::String)) {
        std::string text(value::str_view(field_names));
        // Commas become spaces in a copy, and split() without arguments drops empty parts: "x, y"
        // becomes "x  y" and gives x and y.
        std::replace(text.begin(), text.end(), ',', ' ');
        const Value parts =
            QV_TRY(functions::call_method(QV_TRY(value::make_str(text)), SYM_split, Args{}));
        return collect(parts);
    }
    // Items need not be strings: 1 becomes "1", which the later steps rename or refuse.
    for (const Value& item : QV_TRY(collect(field_names)))
        names.push_back(QV_TRY(value::make_str(QV_TRY(value::str(item)))));
    return names;
}

// Invalid, keyword, underscore and repeated names become `_<index>`.
Result<void> rename_fields(std::vector<Value>& names) {
    // The names seen are views into the given strs, which `given` keeps while some are
    // replaced: no field name is copied.
    const std::vector<Value> given = names;
    std::set<std::string_view> seen;
    for (std::size_t i = 0; i < names.size(); ++i) {
        const std::string_view name = value::str_view(given[i]);
        // Slot i has not been replaced yet, so names[i] and given[i] are still the same name. The
        // names a, def, _x, a become a, _1, _2, _3.
        const bool bad = !QV_TRY(is_identifier(names[i])) || is_keyword(name) ||
                         name.starts_with('_') || seen.contains(name);
        // The original name is recorded, not its replacement. Replacements cannot collide: each
        // holds its own index, and a given name such as _1 is itself replaced for its underscore.
        seen.emplace(name);
        if (bad) names[i] = QV_TRY(value::make_str(fill("_{}", i)));
    }
    return {};
}

Result<void> check_names(const Value& type_name, const std::vector<Value>& names, bool rename) {
    // The type name goes first, so its error is reported ahead of one in a field name.
    std::vector<Value> all{type_name};
    all.insert(all.end(), names.begin(), names.end());
    for (const Value& name : all) {
        if (!QV_TRY(is_identifier(name)))
            return refuse_name(Exc::ValueError,
                               "Type names and field names must be valid identifiers: ", name);
        if (is_keyword(value::str_view(name)))
            return refuse_name(Exc::ValueError,
                               "Type names and field names cannot be a keyword: ", name);
    }
    // The type name is left out of this pass, so a field may share it.
    std::set<std::string_view> seen;
    for (const Value& name : names) {
        const std::string_view text = value::str_view(name);
        // Skipped after renaming, which itself makes names that start with an underscore.
        if (!rename) QV_TRY(classes::check_field_name(text));
        if (!seen.emplace(text).second)
            return refuse_name(Exc::ValueError, "Encountered duplicate field name: ", name);
    }
    return {};
}

} // namespace

Result<Value> namedtuple_new(const Args& args) {
    static constexpr Signature NAMEDTUPLE{
        "namedtuple", "typename, field_names, *, rename=False, defaults=None, module=None",
        Wording::Python};
    const Bound<5> out = QV_TRY(bind<5>(NAMEDTUPLE, args));
    const Value type_name = QV_TRY(value::make_str(QV_TRY(value::str(*out[0]))));
    std::vector<Value> names = QV_TRY(field_name_list(*out[1]));
    const bool rename = out[2] && QV_TRY(truthy(*out[2]));
    if (rename) QV_TRY(rename_fields(names));
    QV_TRY(check_names(type_name, names, rename));
    std::vector<Value> defaults;
    if (given(out[3])) defaults = QV_TRY(collect(*out[3]));
    // With more defaults than fields, the pairing below would silently pass over the first
    // defaults.
    if (defaults.size() > names.size())
        return value::raise_error(Exc::TypeError, "Got more default values than field names");

    std::vector<value::DataclassField> fields;
    StepNames taken;
    for (std::size_t i = 0; i < names.size(); ++i) {
        value::DataclassField f;
        f.name = taken.take(names[i]);
        // Defaults belong to the last fields. With 3 names and 2 defaults, field 0 has none, field
        // 1 takes defaults[0] and field 2 takes defaults[1].
        if (i + defaults.size() >= names.size()) {
            f.default_value = defaults[i + defaults.size() - names.size()];
            f.has_default = true;
        }
        fields.push_back(std::move(f));
    }
    value::AttrMap ns;
    ns.set(SYM___module__, given(out[4]) ? *out[4] : QV_TRY(value::make_str("__main__")));
    // The class starts without bases and with just __module__ set; the builder then works on this
    // same class, which is returned.
    const Value cls = QV_TRY(
        classes::create_class(Value(), value::str_view(type_name), {}, std::move(ns), Args{}));
    QV_TRY(classes::build_named_tuple(cls, std::move(fields)));
    return cls;
}

} // namespace quorvane::eval::modules::collections
