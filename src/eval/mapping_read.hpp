// How a mapping that is no builtin dict is read: as dict's merge reads it (`**`, dict(),
// dict.update), a subclass of dict, defaultdict or Counter without its own __iter__ as its dict;
// or as a MutableMapping's update reads it (OrderedDict's), every instance through keys().
#pragma once

namespace quorvane::eval {

enum class MappingRead { Merge, Keys };

} // namespace quorvane::eval
