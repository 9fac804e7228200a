// abc: ABC and ABCMeta, whose classes refuse instantiation while abstract methods remain, and
// abstractmethod.
#include "eval/internal.hpp"
#include "eval/modules/modules.hpp"
#include "objects/exception_value.hpp"
#include "objects/records.hpp"

namespace quorvane::eval::modules {

namespace {

// Marks a function (or the function a property or method wrapper holds) abstract.
Result<Value> abc_abstractmethod(Args args) {
    const Value* f = QV_TRY(need_arg("abstractmethod", args, 0));
    Value target = *f;
    if (target.is(Kind::Property)) target = target.as<value::PropertyObject>()->getter;
    if (target.is(Kind::Function) || target.is(Kind::Lambda))
        QV_TRY(set_attribute(target, SYM___isabstractmethod__, Value::from_bool(true)));
    return *f;
}

Result<std::optional<Value>> abc_constant(std::string_view name) {
    if (name == "ABC") return QV_TRY(module_class("abc.ABC"));
    if (name == "ABCMeta") return QV_TRY(module_class("abc.ABCMeta"));
    return std::nullopt;
}

constexpr Function ABC_FUNCTIONS[] = {
    {{"abc", "abstractmethod"}, abc_abstractmethod},
};

} // namespace

const Module ABC_MODULE{"abc", ABC_FUNCTIONS, abc_constant};

} // namespace quorvane::eval::modules
