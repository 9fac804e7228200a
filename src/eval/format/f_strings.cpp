// f-strings: the literal parts and the replacement fields, converted (!r, !s, !a) and
// formatted through the format-spec mini-language.
#include "eval/format/access.hpp"
#include "eval/format/format.hpp"
#include "eval/format/kept_format.hpp"
#include "eval/internal.hpp"
#include "objects/str_object.hpp"
#include "text/str_repr.hpp"
#include "text/value_text.hpp"
#include "tools/resolver.hpp"

namespace quorvane::eval::format {

namespace {

// A field's value and format text, evaluated in that order.
Result<Value> field_value(Frame& f, const ast::FormattedValue* fv, Value& spec) {
    Value v = QV_TRY(tools::resolve(QV_TRY(eval_expr(f, fv->value))));
    if (fv->format_spec) spec = QV_TRY(eval_expr(f, fv->format_spec));
    return v;
}

std::string_view spec_text(const Value& spec) {
    return spec.is_none() ? std::string_view() : value::str_view(spec);
}

Result<void> append_field(Frame& f, std::string& out, const ast::FormattedValue* fv) {
    Value spec;
    Value v = QV_TRY(field_value(f, fv, spec));
    return append_formatted(out, std::move(v), fv->conversion, spec_text(spec));
}

// An f-string of the one field `fv`.
Result<Value> lone_field_str(Frame& f, const ast::FormattedValue* fv) {
    Value spec;
    Value v = QV_TRY(field_value(f, fv, spec));
    if (std::optional<Value> kept = QV_TRY(lone_field(v, fv->conversion, spec_text(spec))))
        return std::move(*kept);
    std::string out;
    QV_TRY(append_formatted(out, std::move(v), fv->conversion, spec_text(spec)));
    return value::make_str(out);
}

} // namespace

namespace {

// A field's value after its conversion: !r, !s and !a make a str, no conversion keeps it.
Result<Value> converted(Value v, std::int32_t conversion) {
    switch (conversion) {
    case 'r': return value::make_str(QV_TRY(value::repr(v)));
    case 's': return value::make_str(QV_TRY(value::str(v)));
    case 'a': return value::make_str(QV_TRY(text::ascii_escaped(QV_TRY(value::repr(v)))));
    default: return v;
    }
}

} // namespace

Result<void> append_formatted(std::string& out, Value v, std::int32_t conversion,
                              format::KeptFormat& spec) {
    v = QV_TRY(converted(std::move(v), conversion));
    return format::append_kept(out, v, spec);
}

Result<void> append_formatted(std::string& out, Value v, std::int32_t conversion,
                              std::string_view spec) {
    v = QV_TRY(converted(std::move(v), conversion));
    // The buffer of the text built so far is held against the memory limit before it grows:
    // a thousand fields of a large str fail here, not once the whole text is made.
    if (spec.empty() && v.is(Kind::String)) return format::append_text(out, value::str_view(v));
    const std::string text = QV_TRY(format::format_value(v, spec));
    return format::append_text(out, text, text.capacity());
}

Result<std::optional<Value>> lone_field(const Value& v, std::int32_t conversion,
                                        std::string_view spec) {
    if (conversion == 'r' || conversion == 's' || conversion == 'a' || !has_user_class(v))
        return std::optional<Value>();
    return QV_TRY(format_object(v, spec));
}

Result<Value> eval_formatted_value(Frame& f, const ast::FormattedValue* fv) {
    return lone_field_str(f, fv);
}

Result<Value> eval_joined_str(Frame& f, const ast::JoinedStr* j) {
    if (j->values.size == 1 && j->values[0]->kind == ast::ExprKind::FormattedValue) {
        QV_TRY(f.state->increment_ops());
        return lone_field_str(f, j->values[0]->as<ast::FormattedValue>());
    }
    std::string out;
    for (const ast::Expr* part : j->values) {
        if (part->kind == ast::ExprKind::Constant) {
            QV_TRY(format::append_text(out, part->as<ast::Constant>()->text));
        } else {
            QV_TRY(f.state->increment_ops());
            QV_TRY(append_field(f, out, part->as<ast::FormattedValue>()));
        }
    }
    return value::make_str(out);
}

} // namespace quorvane::eval::format
