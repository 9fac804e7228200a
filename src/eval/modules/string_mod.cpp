// string: the Template class, capwords and the character-class constants.
#include "eval/builtin_bases.hpp"
#include "eval/functions/builtins_support.hpp"
#include "eval/modules/library_source.hpp"
#include "eval/modules/modules.hpp"
#include "objects/exception_value.hpp"
#include "objects/str_object.hpp"
#include "text/fill.hpp"
#include "text/value_text.hpp"

namespace quorvane::eval::modules {

namespace {

// Template(template): a template that is no str is refused at once with the error CPython
// gives when it is first substituted.
Result<Value> template_new(Args args) {
    static constexpr std::string_view NAMES[] = {"template"};
    std::optional<Value> out[1];
    QV_TRY(functions::bind_args("Template", args, NAMES, 1, out));
    const Value& text = without_body(*out[0]);
    if (!text.is(Kind::String))
        return value::raise_error(
            Exc::TypeError,
            fill("expected string or bytes-like object, got '{}'", value::type_name(*out[0])));
    return value::make_str(value::name_text(text), Kind::Template);
}

struct StringConstant {
    std::string_view name;
    std::string_view text;
};

constexpr StringConstant CONSTANTS[] = {
    {"ascii_lowercase", "abcdefghijklmnopqrstuvwxyz"},
    {"ascii_uppercase", "ABCDEFGHIJKLMNOPQRSTUVWXYZ"},
    {"ascii_letters", "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ"},
    {"digits", "0123456789"},
    {"hexdigits", "0123456789abcdefABCDEF"},
    {"octdigits", "01234567"},
    {"punctuation", "!\"#$%&'()*+,-./:;<=>?@[\\]^_`{|}~"},
    {"whitespace", " \t\n\r\x0b\x0c"},
    {"printable", "0123456789abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ!\"#$%&'()*+,-./"
                  ":;<=>?@[\\]^_`{|}~ \t\n\r\x0b\x0c"},
};

constexpr std::string_view CAPWORDS = R"py(
def capwords(s, sep=None):
    return (sep or ' ').join([word.capitalize() for word in s.split(sep)])
)py";

Result<std::optional<Value>> string_constant(std::string_view name) {
    if (name == "capwords")
        return QV_TRY(library_definition("string.capwords", "capwords", CAPWORDS));
    for (const StringConstant& c : CONSTANTS) {
        if (c.name == name) return value::make_str(c.text);
    }
    return std::nullopt;
}

constexpr Function STRING_FUNCTIONS[] = {
    {{"string", "Template"}, template_new},
};

} // namespace

const Module STRING_MODULE{"string", STRING_FUNCTIONS, string_constant};

} // namespace quorvane::eval::modules
