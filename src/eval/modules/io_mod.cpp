// io: StringIO, an in-memory text stream. There is no file access.
#include "eval/api/core.hpp"
#include "eval/classes/builtin_bases.hpp"
#include "eval/modules/modules.hpp"
#include "objects/str_object.hpp"
#include "objects/stringio_body.hpp"

namespace quorvane::eval::modules {

namespace {

// StringIO(initial_value='', newline='\n'): the stream starts at position 0.
Result<Value> stringio_new(const Args& args) {
    static constexpr Signature STRINGIO{"StringIO", "initial_value='', newline='\\n'",
                                        Wording::Keywords};
    const Bound<2> out = QV_TRY(bind<2>(STRINGIO, args));
    std::string newline = "\n";
    bool translate = false;
    // A str subclass's instance is read as its str.
    const Value* initial = out[0] ? &classes::without_body(*out[0]) : nullptr;
    const Value* given_newline = out[1] ? &classes::without_body(*out[1]) : nullptr;
    if (given_newline && given_newline->is_none()) {
        translate = true;
    } else if (given_newline) {
        if (!given_newline->is(Kind::String))
            return raise_error(Exc::TypeError, fill("newline must be str or None, not {}",
                                                    value::type_name(*out[1])));
        newline = std::string(value::str_view(*given_newline));
        if (newline != "" && newline != "\n" && newline != "\r" && newline != "\r\n")
            return raise_error(Exc::ValueError,
                               fill("illegal newline value: {}", QV_TRY(value::repr(*out[1]))));
    }
    if (initial && !initial->is_none() && !initial->is(Kind::String))
        return raise_error(Exc::TypeError, fill("initial_value must be str or None, not {}",
                                                value::type_name(*out[0])));
    Value stream = QV_TRY(value::make_stringio());
    auto& body = *stream.as<value::StringIoBody>();
    body.newline = std::move(newline);
    body.translate = translate;
    if (initial && !initial->is_none()) {
        std::string text = value::stringio_translate(body, value::str_view(*initial));
        QV_TRY(value::charge_object(&body, text.size()));
        body.buf = std::move(text);
    }
    return stream;
}

constexpr Function IO_FUNCTIONS[] = {
    {{"io", "StringIO"}, stringio_new, "_io.StringIO", false, "_io"},
};

} // namespace

const Module IO_MODULE{"io", IO_FUNCTIONS};

} // namespace quorvane::eval::modules
