#include "eval/functions/methods/method_table.hpp"

namespace quorvane::eval::functions::methods {

void add_set_methods(MethodTable&) {}

} // namespace quorvane::eval::functions::methods
