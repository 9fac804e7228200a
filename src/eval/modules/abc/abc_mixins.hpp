// The methods that collections.abc classes give the classes deriving from them (Mapping's get,
// keys, items, __contains__, __eq__, ...): library classes added as bases beside the marker.
#pragma once

#include <optional>
#include <string_view>

#include "objects/args.hpp"
#include "objects/error.hpp"

namespace quorvane::eval::modules::abc {

// The mixin class for "collections.abc.Mapping" and the others that have methods; None for
// the rest.
Result<Value> abc_mixin(std::string_view abc);
// Whether `dotted` names one of the classes the mixins are made of ("collections.abc.__mixins__."
// and its name), which `abc_mixin` makes and lists among the module classes.
bool is_mixin_class_name(std::string_view dotted);
// A call of a collections.abc class (or of an alias of one): TypeError "Can't instantiate
// abstract class ..." for the abstract ones, a view of the mapping for the views; nothing for
// other values.
std::optional<Result<Value>> call_abstract_class(const Value& type, const Args& args);
// The frozenset __abstractmethods__ of the collections.abc class `name` ("Mapping"): empty for
// the views, which are concrete.
Result<Value> abstract_methods_of(std::string_view name);

} // namespace quorvane::eval::modules::abc
