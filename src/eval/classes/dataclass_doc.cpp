/*
 * Builds the call signature shown as the docstring of a dataclass, as one string that grows
 * parameter by parameter. The entry point walks the fields twice, positional ones first and
 * keyword-only ones second, and each parameter takes its annotation from the class or its MRO,
 * then its default. Nothing is kept between calls, and an error raised by a repr ends the build
 * and is returned to the caller.
 */
#include "eval/classes/dataclass_doc.hpp"

#include <string>
#include <string_view>

#include "eval/internal.hpp"
#include "objects/class_object.hpp"
#include "objects/dict_body.hpp"
#include "objects/str_object.hpp"
#include "runtime/symbol_names.hpp"
#include "text/value_text.hpp"

namespace quorvane::eval::classes {

namespace {

// The dot counts as part of a word, so a dotted name such as `a.typing.B` is one word and its
// inner `typing.` is left alone.
bool word_char(char c) {
    return c == '_' || c == '.' || (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') ||
           (c >= 'A' && c <= 'Z');
}

// The annotation of field `name`: the class's own, else that of the first class of its MRO
// that annotates it.
const Value* field_annotation(const Value& cls, const Value& name) {
    auto own = [&](const Value& c) -> const Value* {
        const Value* table = c.as<value::ClassObject>()->dict.find(SYM___annotations__);
        if (!table || !table->is(Kind::Dict)) return nullptr;
        const value::DictBody& d = *value::dict_body(*table);
        // The entries are scanned in place and compared by text; removed entries stay in the list
        // marked with DELETED_HASH and must be skipped.
        for (const value::DictEntry& e : d.entries) {
            if (e.hash != value::DELETED_HASH && e.key.is(Kind::String) &&
                value::str_view(e.key) == value::str_view(name))
                return &e.value;
        }
        return nullptr;
    };
    if (const Value* a = own(cls)) return a;
    for (const Value& base : cls.as<value::ClassObject>()->mro_rest) {
        if (!base.is(Kind::Class)) continue;
        if (const Value* a = own(base)) return a;
    }
    return nullptr;
}

// An annotation as inspect.formatannotation writes it: a class by its name (with its module
// unless builtins), a typing form by its repr without the "typing." prefixes, anything else
// by its repr.
Result<std::string> annotation_text(const Value& a) {
    if (a.is(Kind::Class)) {
        const auto& c = *a.as<value::ClassObject>();
        return c.module + "." + c.qualname;
    }
    std::string text = QV_TRY(value::repr(a));
    constexpr std::string_view CLASS = "<class '";
    // A repr like `<class 'int'>` is cut down to `int`: the prefix and the two closing characters
    // go.
    if (text.starts_with(CLASS) && text.ends_with("'>"))
        return text.substr(CLASS.size(), text.size() - CLASS.size() - 2);
    if (!text.starts_with("typing.")) return text;
    std::string out;
    for (std::size_t i = 0; i < text.size();) {
        // The prefix is dropped only at the start of a word: `typing.List[typing.Any]` becomes
        // `List[Any]`, while `mytyping.X` stays whole.
        if (word_char(text[i]) && (i == 0 || !word_char(text[i - 1])) &&
            std::string_view(text).substr(i).starts_with("typing."))
            i += 7;
        out += text[i++];
    }
    return out;
}

Result<void> add_parameter(std::string& out, const Value& cls, const value::DataclassField& f) {
    if (!out.empty()) out += ", ";
    const Value name = QV_TRY(value::make_str(symbol_text(f.name)));
    out += symbol_text(f.name);
    if (const Value* a = field_annotation(cls, name)) out += ": " + QV_TRY(annotation_text(*a));
    // A factory is tested first and shown as a fixed marker; it is not called to build the text.
    if (f.has_factory)
        out += " = <factory>";
    else if (f.has_default)
        out += " = " + QV_TRY(value::repr(f.default_value));
    return {};
}

} // namespace

Result<Value> dataclass_doc(const Value& cls, std::span<const value::DataclassField> fields) {
    std::string params;
    for (const value::DataclassField& f : fields) {
        if (f.init && !f.kw_only) QV_TRY(add_parameter(params, cls, f));
    }
    bool star = false;
    // Keyword-only fields follow the positional ones whatever their declared order: a, b
    // (keyword-only), c gives `a, c, *, b`. The star is written once, before the first of them.
    for (const value::DataclassField& f : fields) {
        if (!f.init || !f.kw_only) continue;
        if (!star) params += params.empty() ? "*" : ", *";
        star = true;
        QV_TRY(add_parameter(params, cls, f));
    }
    return value::make_str(cls.as<value::ClassObject>()->name + "(" + params + ")");
}

} // namespace quorvane::eval::classes
