// cache_info() of cache wrappers (functools.lru_cache): a CacheInfo of the hits, misses,
// bound and current size.
#include "dict_body.hpp"
#include "eval/functions/methods/method_args.hpp"
#include "eval/functions/methods/method_table.hpp"
#include "eval/functions/methods/predefined_record.hpp"
#include "records.hpp"
#include "state.hpp"

namespace quorvane::eval::functions::methods {

namespace {

Result<Value> lru_cache_info(const Value& self, Args args) {
    QV_TRY(no_args("cache_info", args));
    const auto* cache = self.as<value::LruCacheObject>();
    const std::int64_t size =
        cache->cache.is(Kind::Dict)
            ? static_cast<std::int64_t>(value::dict_body(cache->cache)->size())
            : 0;
    const Value maxsize =
        cache->maxsize ? Value::from_int(static_cast<std::int64_t>(*cache->maxsize)) : Value();
    return make_predefined("CacheInfo",
                           {{"hits", Value::from_int(static_cast<std::int64_t>(cache->hits))},
                            {"misses", Value::from_int(static_cast<std::int64_t>(cache->misses))},
                            {"maxsize", maxsize},
                            {"currsize", Value::from_int(size)}});
}

} // namespace

void add_lru_cache_methods(MethodTable& t) {
    t.add(Kind::LruCache, SYM_cache_info, lru_cache_info);
}

} // namespace quorvane::eval::functions::methods
