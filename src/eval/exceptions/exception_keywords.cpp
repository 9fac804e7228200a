#include "eval/exceptions/exception_keywords.hpp"

#include <string_view>

#include "eval/api/signature.hpp"
#include "eval/exceptions/exception_bases.hpp"
#include "eval/exceptions/exception_groups.hpp"
#include "eval/exceptions/exceptions.hpp"
#include "eval/modules/modules.hpp"
#include "objects/class_object.hpp"
#include "objects/exception_value.hpp"
#include "objects/str_object.hpp"
#include "runtime/state.hpp"
#include "text/fill.hpp"
#include "text/value_text.hpp"

namespace quorvane::eval::exceptions {

namespace {

// The keyword-only parameters of a class's __init__, under the name its errors use.
struct KeywordClass {
    Exc kind;
    Signature keywords;
};

// Subclasses take their base's keywords (ModuleNotFoundError those of ImportError) and are
// named by that base in its errors.
constexpr KeywordClass KEYWORD_CLASSES[] = {
    {Exc::ImportError, {"ImportError", "*, name=None, path=None", Wording::Keywords}},
    {Exc::NameError, {"NameError", "*, name=None", Wording::Keywords}},
    {Exc::AttributeError, {"AttributeError", "*, name=None, obj=None", Wording::Keywords}},
};

const KeywordClass* keyword_class(const Value& type) {
    std::optional<Exc> kind;
    if (type.is(Kind::Class)) {
        const std::vector<Exc>& mro = class_exception_mro(*type.as<value::ClassObject>());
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
    for (std::size_t i = 0; i < k.keywords.count; ++i) {
        if (k.keywords.name(i) == name) return true;
    }
    return false;
}

// The keywords are parsed alone, as a call of no positional arguments; a class without
// keywords refuses them under `name`.
Result<void> check_keywords(const Value& type, std::string_view name,
                            std::span<const Kwarg> keywords) {
    if (keywords.empty()) return {};
    const KeywordClass* k = keyword_class(type);
    // The exception classes of the modules (decimal.InvalidOperation) go by their bare name.
    if (!k)
        return value::raise_error(Exc::TypeError, fill("{}() takes no keyword arguments",
                                                       name.substr(name.rfind('.') + 1)));
    return check(k->keywords, Args{{}, keywords});
}

Result<void> set_keywords(const Value& exception, std::span<const Kwarg> keywords) {
    for (const Kwarg& kw : keywords) QV_TRY(exception_set_attribute(exception, kw.name, kw.value));
    return {};
}

} // namespace

Result<Value> construct_builtin_exception(const Value& type, const Args& args) {
    // An exception group's __new__ checks its arguments, and may make an ExceptionGroup, before
    // __init__ refuses keywords under the class made.
    if (const std::optional<Exc> kind = exc_of(type);
        kind && exc_derives(*kind, Exc::BaseExceptionGroup)) {
        Value group = QV_TRY(construct_exception(type, args.positional));
        QV_TRY(init_exception_keywords(group, args.keywords));
        return group;
    }
    // re.error and json.JSONDecodeError have __init__s written in Python: keywords name their
    // parameters.
    if (const std::optional<Exc> kind = exc_of(type); kind && *kind == Exc::ReError)
        return modules::re::new_re_error(args);
    if (const std::optional<Exc> kind = exc_of(type); kind && *kind == Exc::JSONDecodeError)
        return modules::new_json_decode_error(args);
    QV_TRY(check_keywords(type, value::name_text(type), args.keywords));
    Value exception = QV_TRY(construct_exception(type, args.positional));
    QV_TRY(set_keywords(exception, args.keywords));
    return exception;
}

Result<void> init_exception_keywords(const Value& exception, std::span<const Kwarg> keywords) {
    if (keywords.empty()) return {};
    QV_TRY(check_keywords(value::exception_object(exception)->type, value::type_name(exception),
                          keywords));
    return set_keywords(exception, keywords);
}

EvalError import_failure(Exc kind, std::string message, std::string_view module) {
    auto made = value::new_exception(kind, message);
    if (!made) return std::move(made).error();
    auto text = value::make_str(module);
    if (!text) return std::move(text).error();
    auto named =
        exception_set_attribute(*made, state::current().symbols.intern("name"), std::move(*text));
    if (!named) return std::move(named).error();
    return EvalError::raise(std::move(*made));
}

std::optional<Value> unset_keyword_attribute(const Value& exception, Symbol name) {
    const KeywordClass* k = keyword_class(value::exception_object(exception)->type);
    if (!k || !takes(*k, state::current().symbols.text(name))) return std::nullopt;
    return Value();
}

} // namespace quorvane::eval::exceptions
