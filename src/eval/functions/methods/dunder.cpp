#include "eval/functions/methods/method_table.hpp"

namespace quorvane::eval::functions::methods {

void add_dunder_methods(MethodTable&) {}

} // namespace quorvane::eval::functions::methods
