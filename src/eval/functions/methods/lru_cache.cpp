// cache_info() of cache wrappers (functools.lru_cache): a CacheInfo of the hits, misses,
// bound and current size.
#include "eval/api/core.hpp"
#include "eval/functions/methods/method_table.hpp"
#include "eval/functions/methods/predefined_record.hpp"
#include "objects/callable_wrappers.hpp"
#include "objects/dict_body.hpp"
#include "objects/str_object.hpp"
#include "runtime/state.hpp"
#include "runtime/symbol_names.hpp"

namespace quorvane::eval::functions::methods {

namespace {

// Gives the counters as they stand at this call. Values are built from the cache object on each
// call, so a result already handed out does not follow later hits or misses.
Result<Value> lru_cache_info(const Value& self, const Args& args) {
    QV_TRY(check({"_lru_cache_wrapper.cache_info", 0, 0, Wording::Exact}, args));
    const auto* cache = self.as<value::LruCacheObject>();
    // Only a dict store has entries to count; while the field holds any other kind, the size is
    // reported as 0.
    const std::int64_t size =
        cache->cache.is(Kind::Dict)
            ? static_cast<std::int64_t>(value::dict_body(cache->cache)->size())
            : 0;
    // The test is for presence, not for the number: a bound of 0 is reported as 0, and only an
    // absent bound gives the empty Value.
    const Value maxsize =
        cache->maxsize ? Value::from_int(static_cast<std::int64_t>(*cache->maxsize)) : Value();
    return make_predefined("CacheInfo",
                           {{"hits", Value::from_int(static_cast<std::int64_t>(cache->hits))},
                            {"misses", Value::from_int(static_cast<std::int64_t>(cache->misses))},
                            {"maxsize", maxsize},
                            {"currsize", Value::from_int(size)}});
}

// cache_parameters(): the maxsize and typed the cache was made with. CPython's is a lambda
// that lru_cache's decorating function sets on the wrapper.
Result<Value> lru_cache_parameters(const Value& self, const Args& args) {
    // The qualified name is what an argument error shows, so it spells out the nested lambda.
    static constexpr Signature PARAMETERS{
        "lru_cache.<locals>.decorating_function.<locals>.<lambda>", "", Wording::Python};
    QV_TRY(check(PARAMETERS, args));
    const auto* cache = self.as<value::LruCacheObject>();
    // A new dict is made for each call, so a caller that changes it does not alter the cache's own
    // settings.
    Value out = QV_TRY(value::make_dict());
    const Value maxsize =
        cache->maxsize ? Value::from_int(static_cast<std::int64_t>(*cache->maxsize)) : Value();
    QV_TRY(value::dict_set(*value::dict_body(out), QV_TRY(value::make_str("maxsize")), maxsize));
    QV_TRY(value::dict_set(*value::dict_body(out), QV_TRY(value::make_str("typed")),
                           Value::from_bool(cache->typed)));
    return out;
}

} // namespace

void add_lru_cache_methods(MethodTable& t) {
    t.add(Kind::LruCache, SYM_cache_info, lru_cache_info);
    t.add(Kind::LruCache, SYM_cache_parameters, lru_cache_parameters);
}

} // namespace quorvane::eval::functions::methods
