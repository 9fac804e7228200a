#include "eval/functions/methods/method_table.hpp"

namespace quorvane::eval::functions::methods {

void add_counter_methods(MethodTable&) {}

} // namespace quorvane::eval::functions::methods
