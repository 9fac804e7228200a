// collections: the container classes deque, Counter, OrderedDict, defaultdict and ChainMap,
// and the pseudo-module collections.abc reached as its attribute.
#include "eval/modules/modules.hpp"

namespace quorvane::eval::modules {

const Module COLLECTIONS_MODULE{"collections", {}};

} // namespace quorvane::eval::modules
