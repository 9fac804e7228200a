// Methods of string.Template values: substitute, safe_substitute, get_identifiers and
// is_valid.
#include "eval/format.hpp"
#include "eval/functions/methods/method_args.hpp"
#include "eval/functions/methods/method_table.hpp"
#include "objects/exception_value.hpp"
#include "objects/list_body.hpp"
#include "objects/str_object.hpp"
#include "text/fill.hpp"

namespace quorvane::eval::functions::methods {

namespace {

// The two substitution methods share one formatter call, and its last flag, false here and true in
// safe_substitute, is the only difference between them. Nothing checks the arguments at this
// level: positionals and keywords go on whole, and an error from the formatter is returned as it
// is.
Result<Value> template_substitute(const Value& self, Args args) {
    return value::make_str(
        QV_TRY(format::template_substitute(value::name_text(self), args, false)));
}

Result<Value> template_safe_substitute(const Value& self, Args args) {
    return value::make_str(QV_TRY(format::template_substitute(value::name_text(self), args, true)));
}

// These are Python methods: their argument errors count self.
Result<void> python_no_args(std::string_view qualname, Args args) {
    // Keywords are tested before positionals, so a call with both reports the keyword, and only
    // the first one is named.
    if (!args.keywords.empty())
        return value::raise_error(Exc::TypeError,
                                  fill("{}() got an unexpected keyword argument '{}'", qualname,
                                       symbol_text(args.keywords.front().name)));
    // With one extra argument, size() is 1 and the message says 2 were given.
    if (!args.positional.empty())
        return value::raise_error(Exc::TypeError,
                                  fill("{}() takes 1 positional argument but {} were given",
                                       qualname, args.positional.size() + 1));
    return {};
}

Result<Value> template_get_identifiers(const Value& self, Args args) {
    QV_TRY(python_no_args("Template.get_identifiers", args));
    std::vector<Value> names;
    // Only the names are read, not the valid flag beside them, so an ill-formed template raises no
    // error here.
    for (const std::string& name : format::template_names(value::name_text(self)).names)
        names.push_back(QV_TRY(value::make_str(name)));
    return value::make_list(std::move(names));
}

Result<Value> template_is_valid(const Value& self, Args args) {
    QV_TRY(python_no_args("Template.is_valid", args));
    // Reads the flag from the same scan that get_identifiers uses, so a malformed template gives
    // False instead of an exception.
    return Value::from_bool(format::template_names(value::name_text(self)).valid);
}

} // namespace

void add_template_methods(MethodTable& t) {
    t.add(Kind::Template, SYM_get_identifiers, template_get_identifiers);
    t.add(Kind::Template, SYM_is_valid, template_is_valid);
    t.add(Kind::Template, SYM_substitute, template_substitute);
    t.add(Kind::Template, SYM_safe_substitute, template_safe_substitute);
}

} // namespace quorvane::eval::functions::methods
