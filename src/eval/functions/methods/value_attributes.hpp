// Data attributes of the library number and date values: `Fraction(3, 4).numerator`,
// `Decimal('1.5').imag`, `date(2024, 1, 5).year`, `timedelta(hours=-1).seconds`,
// `deque(maxlen=3).maxlen`, `ChainMap(a, b).parents`.
#pragma once

#include <optional>
#include <string_view>
#include <vector>

#include "objects/error.hpp"
#include "objects/value.hpp"

namespace quorvane::eval::functions::methods {

// The attribute, or nothing when the value has no data attribute of that name.
Result<std::optional<Value>> rational_attribute(const Value& v, std::string_view name);
Result<std::optional<Value>> datetime_attribute(const Value& v, std::string_view name);
// deque.maxlen; ChainMap.maps (the chain's own list) and ChainMap.parents;
// StringIO.closed; array.typecode and array.itemsize.
Result<std::optional<Value>> container_attribute(const Value& v, std::string_view name);
// The data attributes of a memoryview (obj, nbytes, readonly, format, shape, ...).
Result<std::optional<Value>> memoryview_attribute(const Value& v, std::string_view name);
// Python's name of a digest given in any spelling hashlib.new accepts, or none; the digests
// this build can compute (hash_digest.cpp).
std::optional<std::string_view> digest_name(std::string_view given);
std::vector<std::string_view> digest_names();
// name, digest_size and block_size of a message digest (hash_digest.cpp).
Result<std::optional<Value>> hash_digest_attribute(const Value& v, std::string_view name);

} // namespace quorvane::eval::functions::methods
