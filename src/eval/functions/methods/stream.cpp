// The methods of sys.stdout and sys.stderr outside any redirection: text written to stdout goes
// to the captured output as print's does, text written to stderr is taken and dropped, as print
// drops it; write returns the number of characters as a text stream's does. Both streams are
// UTF-8 text and no terminal.
#include "eval/api/core.hpp"
#include "eval/classes/builtin_bases.hpp"
#include "eval/functions/methods/method_table.hpp"
#include "eval/iterate.hpp"
#include "objects/str_object.hpp"
#include "runtime/state.hpp"

namespace quorvane::eval::functions {

bool is_output_stream(const Value& v) {
    if (!v.is(Kind::Type)) return false;
    const std::string_view name = value::name_text(v);
    return name == "sys.stdout" || name == "sys.stderr";
}

namespace methods {

namespace {

Result<void> check_stream(const Value& self, Symbol name) {
    if (is_output_stream(self)) return {};
    return raise_error(Exc::AttributeError, fill("type object '{}' has no attribute '{}'",
                                                 value::name_text(self), keyword_text(name)));
}

// Writes one argument of write or writelines; its length in characters.
Result<std::uint64_t> put(const Value& self, const Value& given) {
    const Value& text = quorvane::eval::classes::without_body(given);
    if (!text.is(Kind::String))
        return raise_error(Exc::TypeError,
                           fill("write() argument must be str, not {}", argument_type_name(given)));
    if (value::name_text(self) == "sys.stdout")
        QV_TRY(state::current().append_print(value::str_view(text)));
    return value::str_length(text);
}

Result<Value> stream_write(const Value& self, const Args& args) {
    QV_TRY(check_stream(self, SYM_write));
    const Value& text = *QV_TRY(one({"TextIOWrapper.write", 1, 1, Wording::Exact}, args));
    return Value::from_int(static_cast<std::int64_t>(QV_TRY(put(self, text))));
}

Result<Value> stream_writelines(const Value& self, const Args& args) {
    QV_TRY(check_stream(self, SYM_writelines));
    const Value& lines = *QV_TRY(one({"TextIOWrapper.writelines", 1, 1, Wording::Exact}, args));
    Walk walk = QV_TRY(Walk::start(lines));
    Value line;
    while (QV_TRY(walk.next_charged(line))) QV_TRY(put(self, line));
    return Value();
}

Result<Value> stream_flush(const Value& self, const Args& args) {
    QV_TRY(check_stream(self, SYM_flush));
    QV_TRY(check({"TextIOWrapper.flush", 0, 0, Wording::Exact}, args));
    return Value();
}

// The captured output is no terminal.
Result<Value> stream_isatty(const Value& self, const Args& args) {
    QV_TRY(check_stream(self, SYM_isatty));
    QV_TRY(check({"TextIOWrapper.isatty", 0, 0, Wording::Exact}, args));
    return Value::from_bool(false);
}

} // namespace

void add_stream_methods(MethodTable& t) {
    t.add(Kind::Type, SYM_write, stream_write);
    t.add(Kind::Type, SYM_writelines, stream_writelines);
    t.add(Kind::Type, SYM_flush, stream_flush);
    t.add(Kind::Type, SYM_isatty, stream_isatty);
}

} // namespace methods

} // namespace quorvane::eval::functions
