// The argument readers module bodies share, so that a missing or mistyped argument is worded
// the same in every module.
#include "eval/modules/module.hpp"
#include "objects/value_convert.hpp"
#include "text/fill.hpp"

namespace quorvane::eval::modules {

namespace {

EvalError type_error(std::string message) {
    return EvalError::error(error::ErrorKind::TypeError, std::move(message));
}

} // namespace

Result<const Value*> need_arg(std::string_view fn, Args args, std::size_t index) {
    if (index >= args.positional.size())
        return fail(type_error(fill("{}() missing required argument at position {}", fn, index)));
    return &args.positional[index];
}

Result<std::string_view> arg_str(std::string_view fn, Args args, std::size_t index) {
    const Value* v = QV_TRY(need_arg(fn, args, index));
    if (!v->is(Kind::String))
        return fail(type_error(fill("{}() expected a string at position {}", fn, index)));
    return value::name_text(*v);
}

Result<double> arg_f64(std::string_view fn, Args args, std::size_t index) {
    const Value* v = QV_TRY(need_arg(fn, args, index));
    if (auto d = value::as_float(*v)) return *d;
    return fail(type_error(fill("{}() expected a number at position {}", fn, index)));
}

} // namespace quorvane::eval::modules
