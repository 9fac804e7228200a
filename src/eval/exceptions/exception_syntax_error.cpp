/*
 * Builds SyntaxError values from call arguments and answers for fields that were left unset.
 * Construction keeps the whole argument tuple on the exception and then writes the fields one by
 * one as attributes. A later read that finds no attribute can fall back on that tuple for msg and
 * on None for the others. Both directions share one table of field names, whose order is also the
 * order of the details.
 */
#include "eval/exceptions/exception_syntax_error.hpp"

#include <string_view>
#include <vector>

#include "eval/api/signature.hpp"
#include "eval/exceptions/exception_bases.hpp"
#include "eval/exceptions/exceptions.hpp"
#include "eval/iterate.hpp"
#include "objects/class_object.hpp"
#include "objects/exception_value.hpp"
#include "objects/tuple.hpp"
#include "runtime/state.hpp"

namespace quorvane::eval::exceptions {

namespace {

constexpr std::string_view FIELDS[] = {"msg",  "filename",   "lineno",     "offset",
                                       "text", "end_lineno", "end_offset", "print_file_and_line"};
// The details tuple gives the fields after msg, in this order.
constexpr std::size_t FIRST_DETAIL = 1;

Result<void> set_field(const Value& exception, std::string_view field, Value v) {
    return exception_set_attribute(exception, state::current().symbols.intern(field), std::move(v));
}

} // namespace

bool is_syntax_error_class(const Value& type) {
    return exception_class_derives(type, Exc::SyntaxError);
}

Result<Value> construct_syntax_error(const Value& type, std::span<const Value> args) {
    Value exception = QV_TRY(value::new_exception_args(type, QV_TRY(value::make_tuple(args))));
    if (!args.empty()) QV_TRY(set_field(exception, FIELDS[0], args[0]));
    // One argument sets msg alone, and three or more are kept in args without being unpacked.
    if (args.size() != 2) return exception;
    const std::vector<Value> details = QV_TRY(collect(args[1]));
    QV_TRY(check({"", 4, 6, Wording::Takes}, Args{details, {}}));
    // Four details fill FIELDS[1] to FIELDS[4], filename to text; a sixth lands in FIELDS[6],
    // end_offset, so print_file_and_line is not reachable from here.
    for (std::size_t i = 0; i < details.size(); ++i)
        QV_TRY(set_field(exception, FIELDS[FIRST_DETAIL + i], details[i]));
    return exception;
}

std::optional<Value> unset_syntax_error_field(const Value& exception, Symbol name) {
    const value::ExceptionObject* e = value::exception_object(exception);
    if (!is_syntax_error_class(e->type)) return std::nullopt;
    const std::string_view text = state::current().symbols.text(name);
    // An error the interpreter raised carries its message only as its first argument.
    if (text == FIELDS[0] && e->args.is(Kind::Tuple) && !value::tuple_items(e->args).empty())
        return value::tuple_items(e->args)[0];
    for (std::string_view field : FIELDS) {
        // A default Value is None, which tells the caller that the field exists but is unset.
        if (field == text) return Value();
    }
    return std::nullopt;
}

} // namespace quorvane::eval::exceptions
