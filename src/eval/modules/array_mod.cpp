// array: typed arrays of numbers or characters, their items checked as they are stored (the
// array methods).
#include "eval/api/arguments.hpp"
#include "eval/api/signature.hpp"
#include "eval/functions/method_dispatch.hpp"
#include "eval/modules/modules.hpp"
#include "objects/array_body.hpp"
#include "objects/exception_value.hpp"
#include "objects/str_object.hpp"
#include "runtime/symbol_names.hpp"
#include "text/fill.hpp"
#include "text/value_text.hpp"

namespace quorvane::eval::modules {

namespace {

constexpr std::string_view TYPECODES = "bBuhHiIlLqQfd";

// array(typecode[, initializer]): the initializer goes through `extend`, so each item is
// checked as any later item is.
Result<Value> array_new(const Args& args) {
    if (!args.keywords.empty())
        return value::raise_error(Exc::TypeError, "array.array() takes no keyword arguments");
    QV_TRY(check({"array", 1, 2, Wording::Takes}, args));
    const std::size_t n = args.positional.size();
    const Value& code = args.positional[0];
    if (!code.is(Kind::String) || value::str_length(code) != 1)
        return value::raise_error(Exc::TypeError,
                                  fill("array() argument 1 must be a unicode character, not {}",
                                       argument_type_name(code)));
    const std::string_view text = value::name_text(code);
    const char c = text[0];
    // A str initializer is refused before the typecode is looked at, as CPython does.
    if (n == 2 && args.positional[1].is(Kind::String) && c != 'u')
        return value::raise_error(
            Exc::TypeError,
            fill("cannot use a str to initialize an array with typecode '{}'", text));
    if (TYPECODES.find(c) == std::string_view::npos)
        return value::raise_error(Exc::ValueError,
                                  "bad typecode (must be b, B, u, h, H, i, I, l, L, q, Q, f or d)");
    Value array = QV_TRY(value::make_array(c));
    if (n == 2) {
        const Value& init = args.positional[1];
        // An array of another kind gives its items one by one, as any iterable.
        if (init.is(Kind::Array) && value::array_typecode(init) != c) {
            if (value::array_typecode(init) == 'u')
                return value::raise_error(
                    Exc::TypeError,
                    fill("cannot use a unicode array to initialize an array with typecode '{}'",
                         c));
            const Value items = QV_TRY(functions::call_method(init, SYM_tolist, Args{}));
            QV_TRY(functions::call_method(array, SYM_extend, Args{{&items, 1}, {}}));
            return array;
        }
        // Bytes fill the array with their machine values, as frombytes reads them.
        const bool bytes = init.is(Kind::Bytes) || init.is(Kind::ByteArray);
        QV_TRY(functions::call_method(array, bytes ? SYM_frombytes : SYM_extend,
                                      Args{args.positional.subspan(1), {}}));
    }
    return array;
}

constexpr Function ARRAY_FUNCTIONS[] = {
    {{"array", "array"}, array_new, "array"},
};

// ArrayType is another name of the type itself.
Result<std::optional<Value>> array_constant(std::string_view name) {
    if (name == "typecodes") return value::make_str(TYPECODES);
    if (name == "ArrayType") return function_value(ARRAY_FUNCTIONS[0]);
    return std::nullopt;
}

} // namespace

const Module ARRAY_MODULE{"array", ARRAY_FUNCTIONS, array_constant};

} // namespace quorvane::eval::modules
