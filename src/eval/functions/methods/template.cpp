// Methods of string.Template values: substitute and safe_substitute.
#include "eval/format.hpp"
#include "eval/functions/methods/method_table.hpp"
#include "str_object.hpp"

namespace quorvane::eval::functions::methods {

namespace {

Result<Value> template_substitute(const Value& self, Args args) {
    return value::make_str(
        QV_TRY(format::template_substitute(value::name_text(self), args, false)));
}

Result<Value> template_safe_substitute(const Value& self, Args args) {
    return value::make_str(QV_TRY(format::template_substitute(value::name_text(self), args, true)));
}

} // namespace

void add_template_methods(MethodTable& t) {
    t.add(Kind::Template, SYM_substitute, template_substitute);
    t.add(Kind::Template, SYM_safe_substitute, template_safe_substitute);
}

} // namespace quorvane::eval::functions::methods
