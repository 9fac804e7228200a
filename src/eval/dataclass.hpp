// Dataclasses: a class turned into one by its annotated fields, and the methods the class
// runtime provides for it (__init__, __repr__, __eq__, the order methods, __hash__, and the
// __setattr__ and __delattr__ of frozen classes), held in the class namespace as generated
// methods so every lookup along the MRO finds them as it finds user methods.
#pragma once

#include "error.hpp"
#include "eval/args.hpp"

namespace quorvane::eval {

struct DataclassOptions {
    bool init = true;
    bool repr = true;
    bool eq = true;
    bool order = false;
    bool unsafe_hash = false;
    bool frozen = false;
    bool kw_only = false;
};

// Makes `cls` a dataclass: its fields from the bases' and its own annotations, the generated
// methods it does not define itself. Returns the class.
Result<Value> make_dataclass(const Value& cls, const DataclassOptions& options);
// Calls a generated method; the first argument is the receiver.
Result<Value> call_generated_method(const Value& method, Args args);

// dataclasses.field(...): a Field value carrying the options given.
Result<Value> make_field(Args args);
bool is_field(const Value& v);
// dataclasses.fields(): one Field value per field of the dataclass `cls`.
Result<Value> field_values(const Value& cls);

} // namespace quorvane::eval
