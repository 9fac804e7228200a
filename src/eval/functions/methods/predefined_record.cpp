/*
 * Builds named-tuple classes from a fixed table when they are first asked for, and makes instances
 * of them. A finished class is stored in the current interpreter state, so later requests get the
 * same class. make_predefined obtains the class by name and calls it with the values.
 */
#include "eval/functions/methods/predefined_record.hpp"

#include <vector>

#include "eval/classes/dataclass.hpp"
#include "eval/functions/call.hpp"
#include "eval/internal.hpp"
#include "objects/class_object.hpp"
#include "objects/str_object.hpp"
#include "runtime/state.hpp"
#include "runtime/symbol_names.hpp"

namespace quorvane::eval::functions::methods {

namespace {

struct PredefinedClass {
    std::string_view name;
    std::string_view module;
    std::initializer_list<std::string_view> fields;
};

const PredefinedClass PREDEFINED_CLASSES[] = {
    {"time.struct_time",
     "time",
     {"tm_year", "tm_mon", "tm_mday", "tm_hour", "tm_min", "tm_sec", "tm_wday", "tm_yday",
      "tm_isdst"}},
    {"CacheInfo", "functools", {"hits", "misses", "maxsize", "currsize"}},
    {"DecimalTuple", "decimal", {"sign", "digits", "exponent"}},
};

} // namespace

Result<Value> predefined_class(std::string_view class_name) {
    state::InterpreterState& s = state::current();
    for (const Value& c : s.predefined_classes)
        if (c.as<value::ClassObject>()->name == class_name) return c;
    for (const PredefinedClass& p : PREDEFINED_CLASSES) {
        if (p.name != class_name) continue;
        value::AttrMap ns;
        ns.set(SYM___module__, QV_TRY(value::make_str(p.module)));
        // "time.struct_time" gives "struct_time". Without a dot, rfind returns npos and adding 1
        // wraps to 0, so "CacheInfo" stays whole.
        const std::string_view own = p.name.substr(p.name.rfind('.') + 1);
        ns.set(SYM___qualname__, QV_TRY(value::make_str(own)));
        Value cls = QV_TRY(classes::create_class(Value(), p.name, {}, std::move(ns), Args{}));
        std::vector<value::DataclassField> fields;
        for (std::string_view f : p.fields) {
            value::DataclassField field;
            field.name = s.symbols.intern(f);
            fields.push_back(std::move(field));
        }
        QV_TRY(classes::build_named_tuple(cls, std::move(fields)));
        // Storing comes last, so a failure in the steps above leaves no half-built class to be
        // found later.
        s.predefined_classes.push_back(cls);
        return cls;
    }
    return Value();
}

// The names in the pairs are not read: values are passed by position and must follow the table's
// order, such as sign, digits, exponent for "DecimalTuple".
Result<Value> make_predefined(std::string_view class_name,
                              std::initializer_list<std::pair<std::string_view, Value>> fields) {
    const Value cls = QV_TRY(predefined_class(class_name));
    std::vector<Value> values;
    for (const auto& field : fields) values.push_back(field.second);
    return call_value(cls, Args{values, {}});
}

} // namespace quorvane::eval::functions::methods
