// f-strings: the value and the format spec of each replacement field are compiled nodes; each
// field is charged one operation before its value, as the tree-walker charges it.
#include <algorithm>
#include <string>
#include <vector>

#include "eval/compiled/nodes.hpp"
#include "eval/format/access.hpp"
#include "eval/format/kept_format.hpp"
#include "eval/internal.hpp"
#include "objects/str_object.hpp"

namespace quorvane::eval::compiled {

using namespace ast;

namespace {

// The spec node of a field whose spec is constant text, run as its joined_str runs: one
// operation and the nesting limit, with nothing evaluated inside.
Result<void> enter_kept_format(state::InterpreterState& s) {
    QV_TRY(s.increment_ops());
    if (s.nesting_depth >= s.limits.max_recursion_depth) [[unlikely]]
        return fail(s.recursion_error());
    return {};
}

// `kids` holds two nodes per part: a field's value and format spec (null without one); both
// null for a literal part. A field whose spec is constant text has it in `specs`, parsed there
// once for the kind of value it formats.
Result<Value> joined_str(Frame& f, const ENode& n) {
    return nested(
        f, QV_NODE_BODY {
            const JoinedStr* j = n.expr->as<JoinedStr>();
            std::string out;
            for (std::uint32_t i = 0; i < j->values.size; ++i) {
                const Expr* part = j->values[i];
                if (part->kind == ExprKind::Constant) {
                    QV_TRY(format::append_text(out, part->as<Constant>()->text));
                    continue;
                }
                QV_TRY(f.state->increment_ops());
                Value v = QV_TRY(tools::resolve(QV_TRY(run(f, n.kids[2 * i]))));
                const std::int32_t conversion = part->as<FormattedValue>()->conversion;
                const bool lone = j->values.size == 1;
                if (format::KeptFormat& kept = n.specs[i]; !kept.text.empty()) {
                    QV_TRY(enter_kept_format(*f.state));
                    if (lone) {
                        if (auto r = QV_TRY(format::lone_field(v, conversion, kept.text)))
                            return std::move(*r);
                    }
                    QV_TRY(append_formatted(out, std::move(v), conversion, kept));
                    continue;
                }
                Value spec;
                if (const ENode* s = n.kids[2 * i + 1]) spec = QV_TRY(run(f, s));
                const std::string_view text =
                    spec.is_none() ? std::string_view() : value::str_view(spec);
                if (lone) {
                    if (auto r = QV_TRY(format::lone_field(v, conversion, text)))
                        return std::move(*r);
                }
                QV_TRY(format::append_formatted(out, std::move(v), conversion, text));
            }
            return value::make_str(out);
        });
}

} // namespace

namespace {

// The text of a format spec written as literal text alone; empty for others.
std::string constant_spec(const Expr* spec) {
    std::string text;
    if (!spec || spec->kind != ExprKind::JoinedStr) return text;
    for (const Expr* part : spec->as<JoinedStr>()->values) {
        if (part->kind != ExprKind::Constant) return {};
        text += part->as<Constant>()->text;
    }
    return text;
}

} // namespace

const ENode* compile_joined_str(Compiler& c, const JoinedStr* j) {
    format::KeptFormat* specs = c.array<format::KeptFormat>(j->values.size);
    for (std::uint32_t i = 0; i < j->values.size; ++i) {
        if (j->values[i]->kind != ExprKind::FormattedValue) continue;
        const std::string text = constant_spec(j->values[i]->as<FormattedValue>()->format_spec);
        if (text.empty()) continue;
        char* kept = c.array<char>(text.size());
        std::copy(text.begin(), text.end(), kept);
        specs[i].text = std::string_view(kept, text.size());
    }
    std::vector<Expr*> parts;
    for (Expr* part : j->values) {
        if (part->kind == ExprKind::FormattedValue) {
            parts.push_back(part->as<FormattedValue>()->value);
            parts.push_back(part->as<FormattedValue>()->format_spec);
        } else {
            parts.push_back(nullptr);
            parts.push_back(nullptr);
        }
    }
    const ENode* const* kids =
        c.list(Span<Expr*>{parts.data(), static_cast<std::uint32_t>(parts.size())});
    ENode& n = c.expr_node(joined_str, j);
    n.kids = kids;
    n.count = static_cast<std::uint32_t>(parts.size());
    n.specs = specs;
    return &n;
}

} // namespace quorvane::eval::compiled
