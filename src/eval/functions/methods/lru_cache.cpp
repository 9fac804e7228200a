// cache_info() of cache wrappers (functools.lru_cache): a CacheInfo of the hits, misses,
// bound and current size.
#include "dict_body.hpp"
#include "eval/functions/methods/method_args.hpp"
#include "eval/functions/methods/method_table.hpp"
#include "records.hpp"
#include "state.hpp"

namespace quorvane::eval::functions::methods {

namespace {

Result<Value> lru_cache_info(const Value& self, Args args) {
    QV_TRY(no_args("cache_info", args));
    const auto* cache = self.as<value::LruCacheObject>();
    state::InterpreterState& s = state::current();
    Value cls;
    for (const Value& c : s.predefined_classes) {
        if (c.as<value::ClassObject>()->name == "CacheInfo") cls = c;
    }
    Value info = QV_TRY(value::make_instance(cls));
    auto& inst = *info.as<value::InstanceObject>();
    const std::int64_t size =
        cache->cache.is(Kind::Dict)
            ? static_cast<std::int64_t>(value::dict_body(cache->cache)->size())
            : 0;
    const Value maxsize =
        cache->maxsize ? Value::from_int(static_cast<std::int64_t>(*cache->maxsize)) : Value();
    QV_TRY(value::instance_set_attr(inst, s.symbols.intern("hits"),
                                    Value::from_int(static_cast<std::int64_t>(cache->hits))));
    QV_TRY(value::instance_set_attr(inst, s.symbols.intern("misses"),
                                    Value::from_int(static_cast<std::int64_t>(cache->misses))));
    QV_TRY(value::instance_set_attr(inst, s.symbols.intern("maxsize"), maxsize));
    QV_TRY(value::instance_set_attr(inst, s.symbols.intern("currsize"), Value::from_int(size)));
    return info;
}

} // namespace

void add_lru_cache_methods(MethodTable& t) {
    t.add(Kind::LruCache, SYM_cache_info, lru_cache_info);
}

} // namespace quorvane::eval::functions::methods
