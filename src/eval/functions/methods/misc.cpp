#include "eval/functions/methods/method_table.hpp"

namespace quorvane::eval::functions::methods {

void add_misc_methods(MethodTable&) {}

} // namespace quorvane::eval::functions::methods
