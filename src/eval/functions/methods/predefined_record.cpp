#include "eval/functions/methods/predefined_record.hpp"

#include "records.hpp"
#include "state.hpp"

namespace quorvane::eval::functions::methods {

Result<Value> make_predefined(std::string_view class_name,
                              std::initializer_list<std::pair<std::string_view, Value>> fields) {
    state::InterpreterState& s = state::current();
    Value cls;
    for (const Value& c : s.predefined_classes)
        if (c.as<value::ClassObject>()->name == class_name) cls = c;
    Value record = QV_TRY(value::make_instance(cls));
    auto& instance = *record.as<value::InstanceObject>();
    for (const auto& [name, v] : fields)
        QV_TRY(value::instance_set_attr(instance, s.symbols.intern(name), v));
    return record;
}

} // namespace quorvane::eval::functions::methods
