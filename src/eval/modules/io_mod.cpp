// io: StringIO, an in-memory text stream. There is no file access.
#include "eval/functions/builtins_support.hpp"
#include "eval/modules/modules.hpp"
#include "exception_value.hpp"
#include "fill.hpp"
#include "records.hpp"
#include "value_text.hpp"

namespace quorvane::eval::modules {

namespace {

// StringIO(initial_value='', newline='\n'): the stream starts at position 0.
Result<Value> stringio_new(Args args) {
    static constexpr std::string_view NAMES[] = {"initial_value", "newline"};
    std::optional<Value> out[2];
    QV_TRY(functions::bind_args("StringIO", args, NAMES, 0, out));
    if (!out[0] || out[0]->is_none()) return value::make_stringio();
    if (!out[0]->is(Kind::String))
        return value::raise_error("TypeError", fill("initial_value must be str or None, not {}",
                                                    value::type_name(*out[0])));
    return value::make_stringio(std::string(value::name_text(*out[0])));
}

constexpr Function IO_FUNCTIONS[] = {
    {{"io", "StringIO"}, stringio_new},
};

} // namespace

const Module IO_MODULE{"io", IO_FUNCTIONS};

} // namespace quorvane::eval::modules
