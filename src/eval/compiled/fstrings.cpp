// f-strings: the value and the format spec of each replacement field are compiled nodes; each
// field is charged one operation before its value, as the tree-walker charges it.
#include <string>
#include <vector>

#include "eval/compiled/nodes.hpp"
#include "eval/internal.hpp"
#include "objects/str_object.hpp"

namespace quorvane::eval::compiled {

using namespace ast;

namespace {

// `kids` holds two nodes per part: a field's value and format spec (null without one); both
// null for a literal part.
Result<Value> joined_str(Frame& f, const ENode& n) {
    return nested(
        f, QV_NODE_BODY {
            const JoinedStr* j = n.expr->as<JoinedStr>();
            std::string out;
            for (std::uint32_t i = 0; i < j->values.size; ++i) {
                const Expr* part = j->values[i];
                if (part->kind == ExprKind::Constant) {
                    out += part->as<Constant>()->text;
                    continue;
                }
                QV_TRY(f.state->increment_ops());
                Value v = QV_TRY(tools::resolve(QV_TRY(run(f, n.kids[2 * i]))));
                Value spec;
                if (const ENode* s = n.kids[2 * i + 1]) spec = QV_TRY(run(f, s));
                QV_TRY(
                    append_formatted(out, std::move(v), part->as<FormattedValue>()->conversion,
                                     spec.is_none() ? std::string_view() : value::str_view(spec)));
            }
            return value::make_str(out);
        });
}

} // namespace

const ENode* compile_joined_str(Compiler& c, const JoinedStr* j) {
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
    return &n;
}

} // namespace quorvane::eval::compiled
