// What the numbers module keeps between calls: the classes registered with its abstract classes,
// which ABCMeta.register adds to.
#pragma once

#include <optional>

#include "objects/error.hpp"

namespace quorvane::eval::modules {

// The registered classes of each abstract class by its name ({"Integral": [int, ...], ...}),
// when the module is made and a program has registered more than the module itself does.
Result<std::optional<Value>> numbers_registrations();
// Gives the module's abstract classes the registered classes of `registrations` (a dict as
// numbers_registrations makes), making the module when it is not made.
Result<void> set_numbers_registrations(const Value& registrations);

} // namespace quorvane::eval::modules
