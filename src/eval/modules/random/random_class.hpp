// random.Random and random.SystemRandom, and the generator primitives Random's methods call.
#pragma once

#include <optional>
#include <string_view>

#include "objects/args.hpp"
#include "objects/error.hpp"

namespace quorvane::eval::modules::random {

// The class random.Random or random.SystemRandom, made once per interpreter on first use.
Result<std::optional<Value>> random_class(std::string_view name);

// _mt_seed(self, a), _mt_random(self), _mt_getrandbits(self, k), _mt_getstate(self) and
// _mt_setstate(self, words): the instance's own Mersenne Twister.
Result<Value> random_mt_seed(const Args& args);
Result<Value> random_mt_random(const Args& args);
Result<Value> random_mt_getrandbits(const Args& args);
Result<Value> random_mt_getstate(const Args& args);
Result<Value> random_mt_setstate(const Args& args);

} // namespace quorvane::eval::modules::random
