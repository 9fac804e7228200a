// Orderings a class derives instead of defining them: functools.total_ordering's formulas
// from the class's root method, and the field order of a dataclass declared with
// order=True. Both behave as the methods CPython adds to the class would.
#include "eval/operators.hpp"
#include "eval/protocol.hpp"
#include "exception_value.hpp"
#include "records.hpp"
#include "tuple.hpp"

namespace quorvane::eval {

using types::CompareOp;
using value::ClassObject;

namespace {

const ClassObject& class_of(const Value& cls) {
    return *cls.as<ClassObject>();
}

// The ordering methods in the order total_ordering prefers a root.
constexpr Symbol ROOTS[] = {SYM___lt__, SYM___le__, SYM___gt__, SYM___ge__};
constexpr CompareOp ROOT_OPS[] = {CompareOp::Lt, CompareOp::Le, CompareOp::Gt, CompareOp::Ge};

bool defines(const Value& cls, Symbol name) {
    if (class_of(cls).dict.find(name)) return true;
    for (const Value& base : class_of(cls).mro_rest) {
        if (class_of(base).dict.find(name)) return true;
    }
    return false;
}

// The first ordering method the class defines or inherits.
std::optional<std::size_t> root_of(const Value& cls) {
    for (std::size_t i = 0; i < 4; ++i) {
        if (defines(cls, ROOTS[i])) return i;
    }
    return std::nullopt;
}

Result<Value> compare_values(CompareOp op, const Value& a, const Value& b) {
    const ast::CmpOp c = op == CompareOp::Eq ? ast::CmpOp::Eq : ast::CmpOp::NotEq;
    return compare_op(c, a, b);
}

// `self op other` from `r`, what the root method answered, as functools' formulas
// combine it (`x or y` is x when x is true, else y; `not x` a bool).
Result<Value> from_root(CompareOp root, CompareOp op, const Value& r, const Value& self,
                        const Value& other) {
    const bool t = QV_TRY(truthy(r));
    auto eq = [&] { return compare_values(CompareOp::Eq, self, other); };
    auto ne = [&] { return compare_values(CompareOp::Ne, self, other); };
    switch (root) {
    case CompareOp::Lt:
        if (op == CompareOp::Gt) return t ? Value::from_bool(false) : ne();
        if (op == CompareOp::Le) return t ? r : eq();
        return Value::from_bool(!t);
    case CompareOp::Le:
        if (op == CompareOp::Ge) return !t ? Value::from_bool(true) : eq();
        if (op == CompareOp::Lt) return !t ? r : ne();
        return Value::from_bool(!t);
    case CompareOp::Gt:
        if (op == CompareOp::Lt) {
            if (t) return Value::from_bool(false);
            return Value::from_bool(!QV_TRY(truthy(QV_TRY(eq()))));
        }
        if (op == CompareOp::Ge) return t ? r : eq();
        return Value::from_bool(!t);
    default:
        if (op == CompareOp::Le) return !t ? Value::from_bool(true) : eq();
        if (op == CompareOp::Gt) return !t ? r : ne();
        return Value::from_bool(!t);
    }
}

Result<Value> total_ordering(const Value& decorated, CompareOp op, const Value& self,
                             const Value& other) {
    const std::optional<std::size_t> root = root_of(decorated);
    if (!root || ROOT_OPS[*root] == op) return Value::not_implemented();
    const std::optional<Value> method = find_dunder(self, ROOTS[*root]);
    if (!method) return Value::not_implemented();
    const Value r = QV_TRY(call_dunder(*method, self, std::span<const Value>(&other, 1)));
    if (r.is(Kind::NotImplemented)) return r;
    return from_root(ROOT_OPS[*root], op, r, self, other);
}

// The values of the fields that take part in comparisons, as a tuple.
Result<Value> field_tuple(const ClassObject& c, const Value& instance) {
    std::vector<Value> values;
    const auto& attrs = instance.as<value::InstanceObject>()->attrs;
    for (const value::DataclassField& f : *c.dataclass_fields) {
        if (!f.compare) continue;
        if (const Value* v = attrs.find(f.name)) values.push_back(*v);
    }
    return value::make_tuple(std::move(values));
}

Result<Value> dataclass_order(const Value& cls, CompareOp op, const Value& self,
                              const Value& other) {
    if (!other.is(Kind::Instance) ||
        !other.as<value::InstanceObject>()->cls.same_payload(self.as<value::InstanceObject>()->cls))
        return Value::not_implemented();
    const ClassObject& c = class_of(cls);
    const Value a = QV_TRY(field_tuple(c, self));
    const Value b = QV_TRY(field_tuple(c, other));
    const ast::CmpOp cmp = op == CompareOp::Lt   ? ast::CmpOp::Lt
                           : op == CompareOp::Le ? ast::CmpOp::LtE
                           : op == CompareOp::Gt ? ast::CmpOp::Gt
                                                 : ast::CmpOp::GtE;
    return compare_op(cmp, a, b);
}

} // namespace

Result<void> add_total_ordering(const Value& cls) {
    if (!root_of(cls))
        return value::raise_error("ValueError",
                                  "must define at least one ordering operation: < > <= >=");
    cls.as<ClassObject>()->total_ordering = true;
    return {};
}

Result<Value> derived_order(CompareOp op, const Value& self, const Value& other) {
    const Value& cls = self.as<value::InstanceObject>()->cls;
    auto derive = [&](const Value& k) -> std::optional<Result<Value>> {
        const ClassObject& c = class_of(k);
        if (c.order && c.dataclass_fields) return dataclass_order(k, op, self, other);
        if (c.total_ordering) return total_ordering(k, op, self, other);
        return std::nullopt;
    };
    if (auto r = derive(cls)) return std::move(*r);
    for (const Value& base : class_of(cls).mro_rest) {
        if (auto r = derive(base)) return std::move(*r);
    }
    return Value::not_implemented();
}

} // namespace quorvane::eval
