/*
 * Answers ancestry questions about builtin exception classes, given either a name or a class
 * value. A name is first looked up as an Exc, and the test itself runs on the two kinds. A class
 * value goes through builtin_exception_kind, which stores its answer in the class object so that
 * the name lookup runs once per class.
 */
#include "eval/exceptions/exception_types.hpp"

#include "objects/class_object.hpp"

namespace quorvane::eval::exceptions {

namespace {

// Other names of the same classes: `IOError is OSError`.
constexpr ExceptionTypeAlias ALIASES[] = {{"IOError", "OSError"}, {"EnvironmentError", "OSError"}};

} // namespace

std::span<const ExceptionTypeAlias> exception_type_aliases() {
    return ALIASES;
}

std::string_view exception_type_parent(std::string_view name) {
    const std::optional<Exc> kind = find_exc(name);
    if (!kind || exc_base(*kind) == Exc::NoBase) return {};
    return exc_name(exc_base(*kind));
}

bool exception_type_issubclass(std::string_view name, std::string_view ancestor) {
    if (name == ancestor) return true;
    const std::optional<Exc> kind = find_exc(name);
    const std::optional<Exc> base = find_exc(ancestor);
    return kind && base && exc_derives(*kind, *base);
}

bool exception_type_issubclass(std::string_view name, Exc ancestor) {
    const std::optional<Exc> kind = find_exc(name);
    return kind && exc_derives(*kind, ancestor);
}

std::optional<Exc> builtin_exception_kind(const Value& cls) {
    if (cls.is(Kind::ExceptionType)) return exc_of(cls);
    if (!cls.is(Kind::Class)) return std::nullopt;
    const value::ClassObject& c = *cls.as<value::ClassObject>();
    if (c.builtin_exc < 0) [[unlikely]] {
        const std::optional<Exc> kind = find_exc(c.builtin_base);
        // The kind is stored one higher, which leaves 0 for "no builtin base" and negative for
        // "not looked up yet". Kind 5 is kept as 6 and read back as 5.
        c.builtin_exc = kind ? static_cast<std::int32_t>(*kind) + 1 : 0;
    }
    if (c.builtin_exc == 0) return std::nullopt;
    return static_cast<Exc>(c.builtin_exc - 1);
}

bool exception_type_issubclass(const Value& cls, Exc ancestor) {
    const std::optional<Exc> kind = builtin_exception_kind(cls);
    return kind && exc_derives(*kind, ancestor);
}

} // namespace quorvane::eval::exceptions
