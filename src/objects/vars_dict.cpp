#include "objects/vars_dict.hpp"

#include "objects/class_object.hpp"
#include "objects/function_object.hpp"

namespace quorvane::value {

Result<void> vars_changed(Object& owner, const Value& key, const Value* v) {
    switch (owner.type) {
    case ObjType::Instance:
        return instance_vars_changed(static_cast<InstanceObject&>(owner), key, v);
    case ObjType::Function:
        return function_vars_changed(static_cast<FunctionObject&>(owner), key, v);
    default: return {};
    }
}

} // namespace quorvane::value
