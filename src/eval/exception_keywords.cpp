/*
 * Builds builtin exceptions that may carry keyword arguments and answers reads of those keyword
 * attributes while they are unset. Both entry points resolve the class to a row of one small
 * table. Construction checks the keywords against that row and then stores them as ordinary
 * attributes, so the unset lookup matters only for names that were not passed.
 */
#include "eval/exception_keywords.hpp"

#include <array>
#include <string_view>

#include "eval/exception_bases.hpp"
#include "eval/exception_groups.hpp"
#include "eval/exceptions.hpp"
#include "objects/class_object.hpp"
#include "objects/exception_value.hpp"
#include "runtime/state.hpp"
#include "text/fill.hpp"

namespace quorvane::eval {

namespace {

struct KeywordClass {
    Exc kind;
    std::array<std::string_view, 2> names; // empty entries unused
};

// Subclasses take their base's keywords (ModuleNotFoundError those of ImportError).
constexpr KeywordClass KEYWORD_CLASSES[] = {
    {Exc::ImportError, {"name", "path"}},
    {Exc::NameError, {"name", ""}},
    {Exc::AttributeError, {"name", "obj"}},
};

const KeywordClass* keyword_class(const Value& type) {
    std::optional<Exc> kind;
    if (type.is(Kind::Class)) {
        const std::vector<Exc> mro = class_exception_mro(*type.as<value::ClassObject>());
        // The front of a user class's builtin order is its nearest builtin exception class; an
        // empty order leaves `kind` unset and so gives null.
        if (!mro.empty()) kind = mro.front();
    } else if (type.is(Kind::ExceptionType)) {
        kind = exc_of(type);
    }
    if (!kind) return nullptr;
    for (const KeywordClass& k : KEYWORD_CLASSES) {
        if (exc_derives(*kind, k.kind)) return &k;
    }
    return nullptr;
}

bool takes(const KeywordClass& k, std::string_view name) {
    // The empty check keeps an empty name from matching NameError's unused second entry.
    return !name.empty() && (k.names[0] == name || k.names[1] == name);
}

} // namespace

Result<Value> construct_builtin_exception(const Value& type, Args args) {
    state::InterpreterState& s = state::current();
    const KeywordClass* k = args.keywords.empty() ? nullptr : keyword_class(type);
    if (!args.keywords.empty() && !k)
        return value::raise_error(Exc::TypeError,
                                  fill("{}() takes no keyword arguments", value::name_text(type)));
    // Every keyword is checked before the exception is built, so a bad one constructs nothing. `k`
    // is null here only when there are no keywords, and then the body never runs.
    for (const Kwarg& kw : args.keywords) {
        if (!takes(*k, s.symbols.text(kw.name)))
            return value::raise_error(Exc::TypeError,
                                      fill("'{}' is an invalid keyword argument for {}()",
                                           s.symbols.text(kw.name), value::name_text(type)));
    }
    Value exception = QV_TRY(construct_exception(type, args.positional));
    for (const Kwarg& kw : args.keywords)
        QV_TRY(exception_set_attribute(exception, kw.name, kw.value));
    return exception;
}

std::optional<Value> unset_keyword_attribute(const Value& exception, Symbol name) {
    const KeywordClass* k = keyword_class(value::exception_object(exception)->type);
    // No value tells the caller to go on searching, while a default Value ends the search.
    if (!k || !takes(*k, state::current().symbols.text(name))) return std::nullopt;
    return Value();
}

} // namespace quorvane::eval
