// isinstance and issubclass of user classes against the abstract base classes.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

#include "objects/error.hpp"
#include "objects/value.hpp"
#include "runtime/symbol.hpp"

namespace quorvane::eval::classes {

// issubclass(cls, abc) for a user class; none when `abc` names no abstract base class.
std::optional<bool> class_is_abc_subclass(const Value& cls, std::string_view abc);
// isinstance(v, abc) for an instance, enum member or exception; none for builtin values
// (their kinds decide) and for names of no abstract base class.
std::optional<bool> value_is_abc_instance(const Value& v, std::string_view abc);

// isinstance(v, cls) and issubclass(c, cls) for a typing.Protocol class: whether every member
// the protocol defines (its methods, attributes and annotated names) is there; none when `cls`
// is no protocol. TypeError "Instance and class checks can only be used with
// @runtime_checkable protocols" for a protocol not so marked.
Result<std::optional<bool>> protocol_check(const Value& candidate, const Value& cls, bool subclass);

// ABCMeta's __instancecheck__ (`hook`) and __subclasscheck__ of `cls` for `v`: a
// __subclasshook__ the class or its MRO defines decides first, given the class (of `v`, for an
// instance check); none when there is no such hook or it answers NotImplemented.
Result<std::optional<bool>> abc_subclass_hook(const Value& cls, Symbol hook, const Value& v);

// The classes ABCMeta.register recorded for the class `abc`, or null when it has none.
const std::vector<Value>* abc_registry(const Value& abc);
// Whether the user class `cls` itself is among the classes registered with `abc`, found in an
// index of the registry kept beside it, so that a registered class is answered at once.
Result<bool> directly_registered(const Value& abc, const Value& cls);

// collections.abc.X.register(cls): `cls` (a user class) counts as a subclass of the abstract
// class `abc` ("collections.abc.Sequence") and of those it derives from.
Result<void> register_abc_subclass(std::string_view abc, const Value& cls);

// The classes registered with the collections.abc classes, a dict from the short name of each
// abstract class to the list of its registered classes; none before the first registration.
std::optional<Value> collections_abc_registrations();
// Makes `registrations` (a dict as collections_abc_registrations gives) the registered classes.
Result<void> set_collections_abc_registrations(const Value& registrations);

// Changes with every registration of a virtual subclass (with any abstract class), so that
// what was decided by subclass checks can be known to be current.
std::uint64_t abc_registration_token();
void abc_registration_made();

} // namespace quorvane::eval::classes
